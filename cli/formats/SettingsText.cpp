/*
 * Pairs a device's settings with their fixed captions, in display order. Settings picks captions
 * by position, so reordering or inserting one in Captions means changing the indexes there too.
 */
#include "cli/formats/SettingsText.h"

#include "model/DeviceSettings.h"

namespace SettingsText {

QStringList Captions() {
    return {QStringLiteral("Codice identificativo:"), QStringLiteral("Volume RX:"),
            QStringLiteral("Volume TX:"), QStringLiteral("Ritardo Comp.")};
}

QList<TSetting> Settings(const TDeviceSettings& settings) {
    const QStringList captions = Captions();
    return {
        {captions[0], settings.IdCode()},
        {captions[1], settings.VolumeRx()},
        {captions[2], settings.VolumeTx()},
        {captions[3], settings.CompDelay()},
    };
}

}  // namespace SettingsText
