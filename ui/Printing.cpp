/*
 * Loads the printing module on first use and keeps its table for later calls. A failed load leaves
 * the pointer null, so the next call tries again.
 */
#include "ui/Printing.h"

#include "model/Error.h"
#include "modules/ModuleLoader.h"
#include "texts/Italian.h"
#include "ui/PrintingModule.h"

const TPrintingModule& Printing() {
    static const TPrintingModule* loaded = nullptr;
    if (loaded != nullptr) {
        return *loaded;
    }
    const QString name = QStringLiteral(DORVANEX_PRINTING_MODULE);
    try {
        loaded = ModuleLoader::Load<TPrintingModule>(name, PrintingModuleEntry);
    } catch (const TError& error) {
        throw TError(Italian::PrintingUnavailable().arg(error.Message()));
    }
    // Null is reported as a missing module, with the folders searched; a thrown error keeps its
    // own reason.
    if (loaded == nullptr) {
        const QString folders = ModuleLoader::Folders().join(Italian::FolderSeparator());
        throw TError(Italian::PrintingUnavailable().arg(
            Italian::PrintingModuleMissing().arg(name, folders)));
    }
    return *loaded;
}
