#pragma once

#include "model/DeviceSettings.h"
#include "model/NumberDirectory.h"

// Everything the tool edits and moves: the dialer's settings and flags, and the directory.
// The window, the link, the command-line tool and the tests each hold one.
struct TConfiguration {
    TDeviceSettings Settings;
    TNumberDirectory Directory;

    // The settings' values of these three moments are in SettingsTable.
    // The values the window starts with: every name empty, every digit cell one blank.
    void ApplyStartupValues();
    // The values Reset gives: every name and digit cell empty.
    void ApplyResetDefaults();
    // Before a read from the dialer: the settings' read-start values, every digit cell empty;
    // the names kept.
    void ClearForDeviceRead();
};
