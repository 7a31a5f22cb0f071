#include <QCoreApplication>
#include <cstring>
#include <memory>

#include "cli/Program.h"
#include "cli/SheetLoader.h"

int main(int argc, char* argv[]) {
    // Only `report` draws, in the application of the sheet's module, which brings Qt Gui; every
    // other command starts on Qt Core alone.
    const std::unique_ptr<QCoreApplication> application =
        argc > 1 && std::strcmp(argv[1], "report") == 0
            ? SheetLoader::ReportApplication(argc, argv)
            : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dorvanex-cli"));
    QByteArrayList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments << QByteArray(argv[index]);
    }
    return RunProgram(arguments);
}
