#pragma once

#include "link/LinkClock.h"

class TWaitGate;

// The link's clock as the window hands it on. A wait is marked on the window's gate, so that
// nothing that must wait runs inside it, and the pointer shows the busy cursor during a wait of
// a second or more. Every expiry of a timer runs through the gate; the link's own handler
// raises nothing (its errors go to the link's view).
class TGuardedClock : public ILinkClock {
public:
    TGuardedClock(ILinkClock& clock, TWaitGate& gate);

    void Sleep(std::chrono::milliseconds duration) override;
    std::chrono::microseconds Now() const override { return clock_.Now(); }
    std::unique_ptr<IOneShotTimer> MakeTimer(std::function<void()> onExpiry) override;

private:
    ILinkClock& clock_;
    TWaitGate& gate_;
};
