#include "bench/InputProbe.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

const QEvent::Type kProbeType = QEvent::Type(QEvent::registerEventType());

class TProbeEvent : public QEvent {
public:
    explicit TProbeEvent(TInputProbe::Clock::time_point posted)
        : QEvent(kProbeType), Posted(posted) {}
    const TInputProbe::Clock::time_point Posted;
};

}  // namespace

TInputProbe::TInputProbe(QObject& target, std::chrono::microseconds period)
    : target_(target), period_(period) {
    target_.installEventFilter(this);
}

TInputProbe::~TInputProbe() {
    Stop();
    target_.removeEventFilter(this);
}

void TInputProbe::Start() {
    if (posting_.exchange(true)) {
        return;
    }
    poster_ = std::thread([this] { Post(); });
}

void TInputProbe::Stop() {
    posting_ = false;
    if (poster_.joinable()) {
        poster_.join();
    }
}

// Paced by absolute times, so a late wake-up does not slow the rate down.
void TInputProbe::Post() {
    auto next = Clock::now();
    while (posting_) {
        QCoreApplication::postEvent(&target_, new TProbeEvent(Clock::now()));
        next += period_;
        std::this_thread::sleep_until(next);
    }
}

bool TInputProbe::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &target_ || event->type() != kProbeType) {
        return false;
    }
    samples_.push_back({static_cast<TProbeEvent*>(event)->Posted, Clock::now()});
    return true;
}
