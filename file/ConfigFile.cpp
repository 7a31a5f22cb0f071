#include "file/ConfigFile.h"

#include "file/AtomicFile.h"
#include "file/ConfigReader.h"
#include "file/ConfigWriter.h"
#include "file/InputFile.h"
#include "model/Configuration.h"
#include "model/Error.h"

namespace {

// Every ".dat" file this program writes is 42,129 bytes and the reading rules stop at the last
// record; only lines of improbable length could carry a configuration's text further than this.
constexpr qint64 kReadLimit = 1024 * 1024;

}  // namespace

TConfigFile::TConfigFile(TConfiguration& configuration) : configuration_(configuration) {}

void TConfigFile::SaveConfig(const QString& path) {
    WriteFileAtomically(path, ConfigFileBytes(configuration_));
}

bool TConfigFile::LoadConfig(const QString& path) {
    TDeviceSettings::TUpdateScope settingsScope(configuration_.Settings);
    TNumberDirectory::TUpdateScope directoryScope(configuration_.Directory);
    configuration_.Directory.ClearAll();
    loadedFindings_.clear();

    InputFile::OpenRegular(channel_, path);
    currentFileName_ = path;
    struct TCloseOnExit {
        TConfigFile& file;
        ~TCloseOnExit() { file.CloseIfOpen(); }
    } closeOnExit{*this};

    const InputFile::TStart start = InputFile::ReadStart(channel_, kReadLimit);
    loadedFindings_ = CheckDatStart(start);
    if (!start.Whole) {
        // Tried aside first: a file whose configuration runs past the limit is refused before
        // any of it is loaded.
        TConfiguration scratch;
        const TConfigReadResult trial = ReadConfig(start.Bytes, scratch);
        if (trial.Marked && trial.RanOut) {
            throw TError(QStringLiteral("file too large for a configuration"));
        }
    }
    return ReadConfig(start.Bytes, configuration_).Marked;
}

void TConfigFile::CloseIfOpen() {
    if (channel_.isOpen()) {
        channel_.close();
    }
    currentFileName_.clear();
}
