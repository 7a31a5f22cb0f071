/*
 * Holds the dialer's settings and flags and announces changes through Touch(). With no
 * TUpdateScope open, Touch() emits Changed() at once; otherwise it only marks the change as
 * pending, and the destructor of the outermost scope emits it. SetValue() and SetOptionFlag()
 * touch only on a real difference, while the methods that write values_ directly touch even if the
 * values end up the same.
 */
#include "model/DeviceSettings.h"

using SettingsTable::TFlagRow;
using SettingsTable::TSettingRow;

namespace {

TDeviceSettings::TValues StartupValues() {
    // The braces zero the arrays, so every flag starts off.
    TDeviceSettings::TValues values{};
    for (const TSettingRow& row : SettingsTable::Settings) {
        values.Settings.at(int(row.Setting)) = row.StartupValue;
    }
    return values;
}

}  // namespace

QString TDeviceSettings::FlagCaption(int index) {
    return SettingsTable::Flags.at(index).Caption.toString();
}

TDeviceSettings::TDeviceSettings(QObject* parent) : QObject(parent), values_(StartupValues()) {}

void TDeviceSettings::SetValue(TSetting setting, int value) {
    int& stored = values_.Settings.at(int(setting));
    // Clamped before the comparison: 12 for a volume already at 9 becomes 9 and emits nothing.
    const int clamped = SettingsTable::Row(setting).Range.Clamp(value);
    if (stored != clamped) {
        stored = clamped;
        Touch();
    }
}

void TDeviceSettings::SetOptionFlag(int index, bool on) {
    bool& flag = values_.Flags.at(index);
    if (flag != on) {
        flag = on;
        Touch();
    }
}

void TDeviceSettings::SetValues(const TValues& values) {
    TUpdateScope scope(*this);
    for (const TSettingRow& row : SettingsTable::Settings) {
        // Through SetValue(), so that values from outside are clamped too.
        SetValue(row.Setting, values.Settings.at(int(row.Setting)));
    }
    for (int i = 0; i < FlagCount; ++i) {
        SetOptionFlag(i, values.Flags.at(i));
    }
}

void TDeviceSettings::ApplyStartupValues() {
    TUpdateScope scope(*this);
    values_ = StartupValues();
    Touch();
}

void TDeviceSettings::ApplyResetDefaults() {
    TUpdateScope scope(*this);
    for (const TSettingRow& row : SettingsTable::Settings) {
        values_.Settings.at(int(row.Setting)) = row.ResetValue;
    }
    for (const TFlagRow& row : SettingsTable::Flags) {
        values_.Flags.at(row.Flag) = row.OnAfterReset;
    }
    Touch();
}

void TDeviceSettings::ClearForDeviceRead() {
    TUpdateScope scope(*this);
    for (const TSettingRow& row : SettingsTable::Settings) {
        // Both volumes go back to 3 here; the ID code and the delay have no read-start value and
        // stay.
        if (row.ReadStartValue) {
            values_.Settings.at(int(row.Setting)) = *row.ReadStartValue;
        }
    }
    values_.Flags.fill(false);
    Touch();
}

void TDeviceSettings::Touch() {
    if (updateDepth_ > 0) {
        pendingChange_ = true;
        return;
    }
    emit Changed();
}

TDeviceSettings::TUpdateScope::TUpdateScope(TDeviceSettings& settings) : settings_(settings) {
    ++settings_.updateDepth_;
}

TDeviceSettings::TUpdateScope::~TUpdateScope() {
    if (--settings_.updateDepth_ == 0 && settings_.pendingChange_) {
        // Cleared before the signal, so that a handler opening its own scope does not emit this
        // change again.
        settings_.pendingChange_ = false;
        emit settings_.Changed();
    }
}
