#include "ui/Printing.h"

#include "model/Error.h"
#include "modules/ModuleLoader.h"
#include "ui/PrintingModule.h"

const TPrintingModule& Printing() {
    static const TPrintingModule* loaded = nullptr;
    if (loaded != nullptr) {
        return *loaded;
    }
    const QString name = QStringLiteral(DORVANEX_PRINTING_MODULE);
    const QString prefix = QStringLiteral("La stampa non è disponibile: ");
    try {
        loaded = ModuleLoader::Load<TPrintingModule>(name, PrintingModuleEntry);
    } catch (const TError& error) {
        throw TError(prefix + error.Message());
    }
    if (loaded == nullptr) {
        throw TError(prefix + QStringLiteral("manca il modulo %1 (cercato in %2)")
                                  .arg(name, ModuleLoader::Folders().join(QStringLiteral(" e "))));
    }
    return *loaded;
}
