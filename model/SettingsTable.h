#pragma once

#include <QStringView>
#include <array>
#include <optional>

#include "texts/Italian.h"

// The dialer's four settings and eleven option flags, each described once: its range and
// values, its caption in the window, its line in a ".dat" file and its byte in the device image.
// The model, the file, the image codec, the window and the command-line tool all read them here.
namespace SettingsTable {

struct TRange {
    int Min;
    int Max;
    constexpr int Clamp(int v) const { return v < Min ? Min : (v > Max ? Max : v); }

    friend constexpr bool operator==(TRange, TRange) = default;
};

enum class TSetting : int { IdCode, VolumeRx, VolumeTx, CompDelay };
constexpr int SettingCount = 4;

struct TSettingRow {
    TSetting Setting;
    TRange Range;
    int StartupValue;
    int ResetValue;
    // What a read from the dialer starts from; none: the value is kept.
    std::optional<int> ReadStartValue;
    QStringView Caption;  // beside its editor in the window
    int DatLine;          // counted from 1
    int ImageOffset;
};

// In TSetting order, which is also the order the window's settings are listed in.
inline constexpr std::array<TSettingRow, SettingCount> Settings{{
    {TSetting::IdCode, {1, 8}, 1, 1, std::nullopt, Italian::Captions::IdCode, 2, 1},
    {TSetting::VolumeRx, {1, 9}, 3, 3, 3, Italian::Captions::VolumeRx, 3, 2},
    {TSetting::VolumeTx, {1, 9}, 3, 3, 3, Italian::Captions::VolumeTx, 4, 3},
    {TSetting::CompDelay, {0, 9}, 5, 5, std::nullopt, Italian::Captions::CompDelay, 21, 20},
}};

// The index of a flag is its place in the window's check list, counted from the top.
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
constexpr int FlagCount = 11;

// Every flag is off at start-up and when a read begins.
struct TFlagRow {
    TFlag Flag;
    bool OnAfterReset;
    QStringView Caption;  // its item in the window's check list
    int DatLine;          // counted from 1
    int ImageOffset;
};

// In index order. The ".dat" lines follow it; the image's bytes do not (6 after the delay, 7 and
// 8 swapped, 10 apart).
inline constexpr std::array<TFlagRow, FlagCount> Flags{{
    {AlarmMainsBattery, false, Italian::Captions::AlarmMainsBattery, 11, 10},
    {BatteryNiMh, false, Italian::Captions::BatteryNiMh, 12, 11},
    {ClipBlockGsm, false, Italian::Captions::ClipBlockGsm, 14, 13},
    {ClipBlockPhone, false, Italian::Captions::ClipBlockPhone, 15, 14},
    {DialTone, true, Italian::Captions::DialTone, 16, 15},
    {CreditAlarm, false, Italian::Captions::CreditAlarm, 17, 16},
    {RingTone, false, Italian::Captions::RingTone, 19, 21},
    {GsmNetworkAlarm, false, Italian::Captions::GsmNetworkAlarm, 20, 19},
    {ActuatorEnable, false, Italian::Captions::ActuatorEnable, 22, 18},
    {SmsResend, false, Italian::Captions::SmsResend, 23, 22},
    {AutoOff24h, false, Italian::Captions::AutoOff24h, 27, 26},
}};

constexpr const TSettingRow& Row(TSetting setting) {
    return Settings[int(setting)];
}
constexpr const TFlagRow& Row(TFlag flag) {
    return Flags[flag];
}

constexpr bool RowsInOrder() {
    for (int i = 0; i < SettingCount; ++i) {
        if (int(Settings[i].Setting) != i) {
            return false;
        }
    }
    for (int i = 0; i < FlagCount; ++i) {
        if (Flags[i].Flag != i) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInOrder(), "each row sits at the index of what it describes");

// The image and the file both hold a setting as one digit.
constexpr bool ValuesAreDigitsInRange() {
    for (const TSettingRow& row : Settings) {
        const auto inRange = [&row](int v) { return row.Range.Clamp(v) == v; };
        if (row.Range.Min < 0 || row.Range.Max > 9 || !inRange(row.StartupValue) ||
            !inRange(row.ResetValue) || !inRange(row.ReadStartValue.value_or(row.Range.Min))) {
            return false;
        }
    }
    return true;
}
static_assert(ValuesAreDigitsInRange());

}  // namespace SettingsTable
