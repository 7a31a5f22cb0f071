#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A one-shot timer driven by a link clock.
class IOneShotTimer {
public:
    virtual ~IOneShotTimer() = default;
    // Starts (or restarts) the timer; the expiry handler runs once from the event loop.
    virtual void Start(std::chrono::milliseconds interval) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// The one seam for time in the link: every blocking wait and the link-wait timer go
// through it, so that tests run the real sequences in virtual or scaled time.
class ILinkClock {
public:
    virtual ~ILinkClock() = default;
    // Blocks the calling thread: nothing is painted or handled meanwhile.
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
    // Monotonic time from an arbitrary start, counted as the waits are (a scaled clock counts
    // its scaled time): what a wait is measured against when it must end a fixed time after
    // an earlier moment.
    virtual std::chrono::microseconds Now() const = 0;
    virtual std::unique_ptr<IOneShotTimer> MakeTimer(std::function<void()> onExpiry) = 0;
};
