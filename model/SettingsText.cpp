#include "model/SettingsText.h"

#include "model/DeviceSettings.h"
#include "model/WindowTexts.h"

namespace SettingsText {

QStringList Captions() {
    return {WindowTexts::IdCodeCaption, WindowTexts::VolumeRxCaption, WindowTexts::VolumeTxCaption,
            WindowTexts::CompDelayCaption};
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
