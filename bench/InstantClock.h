#pragma once

#include <vector>

#include "link/LinkClock.h"

// A clock whose waits take no time and whose timers fire only when told to, so that a
// benchmark times the work of an operation and none of its pauses.
class TInstantClock : public ILinkClock {
public:
    void Sleep(std::chrono::milliseconds) override {}
    std::unique_ptr<IOneShotTimer> MakeTimer(std::function<void()> onExpiry) override;

    // Runs the expiry of every running timer.
    void FireTimers();

private:
    class TTimer;
    std::vector<TTimer*> timers_;
};
