#pragma once

#include "model/DeviceSettings.h"
#include "model/NumberDirectory.h"

// Everything the tool edits and moves: the dialer's settings and flags, and the directory.
// The window, the link, the command-line tool and the tests each hold one.
struct TConfiguration {
    TDeviceSettings Settings;
    TNumberDirectory Directory;

    // The values the window starts with: every name empty, every digit cell one blank.
    void ApplyStartupValues();
    // The values Reset gives: only DialTone on, every name and digit cell empty.
    void ApplyResetDefaults();
    // Before a read from the dialer: flags off, both volumes 3, every digit cell empty;
    // IdCode, CompDelay and the names keep their values.
    void ClearForDeviceRead();
};
