// dorvanex-bench-startup-minimal: the least a Qt Widgets program can show, an empty main window
// of the program's size, as the yardstick for its resident memory (StartupReport.h).
#include <QApplication>
#include <QMainWindow>

#include "bench/StartupReport.h"
#include "ui/MainUnit.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(TForm1::ClientWidth, TForm1::ClientHeight);
    return RunStartupChild(window, {});
}
