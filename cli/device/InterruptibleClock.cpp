/*
 * Waits for a scaled time while handing interrupts to a callback, and leaves timers to the wrapped
 * system clock.
 */
#include "cli/device/InterruptibleClock.h"

#include "cli/device/InterruptSignals.h"

TInterruptibleClock::TInterruptibleClock(double scale, TInterruptSignals& interrupts,
                                         std::function<void(int)> onInterrupt)
    : system_(scale), signals_(interrupts), onInterrupt_(std::move(onInterrupt)) {}

void TInterruptibleClock::Sleep(std::chrono::milliseconds duration) {
    // The deadline is fixed once, so an interrupt whose callback returns does not restart the
    // wait: 100 ms at a scale of 0.5 still ends 50 ms after the start.
    const auto scaled = std::chrono::duration<double, std::milli>(duration) * system_.Scale();
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::ceil<std::chrono::steady_clock::duration>(scaled);
    while (const std::optional<int> signal = signals_.WaitUntil(deadline)) {
        onInterrupt_(*signal);
    }
}

std::unique_ptr<IOneShotTimer> TInterruptibleClock::MakeTimer(std::function<void()> onExpiry) {
    return system_.MakeTimer(std::move(onExpiry));
}
