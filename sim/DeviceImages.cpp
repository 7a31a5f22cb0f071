#include "sim/DeviceImages.h"

#include "link/EepromImage.h"
#include "model/Configuration.h"

namespace DeviceImages {

QByteArray Programmed(const TContents& contents) {
    TConfiguration configuration;
    TDeviceSettings& settings = configuration.Settings;
    settings.SetIdCode(contents.IdCode);
    settings.SetVolumeRx(contents.VolumeRx);
    settings.SetVolumeTx(contents.VolumeTx);
    settings.SetCompDelay(contents.CompDelay);
    for (const TDeviceSettings::TFlag flag : contents.FlagsOn) {
        settings.SetOptionFlag(flag, true);
    }
    configuration.Directory.ApplyStartupValues();
    for (const auto& [slot, number] : contents.Numbers) {
        configuration.Directory.StoreEntry(slot, QString(), number);
    }
    return TEepromImage::Encode(configuration);
}

QByteArray Configured() {
    return Programmed(
        {3,
         7,
         6,
         2,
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

}  // namespace DeviceImages
