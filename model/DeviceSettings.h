#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "model/SettingsTable.h"

// The scalar settings and the eleven option flags of the dialer, as SettingsTable describes them.
// Every assignment to a scalar clamps it into its range. Changed() is emitted once per
// operation (a whole-model operation, a decode or a load inside an TUpdateScope included).
class TDeviceSettings : public QObject {
    Q_OBJECT
public:
    using TSetting = SettingsTable::TSetting;
    using TFlag = SettingsTable::TFlag;
    using enum SettingsTable::TFlag;
    using TRange = SettingsTable::TRange;
    static constexpr int SettingCount = SettingsTable::SettingCount;
    static constexpr int FlagCount = SettingsTable::FlagCount;

    static constexpr TRange IdCodeRange = SettingsTable::Row(TSetting::IdCode).Range;
    static constexpr TRange VolumeRange = SettingsTable::Row(TSetting::VolumeRx).Range;
    static constexpr TRange CompDelayRange = SettingsTable::Row(TSetting::CompDelay).Range;
    static_assert(VolumeRange == SettingsTable::Row(TSetting::VolumeTx).Range);

    // Everything the settings hold, as a plain value to copy and compare.
    struct TValues {
        std::array<int, SettingCount> Settings;  // by TSetting
        std::array<bool, FlagCount> Flags;

        friend bool operator==(const TValues&, const TValues&) = default;
    };

    // The item caption of flag `index` in the window's check list.
    static QString FlagCaption(int index);

    // Starts with the start-up values.
    explicit TDeviceSettings(QObject* parent = nullptr);

    int Value(TSetting setting) const { return values_.Settings.at(int(setting)); }
    int IdCode() const { return Value(TSetting::IdCode); }
    int VolumeRx() const { return Value(TSetting::VolumeRx); }
    int VolumeTx() const { return Value(TSetting::VolumeTx); }
    int CompDelay() const { return Value(TSetting::CompDelay); }
    bool OptionFlag(int index) const { return values_.Flags.at(index); }
    const TValues& Values() const { return values_; }

    void SetValue(TSetting setting, int value);
    void SetIdCode(int value) { SetValue(TSetting::IdCode, value); }
    void SetVolumeRx(int value) { SetValue(TSetting::VolumeRx, value); }
    void SetVolumeTx(int value) { SetValue(TSetting::VolumeTx, value); }
    void SetCompDelay(int value) { SetValue(TSetting::CompDelay, value); }
    void SetOptionFlag(int index, bool on);
    // Every setting (clamped) and flag at once; Changed() once, if anything changed.
    void SetValues(const TValues& values);

    // The values of each row of SettingsTable for the start-up, a Reset and the start of a read
    // (a setting without a read-start value keeps its own).
    void ApplyStartupValues();
    void ApplyResetDefaults();
    void ClearForDeviceRead();

    // Groups several assignments into one Changed() emission (emitted only if something changed).
    class TUpdateScope {
    public:
        explicit TUpdateScope(TDeviceSettings& settings);
        ~TUpdateScope();
        TUpdateScope(const TUpdateScope&) = delete;
        TUpdateScope& operator=(const TUpdateScope&) = delete;

    private:
        TDeviceSettings& settings_;
    };

signals:
    void Changed();

private:
    void Touch();

    TValues values_;
    int updateDepth_ = 0;
    bool pendingChange_ = false;
};
