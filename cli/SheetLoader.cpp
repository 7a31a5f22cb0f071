#include "cli/SheetLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "Version.h"
#include "model/Error.h"
#include "sheet/SheetModule.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <vector>
#endif

namespace SheetLoader {

namespace {

const TSheetModule* loaded = nullptr;
QString failure = QStringLiteral(
    "the sheet's module is loaded only when the program starts as "
    "report");

[[noreturn]] void Fail(const QString& reason) {
    throw TError(QStringLiteral("cannot write the sheet: ") + reason);
}

// Asked before there is an application, which would otherwise tell it.
QString ProgramFolder() {
#ifdef Q_OS_WIN
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    return QFileInfo(QString::fromWCharArray(path.data(), length)).absolutePath();
#else
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
#endif
}

const TSheetModule& Open(const QString& path) {
    QLibrary library(path);
    // The library stays loaded when `library` goes: only unload() would take it away.
    if (!library.load()) {
        Fail(library.errorString());
    }
    const auto entry = reinterpret_cast<TSheetModuleEntry>(library.resolve(SheetModuleEntry));
    if (entry == nullptr) {
        Fail(QStringLiteral("%1 is not the sheet's module: it has no %2")
                 .arg(path, QLatin1String(SheetModuleEntry)));
    }
    const TSheetModule* module = entry();
    if (qstrcmp(module->Version, DorvanexVersion) != 0) {
        Fail(QStringLiteral("%1 is of version %2, the program of version %3")
                 .arg(path, QLatin1String(module->Version), QLatin1String(DorvanexVersion)));
    }
    return *module;
}

const TSheetModule& Find() {
    const QDir program(ProgramFolder());
    QStringList folders{program.path(),
                        QDir::cleanPath(program.filePath(QStringLiteral(DORVANEX_SHEET_FOLDER)))};
    folders.removeDuplicates();
    const QString name = QStringLiteral(DORVANEX_SHEET_MODULE);
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path)) {
            return Open(path);
        }
    }
    Fail(folders.size() == 1 ? QStringLiteral("its module %1 is not in %2").arg(name, folders[0])
                             : QStringLiteral("its module %1 is in neither %2 nor %3")
                                   .arg(name, folders[0], folders[1]));
}

}  // namespace

std::unique_ptr<QCoreApplication> ReportApplication(int& argc, char** argv) {
    try {
        loaded = &Find();
        return std::unique_ptr<QCoreApplication>(loaded->MakeApplication(argc, argv));
    } catch (const TError& error) {
        failure = error.Message();
        return std::make_unique<QCoreApplication>(argc, argv);
    }
}

const TSheetModule& Module() {
    if (loaded == nullptr) {
        throw TError(failure);
    }
    return *loaded;
}

}  // namespace SheetLoader
