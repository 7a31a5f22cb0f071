/*
 * Wraps a clock so that a blocking sleep is marked on the shared gate for its whole length, and so
 * that a timer's expiry is handed to that gate instead of being called directly.
 */
#include "ui/GuardedClock.h"

#include <QCursor>
#include <QGuiApplication>

#include "ui/WaitGate.h"

namespace {

// Shorter waits pass too quickly for a busy cursor to help.
constexpr auto kBusyCursorFrom = std::chrono::milliseconds(1000);

class TBusyCursor {
public:
    explicit TBusyCursor(bool shown) : shown_(shown) {
        if (shown_) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        }
    }
    ~TBusyCursor() {
        if (shown_) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    bool shown_;
};

}  // namespace

TGuardedClock::TGuardedClock(ILinkClock& clock, TWaitGate& gate) : clock_(clock), gate_(gate) {}

void TGuardedClock::Sleep(std::chrono::milliseconds duration) {
    // Both guards are locals: they end in reverse order, cursor first, even when the sleep throws.
    const TWaitGate::TWait wait(gate_);
    const TBusyCursor busy(duration >= kBusyCursorFrom);
    clock_.Sleep(duration);
}

std::unique_ptr<IOneShotTimer> TGuardedClock::MakeTimer(std::function<void()> onExpiry) {
    // The lambda holds `this`, so this clock must outlive its pending timers.
    return clock_.MakeTimer([this, onExpiry = std::move(onExpiry)] { gate_.Run(onExpiry); });
}
