#pragma once

#include <QString>

// Before Qt starts: on Linux without a display server Qt aborts with a message about its
// platform plugin that names neither the cause nor the remedy. Returns the text to print
// instead, or an empty text when the window can be shown (a display is there, or the user
// chose a platform through QT_QPA_PLATFORM or -platform).
QString MissingDisplayMessage(int argc, const char* const* argv);
