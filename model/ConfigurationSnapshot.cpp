/*
 * Copies a configuration's settings values and directory entries into members of its own, then
 * compares them with a configuration or sets them back into one.
 */
#include "model/ConfigurationSnapshot.h"

#include "model/Configuration.h"

TConfigurationSnapshot::TConfigurationSnapshot(const TConfiguration& configuration)
    : Settings(configuration.Settings.Values()), Directory(configuration.Directory.Entries()) {}

bool TConfigurationSnapshot::Matches(const TConfiguration& configuration) const {
    // The directory's entries are compared only when the settings are equal.
    return configuration.Settings.Values() == Settings &&
           configuration.Directory.Entries() == Directory;
}

void TConfigurationSnapshot::RestoreInto(TConfiguration& configuration) const {
    configuration.Settings.SetValues(Settings);
    configuration.Directory.SetEntries(Directory);
}
