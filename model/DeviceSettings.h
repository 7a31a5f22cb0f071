#pragma once

#include <QObject>
#include <QString>
#include <array>

// The scalar settings and the eleven option flags of the dialer.
// Every assignment to a scalar clamps it into its range. Changed() is emitted once per
// operation (a whole-model operation, a decode or a load inside an TUpdateScope included).
class TDeviceSettings : public QObject {
    Q_OBJECT
public:
    enum TFlag : int {
        AlarmMainsBattery,
        BatteryNiMh,
        ClipBlockGsm,
        ClipBlockPhone,
        DialTone,
        CreditAlarm,
        RingTone,
        GsmNetworkAlarm,
        ActuatorEnable,
        SmsResend,
        AutoOff24h,
    };
    static constexpr int FlagCount = 11;

    struct TRange {
        int Min;
        int Max;
        constexpr int Clamp(int v) const { return v < Min ? Min : (v > Max ? Max : v); }
    };
    static constexpr TRange IdCodeRange{1, 8};
    static constexpr TRange VolumeRange{1, 9};
    static constexpr TRange CompDelayRange{0, 9};

    // The item caption of flag `index` in the window's check list.
    static QString FlagCaption(int index);

    explicit TDeviceSettings(QObject* parent = nullptr);

    int IdCode() const { return idCode_; }
    int VolumeRx() const { return volumeRx_; }
    int VolumeTx() const { return volumeTx_; }
    int CompDelay() const { return compDelay_; }
    bool OptionFlag(int index) const { return flags_.at(index); }

    void SetIdCode(int value);
    void SetVolumeRx(int value);
    void SetVolumeTx(int value);
    void SetCompDelay(int value);
    void SetOptionFlag(int index, bool on);

    void ApplyStartupValues();  // 1, 3, 3, 5, all flags off
    void ApplyResetDefaults();  // 1, 3, 3, 5, only DialTone on
    void ClearForDeviceRead();  // flags off, both volumes 3; IdCode and CompDelay kept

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

    int idCode_ = 1;
    int volumeRx_ = 3;
    int volumeTx_ = 3;
    int compDelay_ = 5;
    std::array<bool, FlagCount> flags_{};
    int updateDepth_ = 0;
    bool pendingChange_ = false;
};
