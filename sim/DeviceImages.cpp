#include "sim/DeviceImages.h"

#include "link/EepromImage.h"
#include "model/Configuration.h"

namespace DeviceImages {

QByteArray Configured() {
    TConfiguration configuration;
    TDeviceSettings& settings = configuration.Settings;
    settings.SetIdCode(3);
    settings.SetVolumeRx(7);
    settings.SetVolumeTx(6);
    settings.SetCompDelay(2);
    settings.SetOptionFlag(TDeviceSettings::ClipBlockGsm, true);
    settings.SetOptionFlag(TDeviceSettings::DialTone, true);
    settings.SetOptionFlag(TDeviceSettings::RingTone, true);
    settings.SetOptionFlag(TDeviceSettings::ActuatorEnable, true);
    settings.SetOptionFlag(TDeviceSettings::AutoOff24h, true);

    TNumberDirectory& directory = configuration.Directory;
    directory.ApplyStartupValues();
    directory.StoreEntry(0, QString(), QStringLiteral("0612345678"));
    directory.StoreEntry(1, QString(), QStringLiteral("3331234567"));
    directory.StoreEntry(2, QString(), QStringLiteral("00390212345678901234567"));
    directory.StoreEntry(999, QString(), QStringLiteral("112"));
    return TEepromImage::Encode(configuration);
}

QByteArray Erased() {
    return QByteArray(TEepromImage::Size, char(0xFF));
}

}  // namespace DeviceImages
