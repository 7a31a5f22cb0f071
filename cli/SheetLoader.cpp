#include "cli/SheetLoader.h"

#include "model/Error.h"
#include "modules/ModuleLoader.h"
#include "sheet/SheetModule.h"

namespace SheetLoader {

namespace {

const TSheetModule* loaded = nullptr;
QString failure =
    QStringLiteral("the sheet's module is loaded only when the program starts as report");

const TSheetModule& Find() {
    const QString name = QStringLiteral(DORVANEX_SHEET_MODULE);
    const QString prefix = QStringLiteral("cannot write the sheet: ");
    const TSheetModule* module = nullptr;
    try {
        module = ModuleLoader::Load<TSheetModule>(name, SheetModuleEntry);
    } catch (const TError& error) {
        throw TError(prefix + error.Message());
    }
    if (module == nullptr) {
        const QStringList folders = ModuleLoader::Folders();
        throw TError(prefix +
                     (folders.size() == 1
                          ? QStringLiteral("its module %1 is not in %2").arg(name, folders[0])
                          : QStringLiteral("its module %1 is in neither %2 nor %3")
                                .arg(name, folders[0], folders[1])));
    }
    return *module;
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
