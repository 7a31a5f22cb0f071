/*
 * Copies the settings, flags and directory slots out of a configuration, compares them with one
 * later and writes them back. The three passes cover the same fields, so a setting added to one
 * has to be added to the others, or a change to it would go unnoticed or survive a restore. Flags
 * and entries are held under the index the configuration itself uses.
 */
#include "ui/ConfigurationSnapshot.h"

#include "model/Configuration.h"

TConfigurationSnapshot::TConfigurationSnapshot(const TConfiguration& configuration)
    : idCode_(configuration.Settings.IdCode()),
      volumeRx_(configuration.Settings.VolumeRx()),
      volumeTx_(configuration.Settings.VolumeTx()),
      compDelay_(configuration.Settings.CompDelay()) {
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        flags_.at(i) = configuration.Settings.OptionFlag(i);
    }
    // Slots are appended in order from 0, so an entry's position in the vector is its slot number,
    // which Matches and RestoreInto rely on.
    entries_.reserve(TNumberDirectory::SlotCount);
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        entries_.push_back(configuration.Directory.Entry(slot));
    }
}

bool TConfigurationSnapshot::Matches(const TConfiguration& configuration) const {
    const TDeviceSettings& settings = configuration.Settings;
    if (settings.IdCode() != idCode_ || settings.VolumeRx() != volumeRx_ ||
        settings.VolumeTx() != volumeTx_ || settings.CompDelay() != compDelay_) {
        return false;
    }
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        if (settings.OptionFlag(i) != flags_.at(i)) {
            return false;
        }
    }
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        if (!(configuration.Directory.Entry(slot) == entries_.at(slot))) {
            return false;
        }
    }
    return true;
}

void TConfigurationSnapshot::RestoreInto(TConfiguration& configuration) const {
    TDeviceSettings& settings = configuration.Settings;
    {
        // The inner block ends this scope before the directory's one opens, so the two never
        // overlap.
        const TDeviceSettings::TUpdateScope scope(settings);
        settings.SetIdCode(idCode_);
        settings.SetVolumeRx(volumeRx_);
        settings.SetVolumeTx(volumeTx_);
        settings.SetCompDelay(compDelay_);
        for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
            settings.SetOptionFlag(i, flags_.at(i));
        }
    }
    const TNumberDirectory::TUpdateScope scope(configuration.Directory);
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        configuration.Directory.SetEntry(slot, entries_.at(slot));
    }
}
