/*
 * Builds the same model on each call, with no random values, so that runs can be compared.
 * WriteDat passes a fresh configuration through Fill and then saves it; FillReverseNames touches
 * only the directory it is given.
 */
#include "bench/FullModel.h"

#include "file/ConfigFile.h"
#include "model/Configuration.h"

namespace FullModel {

void Fill(TConfiguration& configuration) {
    TDeviceSettings& settings = configuration.Settings;
    TNumberDirectory& directory = configuration.Directory;
    settings.SetIdCode(4);
    settings.SetVolumeRx(7);
    settings.SetVolumeTx(6);
    settings.SetCompDelay(2);
    // Steps by two: flags 0, 2, 4 and so on are set, the odd ones are left as they were.
    for (int flag = 0; flag < TDeviceSettings::FlagCount; flag += 2) {
        settings.SetOptionFlag(flag, true);
    }
    const TNumberDirectory::TUpdateScope oneNotification(directory);
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        directory.StoreEntry(slot, QStringLiteral("NOME %1").arg(slot),
                             QStringLiteral("%1").arg(slot, 24, 10, QLatin1Char('0')));
    }
}

void WriteDat(const QString& path) {
    TConfiguration configuration;
    Fill(configuration);
    TConfigFile(configuration).SaveConfig(path);
}

void FillReverseNames(TNumberDirectory& directory) {
    const TNumberDirectory::TUpdateScope oneNotification(directory);
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        // With 1000 slots, slot 0 gets "0999" and slot 999 gets "0000". The zero padding makes
        // text order agree with numeric order.
        const int rank = TNumberDirectory::SlotCount - 1 - slot;
        directory.StoreEntry(slot, QStringLiteral("%1").arg(rank, 4, 10, QLatin1Char('0')),
                             QStringLiteral("%1").arg(slot));
    }
}

}  // namespace FullModel
