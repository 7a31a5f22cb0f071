#pragma once

#include "model/DeviceSettings.h"
#include "model/NumberDirectory.h"

struct TConfiguration;

// The configuration as a plain value, taken at one moment: every setting, flag, name and digit
// cell, to copy, compare and put back. The window keeps one to tell unsaved changes and one for
// "Annulla".
struct TConfigurationSnapshot {
    explicit TConfigurationSnapshot(const TConfiguration& configuration);

    // True when `configuration` holds exactly what was taken.
    bool Matches(const TConfiguration& configuration) const;

    // Puts the configuration back as taken; its views are told once for the settings and once
    // for the directory, and only about what changed.
    void RestoreInto(TConfiguration& configuration) const;

    TDeviceSettings::TValues Settings;
    TNumberDirectory::TEntries Directory;

    friend bool operator==(const TConfigurationSnapshot&, const TConfigurationSnapshot&) = default;
};
