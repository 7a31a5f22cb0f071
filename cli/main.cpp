#include <QCoreApplication>
#include <cstring>
#include <memory>

#include "cli/ProcessStart.h"
#include "cli/Program.h"
#include "cli/SheetLoader.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// Notes of Qt's platform start that say nothing about the sheet, which would only alarm, and a
// script would take for a failure: without a login session (root in a CI job, a cron job) that
// XDG_RUNTIME_DIR is not set, a folder the sheet never uses; on Windows systems that refuse
// Qt's way of scaling windows for each monitor (Wine does), that they do, and this program shows
// no window.
void WithoutPlatformNotes(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) &&
        !message.startsWith(QLatin1String("SetProcessDpiAwarenessContext("))) {
        qtHandler(type, context, message);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before anything is written, Qt's own notes too.
    const ProcessStart::TStandardStreams streams;
    // Only `report` draws: the printable sheet lays out text, which takes Qt's fonts and so the
    // QGuiApplication of the sheet's module, which brings Qt Gui, on a platform that needs no
    // display, so that the command runs on a server or in a script. Every other command starts
    // on Qt Core alone.
    std::unique_ptr<QCoreApplication> application;
    if (argc > 1 && std::strcmp(argv[1], "report") == 0) {
        ProcessStart::ChooseSheetPlatform();
        qtHandler = qInstallMessageHandler(WithoutPlatformNotes);
        application = SheetLoader::ReportApplication(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("dorvanex-cli"));
    return RunProgram(ProcessStart::Arguments(argc, argv));
}
