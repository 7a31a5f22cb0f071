#pragma once

#include <QString>
#include <functional>

class QWidget;

// The child's side of the start-up measurements: what a window brings in and does once it is
// shown.
struct TStartupSteps {
    // Brings in a full directory from a ".dat" file as the user would; nothing for a window
    // without one.
    std::function<void(const QString& datPath)> Load;
    // Scrolls the directory one page and paints it; nothing for a window without one.
    std::function<void()> ScrollPage;
};

// Shows `window` and runs the application, doing what the program's arguments ask once the
// first frame is painted and flushed:
//   first-paint       ends the process at that moment, so that an instruction count covers the
//                     start-up up to the first paint and nothing after it;
//   rest [DAT]        prints "shown" at that moment, loads DAT, lets the window rest, prints
//                     "rss <kB>" (its resident memory then) and quits;
//   scroll PAGES DAT  loads DAT, lets the window settle, scrolls PAGES pages one by one and
//                     quits.
// Returns the application's exit status; 2 for arguments it does not know.
int RunStartupChild(QWidget& window, const TStartupSteps& steps);
