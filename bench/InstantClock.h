#pragma once

#include <vector>

#include "link/LinkClock.h"

// A clock whose waits take no time and whose timers fire only when told to, so that a
// benchmark times the work of an operation and none of its pauses.
class TInstantClock : public ILinkClock {
public:
    // Counts the waits it skipped, so that what is measured against it sees them pass.
    void Sleep(std::chrono::milliseconds duration) override { now_ += duration; }
    std::chrono::microseconds Now() const override { return now_; }
    std::unique_ptr<IOneShotTimer> MakeTimer(std::function<void()> onExpiry) override;

    // Runs the expiry of every running timer.
    void FireTimers();

private:
    class TTimer;
    std::vector<TTimer*> timers_;
    std::chrono::microseconds now_{0};
};
