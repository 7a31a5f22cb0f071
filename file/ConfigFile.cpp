/*
 * Saves a configuration as ".dat" bytes and loads such bytes back into the same configuration,
 * held by reference. Every load empties the directory and the earlier findings, then passes
 * through Load(), which checks the bytes before reading them. LoadConfig() opens and reads the
 * file itself; the other loads take bytes their caller has read.
 */
#include "file/ConfigFile.h"

#include "file/AtomicFile.h"
#include "file/ConfigReader.h"
#include "file/ConfigWriter.h"
#include "file/InputFile.h"
#include "model/Configuration.h"
#include "model/Error.h"
#include "texts/English.h"

TConfigFile::TConfigFile(TConfiguration& configuration) : configuration_(configuration) {}

void TConfigFile::SaveConfig(const QString& path) {
    WriteFileAtomically(path, ConfigFileBytes(configuration_));
}

bool TConfigFile::LoadConfig(const QString& path) {
    // Both scopes open before the clearing, so it and the loading that follows fall within one
    // update.
    TDeviceSettings::TUpdateScope settingsScope(configuration_.Settings);
    TNumberDirectory::TUpdateScope directoryScope(configuration_.Directory);
    configuration_.Directory.ClearAll();
    loadedFindings_.clear();

    InputFile::OpenRegular(channel_, path);
    currentFileName_ = path;
    // Runs on a throw as well, and before the two scopes above end.
    struct TCloseOnExit {
        TConfigFile& file;
        ~TCloseOnExit() { file.CloseIfOpen(); }
    } closeOnExit{*this};

    return Load(InputFile::ReadStart(channel_, ReadLimit), TRecordFields::NamesAndNumbers,
                TCheck::Run);
}

bool TConfigFile::LoadConfigFrom(const InputFile::TStart& start, TRecordFields fields) {
    return LoadCleared(start, fields, TCheck::Run);
}

bool TConfigFile::LoadUncheckedFrom(const InputFile::TStart& start, TRecordFields fields) {
    return LoadCleared(start, fields, TCheck::Skip);
}

bool TConfigFile::LoadCleared(const InputFile::TStart& start, TRecordFields fields, TCheck check) {
    TDeviceSettings::TUpdateScope settingsScope(configuration_.Settings);
    TNumberDirectory::TUpdateScope directoryScope(configuration_.Directory);
    configuration_.Directory.ClearAll();
    loadedFindings_.clear();
    return Load(start, fields, check);
}

bool TConfigFile::Load(const InputFile::TStart& start, TRecordFields fields, TCheck check) {
    if (check == TCheck::Run) {
        // Comes before the size test, so the findings remain when the file is refused.
        loadedFindings_ = CheckDatStart(start);
    }
    if (!start.Whole) {
        // Tried aside first: a file whose configuration runs past the limit is refused before
        // any of it is loaded.
        TConfiguration scratch;
        const TConfigReadResult trial = ReadConfig(start.Bytes, scratch, fields);
        // A 2 MiB file whose last record ends near byte 42000 never runs out and is loaded;
        // without the marker the result is false, not an error.
        if (trial.Marked && trial.RanOut) {
            throw TError(English::FileTooLarge());
        }
    }
    // A whole file may run out: slots it has no record for stay as the caller cleared them.
    return ReadConfig(start.Bytes, configuration_, fields).Marked;
}

void TConfigFile::CloseIfOpen() {
    if (channel_.isOpen()) {
        channel_.close();
    }
    currentFileName_.clear();
}
