/*
 * Keeps a list of the living timers, which add and remove themselves, so that FireTimers can reach
 * them. Each timer refers to the clock's list, so the clock must outlive its timers.
 */
#include "bench/InstantClock.h"

#include <algorithm>

class TInstantClock::TTimer : public IOneShotTimer {
public:
    TTimer(std::vector<TTimer*>& registry, std::function<void()> onExpiry)
        : registry_(registry), onExpiry_(std::move(onExpiry)) {
        registry_.push_back(this);
    }
    ~TTimer() override { std::erase(registry_, this); }

    void Start(std::chrono::milliseconds) override { active_ = true; }
    void Stop() override { active_ = false; }
    bool IsActive() const override { return active_; }

    void FireIfActive() {
        if (active_) {
            // Cleared before the call, so that an expiry which starts its timer again leaves it
            // running.
            active_ = false;
            onExpiry_();
        }
    }

private:
    std::vector<TTimer*>& registry_;
    std::function<void()> onExpiry_;
    bool active_ = false;
};

std::unique_ptr<IOneShotTimer> TInstantClock::MakeTimer(std::function<void()> onExpiry) {
    return std::make_unique<TTimer>(timers_, std::move(onExpiry));
}

void TInstantClock::FireTimers() {
    // Walks a copy, because an expiry that makes a timer changes timers_; the new one waits for
    // the next call.
    for (TTimer* timer : std::vector<TTimer*>(timers_)) {
        timer->FireIfActive();
    }
}
