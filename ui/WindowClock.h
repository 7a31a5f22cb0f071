#pragma once

#include "link/SystemClock.h"

// Real time for the window, as the system clock gives it (optionally scaled), but a wait keeps
// the window alive: while it blocks the link, pending updates are painted and the window
// system's requests (expose, the desktop's ping) answered every few milliseconds. Mouse and
// key input and the request to close the window stay queued until after the wait; whatever
// else must not run inside it the window holds back through its TWaitGate.
class TWindowClock : public TSystemClock {
public:
    using TSystemClock::TSystemClock;

    void Sleep(std::chrono::milliseconds duration) override;
};
