#pragma once

#include <QString>

#include "model/DeviceSettings.h"
#include "model/NumberDirectory.h"

// The settings and the directory a command works on, as the window holds them.
struct TConfiguration {
    TDeviceSettings Settings;
    TNumberDirectory Directory;

    // The values the window starts with: every name empty, every digit cell one blank.
    void ApplyStartupValues();
    // The values Reset gives: only DialTone on, every name and digit cell empty.
    void ApplyResetDefaults();
};
