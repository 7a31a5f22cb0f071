/*
 * Settles --version and a missing display before building QApplication, then runs the window until
 * its event loop ends.
 */
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "Version.h"
#include "app/DisplayCheck.h"
#include "app/WindowProgram.h"

int main(int argc, char* argv[]) {
    // The one argument the window takes; it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("dorvanex %s\n", DorvanexVersion);
        return 0;
    }
    const QString noDisplay = MissingDisplayMessage(argc, argv);
    if (!noDisplay.isEmpty()) {
        std::fputs(noDisplay.toLocal8Bit().constData(), stderr);
        return 2;
    }
    // Declared before the program so that it is destroyed after it: widgets need a living
    // QApplication.
    QApplication application(argc, argv);
    TWindowProgram program;
    program.Form().show();
    return application.exec();
}
