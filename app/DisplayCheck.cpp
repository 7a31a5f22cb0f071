/*
 * Decides from the environment and the arguments alone, before main builds a QApplication, whether
 * a start on Linux has somewhere to show a window.
 */
#include "app/DisplayCheck.h"

#include <QtGlobal>
#include <cstring>

QString MissingDisplayMessage(int argc, const char* const* argv) {
#if defined(Q_OS_LINUX)
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        // A variable set to an empty text counts as not set.
        if (!qEnvironmentVariableIsEmpty(name)) {
            return QString();
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return QString();
        }
    }
    return QStringLiteral(
        "dorvanex: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
        "Start it from a graphical session, or without a screen through a virtual one:\n"
        "    xvfb-run -a dorvanex\n");
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return QString();
#endif
}
