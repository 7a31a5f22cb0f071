#pragma once

#include "link/LinkClock.h"

class IUserPrompts;

// The link's clock as the window hands it on: waits pass straight through, and every expiry
// of a timer runs through the window's error guard like any other handler.
class TGuardedClock : public ILinkClock {
public:
    TGuardedClock(ILinkClock& clock, IUserPrompts& prompts);

    void Sleep(std::chrono::milliseconds duration) override;
    std::unique_ptr<IOneShotTimer> MakeTimer(std::function<void()> onExpiry) override;

private:
    ILinkClock& clock_;
    IUserPrompts& prompts_;
};
