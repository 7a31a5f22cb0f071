/*
 * Copies argv byte for byte, names Qt's platform through the environment and leaves the standard
 * streams as they are.
 */
#include "cli/ProcessStart.h"

#include <QtGlobal>

namespace ProcessStart {

QByteArrayList Arguments(int argc, char* argv[]) {
    QByteArrayList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments << QByteArray(argv[index]);
    }
    return arguments;
}

void ChooseSheetPlatform() {
    // Replaces a QT_QPA_PLATFORM the user has set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

TStandardStreams::TStandardStreams() = default;
TStandardStreams::~TStandardStreams() = default;

}  // namespace ProcessStart
