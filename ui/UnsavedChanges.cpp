/*
 * Compares the live configuration with a kept snapshot at each change signal and reports only when
 * the answer flips.
 */
#include "ui/UnsavedChanges.h"

#include "model/Configuration.h"

TUnsavedChanges::TUnsavedChanges(const TConfiguration& configuration, QObject* parent)
    : QObject(parent), configuration_(configuration), kept_(configuration) {
    connect(&configuration_.Settings, &TDeviceSettings::Changed, this, &TUnsavedChanges::Check);
    connect(&configuration_.Directory, &TNumberDirectory::SlotsChanged, this,
            &TUnsavedChanges::Check);
}

void TUnsavedChanges::Keep() {
    Keep(TConfigurationSnapshot(configuration_));
}

void TUnsavedChanges::Keep(const TConfigurationSnapshot& stored) {
    kept_ = stored;
    // The configuration may have moved on from `stored`, so this check can find changes present
    // right after the keeping.
    Check();
}

void TUnsavedChanges::Check() {
    const bool present = !kept_.Matches(configuration_);
    if (present != present_) {
        present_ = present;
        emit PresenceChanged(present_);
    }
}
