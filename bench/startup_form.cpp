// dorvanex-bench-startup-form: the program's own start-up (as its main does it), reporting
// when the window is shown and, with a full directory loaded, its resident memory at rest.
#include <QApplication>

#include "bench/FullModel.h"
#include "bench/StartupReport.h"
#include "link/ComPort.h"
#include "ui/MainUnit.h"
#include "ui/WidgetPrompts.h"
#include "ui/WindowClock.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/dorvanex.png")));

    TComPort port;
    TWindowClock clock;
    TWidgetPrompts prompts;
    TForm1 form(port, clock, prompts);
    ReportStartup(form, [&] { FullModel::Fill(form.Configuration()); });
    form.show();
    return application.exec();
}
