// dorvanex-bench-startup-minimal: the least a Qt Widgets program can show, an empty window of
// the same size, as the yardstick for the program's start-up time and memory.
#include <QApplication>
#include <QWidget>

#include "bench/StartupReport.h"
#include "ui/MainUnit.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(TForm1::ClientWidth, TForm1::ClientHeight);
    ReportStartup(window, [] {});
    window.show();
    return application.exec();
}
