/*
 * Puts the settings and the directory together into one of two known states.
 */
#include "cli/Configuration.h"

void TConfiguration::ApplyStartupValues() {
    Settings.ApplyStartupValues();
    Directory.ApplyStartupValues();
}

void TConfiguration::ApplyResetDefaults() {
    Settings.ApplyResetDefaults();
    Directory.ClearAll();
}
