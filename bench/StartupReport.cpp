#include "bench/StartupReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

// Long enough for every deferred paint and layout to have run.
constexpr auto kRest = 1s;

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

class TFirstPaintWatch : public QObject {
public:
    TFirstPaintWatch(QWidget& window, std::function<void()> fill)
        : QObject(&window), window_(window), fill_(std::move(fill)) {
        window_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            window_.removeEventFilter(this);
            // Queued: runs once the whole first frame is painted and flushed.
            QMetaObject::invokeMethod(this, &TFirstPaintWatch::Shown, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Shown() {
        std::printf("shown\n");
        std::fflush(stdout);
        fill_();
        QTimer::singleShot(kRest, this, [] {
            std::printf("rss %ld\n", ResidentKilobytes());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

    QWidget& window_;
    std::function<void()> fill_;
};

}  // namespace

void ReportStartup(QWidget& window, std::function<void()> fill) {
    new TFirstPaintWatch(window, std::move(fill));
}
