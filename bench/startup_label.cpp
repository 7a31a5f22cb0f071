// dorvanex-bench-startup-label: a main window of the program's size that shows one label, the
// yardstick for the start-up to the first paint (StartupReport.h): it pays, as the program
// does, for the fonts and the text.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "bench/StartupReport.h"
#include "texts/Italian.h"
#include "ui/MainUnit.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(Italian::Title()));
    window.resize(TForm1::ClientWidth, TForm1::ClientHeight);
    return RunStartupChild(window, {});
}
