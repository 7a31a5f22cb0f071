#include <QCoreApplication>
#include <QGuiApplication>
#include <cstring>
#include <memory>

#include "cli/ProcessStart.h"
#include "cli/Program.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// Without a login session (root in a CI job, a cron job) Qt's platform start notes on stderr
// that XDG_RUNTIME_DIR is not set. The sheet never uses that folder: the note would only
// alarm, and a script would take it for a failure.
void WithoutRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        qtHandler(type, context, message);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // The printable sheet lays out text, which takes Qt's fonts and so a QGuiApplication on a
    // platform that needs no display, so that the command runs on a server or in a script.
    std::unique_ptr<QCoreApplication> application;
    if (argc > 1 && std::strcmp(argv[1], "report") == 0) {
        ProcessStart::ChooseSheetPlatform();
        qtHandler = qInstallMessageHandler(WithoutRuntimeFolderNote);
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("dorvanex-cli"));
    const ProcessStart::TStandardStreams streams;
    return RunProgram(ProcessStart::Arguments(argc, argv));
}
