#include <QCoreApplication>

#include "cli/Program.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dorvanex-cli"));
    return RunProgram(QCoreApplication::arguments());
}
