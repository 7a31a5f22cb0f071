/*
 * Pairs each settings row's caption with its current value, as copies that do not follow later
 * changes.
 */
#include "model/SettingsText.h"

#include "model/DeviceSettings.h"

namespace SettingsText {

QList<TSetting> Settings(const TDeviceSettings& settings) {
    QList<TSetting> shown;
    for (const SettingsTable::TSettingRow& row : SettingsTable::Settings) {
        shown.append({row.Caption.toString(), settings.Value(row.Setting)});
    }
    return shown;
}

}  // namespace SettingsText
