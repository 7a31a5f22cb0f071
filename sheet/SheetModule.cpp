// The module dorvanex-cli loads for `report` (SheetModule.h).
#include "sheet/SheetModule.h"

#include <QGuiApplication>
#include <QHashFunctions>

#include "Version.h"
#include "sheet/ConfigurationSheet.h"

namespace {

QCoreApplication* MakeApplication(int& argc, char** argv) {
    // Qt's PDF writer lists the sheet's fonts in the order of a hash: with a seed of its own in
    // every run, two runs wrote the same sheet in different bytes. A fixed seed lets a file
    // choose colliding keys, but the hashes of this short run hold no more than the sheet's
    // fonts and a size-limited file's findings.
    QHashSeed::setDeterministicGlobalSeed();
    return new QGuiApplication(argc, argv);
}

constexpr TSheetModule kModule{DorvanexVersion, MakeApplication, ConfigurationSheet::Pdf};

}  // namespace

extern "C" Q_DECL_EXPORT const TSheetModule* DorvanexSheetModule() {
    return &kModule;
}
