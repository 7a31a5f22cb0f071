#pragma once

#include <functional>

class QWidget;

// The child's side of the start-up measurement. Prints "shown" on stdout once the window's
// first paint is done; then runs `fill`, lets the window rest and prints "rss <kB>", its
// resident memory at that moment, and quits the application.
void ReportStartup(QWidget& window, std::function<void()> fill);
