#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <utility>

#include "model/DeviceSettings.h"

// Images the simulated dialer can hold.
namespace DeviceImages {

// What a programmed dialer holds: the four settings (in SettingsTable's order: identification
// code, receive and transmit volume, compensation delay), the flags that are on, and numbers by
// slot; every other slot has no number.
struct TContents {
    std::array<int, SettingsTable::SettingCount> Settings;
    QList<TDeviceSettings::TFlag> FlagsOn;
    QList<std::pair<int, QString>> Numbers;
};

// The image of a dialer that holds `contents`.
QByteArray Programmed(const TContents& contents);

// A configured dialer: settings other than the defaults, a few flags and numbers in the
// first slots and in the last.
QByteArray Configured();

// An erased memory (all 0xFF): no marker, the dialer was never programmed.
QByteArray Erased();

// The image held by the file at `path`. Raises TError naming the path when it is no regular
// file (a FIFO or a device is refused without waiting on it), cannot be read, or does not
// hold exactly one image.
QByteArray Read(const QString& path);

}  // namespace DeviceImages
