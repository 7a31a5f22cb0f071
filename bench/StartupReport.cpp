/*
 * Picks an action from the program's arguments, then starts it once the window's first paint event
 * has come and gone. The action is a callback handed to TFirstPaintWatch, and the modes that go on
 * working use timers, so the event loop stays free to paint and lay out between the steps.
 */
#include "bench/StartupReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

// Long enough for every deferred paint and layout to have run.
constexpr auto kRest = 1s;
constexpr auto kSettle = 200ms;

// Reads the kernel's own figure: from "VmRSS:   12345 kB" it cuts the six characters of the label,
// trims the blanks and converts the first word, 12345. Gives -1 where the file or the line is
// absent.
long ResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

void Print(const char* line) {
    std::printf("%s\n", line);
    // Flushed at once, since output into a pipe is buffered and a waiting reader would see the
    // line late.
    std::fflush(stdout);
}

class TFirstPaintWatch : public QObject {
public:
    TFirstPaintWatch(QWidget& window, std::function<void()> shown)
        : QObject(&window), window_(window), shown_(std::move(shown)) {
        window_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            // Removed at the first paint, so that later repaints do not run the callback again.
            window_.removeEventFilter(this);
            // Queued: runs once the whole first frame is painted and flushed.
            QMetaObject::invokeMethod(this, shown_, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> shown_;
};

void LoadIfAsked(const TStartupSteps& steps, const QString& datPath) {
    if (!datPath.isEmpty() && steps.Load) {
        steps.Load(datPath);
    }
}

}  // namespace

int RunStartupChild(QWidget& window, const TStartupSteps& steps) {
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    std::function<void()> shown;
    if (mode == QLatin1String("first-paint") && arguments.size() == 2) {
        shown = [] {
            // _Exit skips destructors and does not flush the streams, so this has to come first.
            std::fflush(stdout);
            std::_Exit(0);
        };
    } else if (mode == QLatin1String("rest") && arguments.size() <= 3) {
        const QString datPath = arguments.value(2);
        // Holding steps by reference works because RunStartupChild stays in exec() while the
        // callbacks run.
        shown = [&steps, datPath] {
            Print("shown");
            LoadIfAsked(steps, datPath);
            QTimer::singleShot(kRest, [] {
                std::printf("rss %ld\n", ResidentKilobytes());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        };
    } else if (mode == QLatin1String("scroll") && arguments.size() == 4 && steps.ScrollPage) {
        // The size counts the program's name too: name, mode, PAGES and DAT make 4. PAGES that is
        // no number becomes 0, and nothing is scrolled.
        const int pages = arguments.value(2).toInt();
        const QString datPath = arguments.value(3);
        shown = [&steps, pages, datPath] {
            LoadIfAsked(steps, datPath);
            QTimer::singleShot(kSettle, [&steps, pages] {
                // Delivers what is still queued, so that it does not fall in with the first page.
                QCoreApplication::sendPostedEvents();
                for (int page = 0; page < pages; ++page) {
                    steps.ScrollPage();
                }
                QCoreApplication::quit();
            });
        };
    } else {
        std::fprintf(stderr, "usage: %s first-paint | rest [DAT] | scroll PAGES DAT\n",
                     qPrintable(arguments.value(0)));
        return 2;
    }
    // Owned by the window as its child; made before show() so that the first paint cannot be
    // missed.
    new TFirstPaintWatch(window, std::move(shown));
    window.show();
    return QCoreApplication::exec();
}
