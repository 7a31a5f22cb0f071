#include "cli/Files.h"

#include <QFile>

#include "file/AtomicFile.h"
#include "file/ConfigFile.h"
#include "file/InputFile.h"
#include "model/Configuration.h"
#include "model/Error.h"
#include "model/WindowTexts.h"

namespace Files {

namespace {

[[noreturn]] void Fail(const QString& path, const QString& message) {
    throw TError(QStringLiteral("%1: %2").arg(path, message));
}

}  // namespace

void LoadConfiguration(const QString& path, TConfiguration& into) {
    TConfigFile file(into);
    bool marked = false;
    try {
        marked = file.LoadConfig(path);
    } catch (const TError& error) {
        Fail(path, error.Message());
    }
    if (!marked) {
        Fail(path, WindowTexts::FileRejected);
    }
}

void SaveConfiguration(const QString& path, TConfiguration& from) {
    TConfigFile file(from);
    try {
        file.SaveConfig(path);
    } catch (const TError& error) {
        Fail(path, error.Message());
    }
}

void LoadNames(const QString& path, TNumberDirectory& into) {
    TConfiguration source;
    LoadConfiguration(path, source);
    TNumberDirectory::TUpdateScope scope(into);
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        into.SetName(slot, source.Directory.Entry(slot).Name);
    }
}

QByteArray ReadInput(const QString& path, qint64 limit,
                     const std::function<QString(qint64 size)>& tooLarge) {
    QFile file;
    InputFile::TStart start;
    try {
        InputFile::OpenRegular(file, path);
        start = InputFile::ReadStart(file, limit);
    } catch (const TError& error) {
        Fail(path, error.Message());
    }
    if (!start.Whole) {
        Fail(path, tooLarge(file.size()));
    }
    return start.Bytes;
}

void WriteAtomically(const QString& path, const QByteArray& bytes) {
    try {
        WriteFileAtomically(path, bytes);
    } catch (const TError& error) {
        Fail(path, error.Message());
    }
}

}  // namespace Files
