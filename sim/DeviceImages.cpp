/*
 * Makes the memory images a simulated dialer starts from: built from given contents, from a fixed
 * example, blank, or read from a file. Programmed() fills a TConfiguration and lets TEepromImage
 * encode it, and Configured() goes through it too; Erased() and Read() deal in raw bytes and
 * decode nothing.
 */
#include "sim/DeviceImages.h"

#include <QFile>

#include "file/InputFile.h"
#include "link/EepromImage.h"
#include "model/Configuration.h"
#include "model/Error.h"

namespace DeviceImages {

QByteArray Programmed(const TContents& contents) {
    TConfiguration configuration;
    TDeviceSettings& settings = configuration.Settings;
    for (const SettingsTable::TSettingRow& row : SettingsTable::Settings) {
        // The value is picked by the setting's own number, not by the row's place in the table.
        settings.SetValue(row.Setting, contents.Settings[int(row.Setting)]);
    }
    for (const TDeviceSettings::TFlag flag : contents.FlagsOn) {
        settings.SetOptionFlag(flag, true);
    }
    // The startup values come first so that the given numbers are stored over them, not the other
    // way round.
    configuration.Directory.ApplyStartupValues();
    for (const auto& [slot, number] : contents.Numbers) {
        // The name is left empty: the contents carry only numbers.
        configuration.Directory.StoreEntry(slot, QString(), number);
    }
    return TEepromImage::Encode(configuration);
}

QByteArray Configured() {
    return Programmed(
        {{3, 7, 6, 2},
         {TDeviceSettings::ClipBlockGsm, TDeviceSettings::DialTone, TDeviceSettings::RingTone,
          TDeviceSettings::ActuatorEnable, TDeviceSettings::AutoOff24h},
         {{0, QStringLiteral("0612345678")},
          {1, QStringLiteral("3331234567")},
          {2, QStringLiteral("00390212345678901234567")},
          {999, QStringLiteral("112")}}});
}

QByteArray Erased() {
    return QByteArray(TEepromImage::Size, char(0xFF));
}

QByteArray Read(const QString& path) {
    QFile file;
    InputFile::TStart start;
    try {
        InputFile::OpenRegular(file, path);
        start = InputFile::ReadStart(file, TEepromImage::Size);
    } catch (const TError& error) {
        throw TError(QStringLiteral("cannot read %1: %2").arg(path, error.Message()));
    }
    // The size is compared as well because a file that is too short can still be read whole.
    if (!start.Whole || start.Bytes.size() != TEepromImage::Size) {
        throw TError(QStringLiteral("%1 holds %2 bytes, not the %3 of an image")
                         .arg(path)
                         .arg(start.Whole ? start.Bytes.size() : file.size())
                         .arg(TEepromImage::Size));
    }
    return start.Bytes;
}

}  // namespace DeviceImages
