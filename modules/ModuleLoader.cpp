/*
 * Finds a module's library file, loads it and returns the table its entry function hands out,
 * after checking the version. Folders() gives the search order, LoadTable() passes the first file
 * found to Open(), and RequireTable() turns both a missing module and a failed load into a TError
 * with the caller's prefix. No state is kept between calls: each one works out the folders again.
 */
#include "modules/ModuleLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "Version.h"
#include "model/Error.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <vector>
#endif

namespace ModuleLoader {

namespace {

using TEntry = const void* (*)();

[[noreturn]] void Fail(const QString& reason) {
    throw TError(reason);
}

// Asked without an application: the command line looks for its module before it makes one.
QString ProgramFolder() {
#ifdef Q_OS_WIN
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    // `length` leaves out the terminating null, so the string takes just the characters of the
    // path and not the rest of the buffer.
    return QFileInfo(QString::fromWCharArray(path.data(), length)).absolutePath();
#else
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
#endif
}

const void* Open(const QString& path, const char* entryName) {
    QLibrary library(path);
    // The library stays loaded when `library` goes: only unload() would take it away.
    if (!library.load()) {
        Fail(library.errorString());
    }
    const auto entry = reinterpret_cast<TEntry>(library.resolve(entryName));
    if (entry == nullptr) {
        Fail(QStringLiteral("%1 is not the module it is named after: it has no %2")
                 .arg(path, QLatin1String(entryName)));
    }
    const void* table = entry();
    // The table's type is unknown here. Its address is also that of its first member, the version
    // pointer, which is why the version must stay first; it is compared before the table is handed
    // out, as another build may lay out the rest differently.
    const char* version = *static_cast<const char* const*>(table);
    if (qstrcmp(version, DorvanexVersion) != 0) {
        Fail(QStringLiteral("%1 is of version %2, the program of version %3")
                 .arg(path, QLatin1String(version), QLatin1String(DorvanexVersion)));
    }
    return table;
}

}  // namespace

QStringList Folders() {
    const QDir program(ProgramFolder());
    QStringList folders{program.path()};
    // None on Windows, where modules are only ever beside the programs.
    const QString installed = QStringLiteral(DORVANEX_MODULE_FOLDER);
    if (!installed.isEmpty()) {
        // A relative folder is taken from the program's: with "../lib/x", a program in /opt/a/bin
        // gives /opt/a/lib/x. Without the ".." resolved, removeDuplicates() could not tell that
        // two spellings name one folder.
        folders << QDir::cleanPath(program.filePath(installed));
    }
    folders.removeDuplicates();
    return folders;
}

const void* LoadTable(const QString& fileName, const char* entry) {
    for (const QString& folder : Folders()) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(path)) {
            // The first file found decides: if it fails to load or has another version, Open()
            // throws and the later folders are not tried.
            return Open(path, entry);
        }
    }
    return nullptr;
}

const void* RequireTable(const QString& fileName, const char* entry, const QString& failure) {
    const void* table = nullptr;
    try {
        table = LoadTable(fileName, entry);
    } catch (const TError& error) {
        throw TError(failure + error.Message());
    }
    // Null means only that no folder holds the file, since a module that is there but unusable has
    // thrown above. Folders() returns one or two entries, which the two wordings rely on.
    if (table == nullptr) {
        const QStringList folders = Folders();
        throw TError(failure +
                     (folders.size() == 1
                          ? QStringLiteral("its module %1 is not in %2").arg(fileName, folders[0])
                          : QStringLiteral("its module %1 is in neither %2 nor %3")
                                .arg(fileName, folders[0], folders[1])));
    }
    return table;
}

}  // namespace ModuleLoader
