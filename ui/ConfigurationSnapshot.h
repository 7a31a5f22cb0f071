#pragma once

#include <array>
#include <vector>

#include "model/DeviceSettings.h"
#include "model/DirectoryEntry.h"

struct TConfiguration;

// The configuration as a value, taken at one moment: what the window compares the live
// configuration with to tell unsaved changes, and what "Annulla" puts back.
class TConfigurationSnapshot {
public:
    explicit TConfigurationSnapshot(const TConfiguration& configuration);

    // True when every setting, flag, name and digit cell of `configuration` is as taken.
    bool Matches(const TConfiguration& configuration) const;

    // Puts the configuration back as taken; its views are told once for the settings and once
    // for the directory.
    void RestoreInto(TConfiguration& configuration) const;

private:
    int idCode_;
    int volumeRx_;
    int volumeTx_;
    int compDelay_;
    std::array<bool, TDeviceSettings::FlagCount> flags_;
    std::vector<TDirectoryEntry> entries_;
};
