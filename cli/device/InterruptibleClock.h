#pragma once

#include <functional>

#include "link/SystemClock.h"

class TInterruptSignals;

// The system clock, scaled as TSystemClock is, whose waits take interrupts as they come: each
// one goes to `onInterrupt` at once, which either raises to end the wait there or returns to
// let it run to its end. Without an interrupt a wait lasts exactly as the system clock's does.
class TInterruptibleClock : public ILinkClock {
public:
    TInterruptibleClock(double scale, TInterruptSignals& interrupts,
                        std::function<void(int signal)> onInterrupt);

    void Sleep(std::chrono::milliseconds duration) override;
    std::chrono::microseconds Now() const override { return system_.Now(); }
    std::unique_ptr<IOneShotTimer> MakeTimer(std::function<void()> onExpiry) override;

private:
    TSystemClock system_;
    TInterruptSignals& signals_;
    std::function<void(int)> onInterrupt_;
};
