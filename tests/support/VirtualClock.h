#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "link/LinkClock.h"

// Virtual time for the link. Sleep advances it at once and fires nothing, as a blocked thread
// would; Advance plays the event loop, firing each timer at its expiry.
class TVirtualClock : public ILinkClock {
public:
    TVirtualClock();
    ~TVirtualClock() override;

    void Sleep(std::chrono::milliseconds duration) override;
    // Moves in whole milliseconds only.
    std::chrono::microseconds Now() const override { return now_; }
    std::unique_ptr<IOneShotTimer> MakeTimer(std::function<void()> onExpiry) override;

    // Runs the event loop for `duration` of virtual time: every timer due by its end fires, in
    // expiry order, with the time set to its expiry. Time spent sleeping inside a handler moves
    // the time on; it never goes back.
    void Advance(std::chrono::milliseconds duration);

    // Time starts again at 0 with no sleep recorded and no observer; a running timer keeps what
    // it had left.
    void Restart();

    // Every Sleep so far, in order.
    const std::vector<std::chrono::milliseconds>& Sleeps() const { return sleeps_; }
    // Called after each Sleep has moved the time on: what arrives while the thread blocks.
    void SetSleepObserver(std::function<void(std::chrono::milliseconds)> observer) {
        sleepObserver_ = std::move(observer);
    }

private:
    class TTimer;
    TTimer* NextDue(std::chrono::milliseconds until) const;

    std::chrono::milliseconds now_{0};
    std::vector<std::chrono::milliseconds> sleeps_;
    std::vector<TTimer*> timers_;
    std::function<void(std::chrono::milliseconds)> sleepObserver_;
};
