/*
 * Filters the target's events, picks out those of its own poster and pairs each one's posting time
 * with the moment it arrives.
 */
#include "bench/InputProbe.h"

TInputProbe::TInputProbe(QObject& target, std::chrono::microseconds period)
    : target_(target), poster_(target, period) {
    target_.installEventFilter(this);
}

TInputProbe::~TInputProbe() {
    Stop();
    target_.removeEventFilter(this);
}

bool TInputProbe::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &target_ || event->type() != TPacedPoster::EventType) {
        return false;
    }
    samples_.push_back({static_cast<TPacedPoster::TEvent*>(event)->Posted, Clock::now()});
    // Consumes the event, so the target itself never receives it.
    return true;
}
