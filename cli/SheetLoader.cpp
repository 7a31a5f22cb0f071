/*
 * Loads the sheet's module for a report run and remembers either the module or the reason there is
 * none, which Module later returns or raises.
 */
#include "cli/SheetLoader.h"

#include "model/Error.h"
#include "modules/ModuleLoader.h"
#include "sheet/SheetModule.h"

namespace SheetLoader {

namespace {

const TSheetModule* loaded = nullptr;
// This text stands until a failed load replaces it, so Module called without ReportApplication
// raises it as the reason.
QString failure =
    QStringLiteral("the sheet's module is loaded only when the program starts as report");

const TSheetModule& Find() {
    return ModuleLoader::Require<TSheetModule>(QStringLiteral(DORVANEX_SHEET_MODULE),
                                               SheetModuleEntry,
                                               QStringLiteral("cannot write the sheet: "));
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
