#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TDeviceSettings;

// The four settings with the captions the window shows beside their editors.
namespace SettingsText {

struct TSetting {
    QString Caption;
    int Value;
};

// IdCode, VolumeRx, VolumeTx, CompDelay: the order of Settings().
QStringList Captions();

QList<TSetting> Settings(const TDeviceSettings& settings);

}  // namespace SettingsText
