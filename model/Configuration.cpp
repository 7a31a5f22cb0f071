/*
 * Passes each of the three moments on to the settings and then the directory, which set their own
 * values.
 */
#include "model/Configuration.h"

void TConfiguration::ApplyStartupValues() {
    Settings.ApplyStartupValues();
    Directory.ApplyStartupValues();
}

void TConfiguration::ApplyResetDefaults() {
    Settings.ApplyResetDefaults();
    Directory.ClearAll();
}

void TConfiguration::ClearForDeviceRead() {
    Settings.ClearForDeviceRead();
    Directory.ClearNumbers();
}
