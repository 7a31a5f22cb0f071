#pragma once

#include <QList>
#include <QString>

class TDeviceSettings;

// The four settings with the captions the window shows beside their editors.
namespace SettingsText {

struct TSetting {
    QString Caption;
    int Value;
};

// In the order of SettingsTable::Settings.
QList<TSetting> Settings(const TDeviceSettings& settings);

}  // namespace SettingsText
