/*
 * Reads and writes the files that commands name, putting the path in front of the file layer's
 * error messages. Loads end in the caller's object; saves become bytes first and go through
 * WriteOutput, which chooses between the standard output's descriptor and an atomic replacement.
 * CheckOutput and CheckBackup test a target ahead of the work, but the later write still handles
 * its own failures.
 */
#include "cli/Files.h"

#include <unistd.h>

#include <QDateTime>

#include "cli/Console.h"
#include "file/AtomicFile.h"
#include "file/ConfigBackup.h"
#include "file/ConfigFile.h"
#include "file/ConfigWriter.h"
#include "file/FileDescriptor.h"
#include "file/InputFile.h"
#include "file/LimitedInput.h"
#include "model/Configuration.h"
#include "model/Error.h"
#include "texts/Italian.h"

namespace Files {

namespace {

const QString kStandardOutput = QStringLiteral("/dev/stdout");

[[noreturn]] void Fail(const QString& path, const QString& message) {
    // Both texts go in with one arg call, so a path that itself contains "%2" is kept as it is.
    throw TError(QStringLiteral("%1: %2").arg(path, message));
}

void WriteAtomically(const QString& path, const QByteArray& bytes) {
    try {
        WriteFileAtomically(path, bytes);
    } catch (const TError& error) {
        Fail(path, error.Message());
    }
}

// Every byte or the system's reason why not.
void WriteToStandardOutput(QByteArrayView bytes) {
    // WriteAll goes straight to the descriptor, so text still buffered in the stream would
    // otherwise come out after these bytes.
    Console::Out().flush();
    if (const int error = WriteAll(STDOUT_FILENO, bytes)) {
        Fail(kStandardOutput, qt_error_string(error));
    }
}

}  // namespace

void LoadConfiguration(const QString& path, TConfiguration& into, TRecordFields fields) {
    TConfigFile file(into);
    bool marked = false;
    try {
        marked =
            file.LoadUncheckedFrom(InputFile::ReadRegular(path, TConfigFile::ReadLimit), fields);
    } catch (const TError& error) {
        Fail(path, error.Message());
    }
    // A missing marker comes back as false rather than as an exception; without this test the
    // caller would go on with a rejected file.
    if (!marked) {
        Fail(path, Italian::FileRejected());
    }
}

void SaveConfiguration(const QString& path, const TConfiguration& from) {
    WriteOutput(path, ConfigFileBytes(from));
}

void LoadNames(const QString& path, TNumberDirectory& into) {
    // Loaded into a configuration of its own, so a failed load raises before `into` is touched,
    // and the file's numbers never reach it.
    TConfiguration source;
    LoadConfiguration(path, source);
    TNumberDirectory::TUpdateScope scope(into);
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        into.SetName(slot, source.Directory.Entry(slot).Name);
    }
}

QByteArray ReadInput(const QString& path, qint64 limit,
                     const std::function<QString(qint64 size)>& tooLarge) {
    TLimitedInput input;
    try {
        input = ReadLimitedInput(path, limit);
    } catch (const TError& error) {
        Fail(path, error.Message());
    }
    // Going over the limit is not an exception here, so SizeOver must be tested before Bytes is
    // used.
    if (input.SizeOver) {
        Fail(path, tooLarge(*input.SizeOver));
    }
    return input.Bytes;
}

void CheckOutput(const QString& path) {
    // Only this exact spelling counts; another path to the same stream goes through
    // CheckSaveTarget like any file.
    if (path == kStandardOutput) {
        return;
    }
    try {
        CheckSaveTarget(path);
    } catch (const TError& error) {
        Fail(path, error.Message());
    }
}

void WriteOutput(const QString& path, const QByteArray& bytes) {
    if (path == kStandardOutput) {
        WriteToStandardOutput(bytes);
    } else {
        WriteAtomically(path, bytes);
    }
}

QString SaveBackup(const QString& path, const TConfiguration& from) {
    const QStringList names = ConfigBackup::Names(path, QDateTime::currentDateTime());
    QString backup;
    try {
        backup = ConfigBackup::Save(names, from, path);
    } catch (const TError& error) {
        Fail(names.first(), error.Message());
    }
    // An empty name means that no candidate was free, which Save reports without raising.
    if (backup.isEmpty()) {
        Fail(names.first(), QStringLiteral("every backup name of this second is taken"));
    }
    return backup;
}

void CheckBackup(const QString& path) {
    // SaveBackup reads the clock again, so it may take another name than the one tested here; what
    // carries over is the folder.
    const QString first = ConfigBackup::Names(path, QDateTime::currentDateTime()).first();
    try {
        CheckSaveTarget(first);
    } catch (const TError& error) {
        Fail(first, error.Message());
    }
}

}  // namespace Files
