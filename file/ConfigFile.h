#pragma once

#include <QFile>
#include <QString>

#include "file/ConfigFormat.h"
#include "file/ConfigReader.h"
#include "file/DatCheck.h"
#include "file/InputFile.h"

struct TConfiguration;

// Reader and writer of the ".dat" configuration files.
// Input and output failures raise TError with the platform's message.
class TConfigFile {
public:
    explicit TConfigFile(TConfiguration& configuration);

    // Writes the whole configuration. The file is replaced atomically: a failure part-way leaves
    // the file that was there before untouched (see WriteFileAtomically).
    void SaveConfig(const QString& path);

    // Clears the directory, then loads the file. Returns false when the file lacks its
    // marker (settings and flags unchanged, directory left cleared). Settings and directory are
    // notified once each. Only regular files are read, and only as far as ReadLimit: a file
    // whose configuration would run past it is refused.
    bool LoadConfig(const QString& path);
    // LoadConfig on the first bytes of a file, read by the caller with ReadLimit
    // (InputFile::ReadRegular), so that it can check the very bytes it loads; with NumbersOnly
    // every name is left empty.
    bool LoadConfigFrom(const InputFile::TStart& start,
                        TRecordFields fields = TRecordFields::NamesAndNumbers);
    // LoadConfigFrom without the check, for a caller that never shows what it finds:
    // LoadedFindings() is left empty. The configuration and every error are the same.
    bool LoadUncheckedFrom(const InputFile::TStart& start, TRecordFields fields);

    // How much of a file is read: ConfigFormat::ReadLimit.
    static constexpr qint64 ReadLimit = ConfigFormat::ReadLimit;

    // What CheckDat finds in the bytes the last LoadConfig read, the very bytes it loaded;
    // empty before the first load and when the last one failed before it had read the file.
    const QList<TDatFinding>& LoadedFindings() const { return loadedFindings_; }

    // The path LoadConfig holds open; empty whenever no load is in progress.
    QString CurrentFileName() const { return currentFileName_; }

    // The window's closing step: closes the channel when a file is still open.
    void CloseIfOpen();

private:
    enum class TCheck { Run, Skip };
    bool LoadCleared(const InputFile::TStart& start, TRecordFields fields, TCheck check);
    bool Load(const InputFile::TStart& start, TRecordFields fields, TCheck check);

    TConfiguration& configuration_;
    QFile channel_;  // open only inside LoadConfig
    QString currentFileName_;
    QList<TDatFinding> loadedFindings_;
};
