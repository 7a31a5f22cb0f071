#pragma once

#include "link/LinkClock.h"

// Real time, optionally scaled: 1.0 in production, smaller factors for tests and trial runs.
// A scale that is not positive counts as 1.0.
class TSystemClock : public ILinkClock {
public:
    explicit TSystemClock(double scale = 1.0);

    void Sleep(std::chrono::milliseconds duration) override;
    // The time since the clock was made, divided by the scale.
    std::chrono::microseconds Now() const override;
    // The timer lives on the calling thread and fires from its event loop.
    std::unique_ptr<IOneShotTimer> MakeTimer(std::function<void()> onExpiry) override;

    double Scale() const { return scale_; }

private:
    double scale_;
    std::chrono::steady_clock::time_point start_;
};
