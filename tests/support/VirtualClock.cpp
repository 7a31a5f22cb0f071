/*
 * Keeps a time that moves only through Sleep, Advance and Restart, and fires one-shot timers
 * against it. Each timer enters itself in the clock's list when made and leaves it when destroyed.
 * The callers own the timers and the list holds plain pointers, so clock and timer may be
 * destroyed in either order.
 */
#include "tests/support/VirtualClock.h"

#include <algorithm>
#include <optional>

class TVirtualClock::TTimer : public IOneShotTimer {
public:
    TTimer(TVirtualClock& clock, std::function<void()> onExpiry)
        : clock_(&clock), onExpiry_(std::move(onExpiry)) {
        clock_->timers_.push_back(this);
    }
    ~TTimer() override {
        if (clock_) {
            std::erase(clock_->timers_, this);
        }
    }

    void Start(std::chrono::milliseconds interval) override { expiry_ = clock_->now_ + interval; }
    void Stop() override { expiry_.reset(); }
    bool IsActive() const override { return expiry_.has_value(); }

    std::optional<std::chrono::milliseconds> Expiry() const { return expiry_; }
    void MoveBack(std::chrono::milliseconds by) {
        if (expiry_) {
            *expiry_ -= by;
        }
    }
    void Fire() {
        // Cleared before the call, so that a handler can start its own timer again without losing
        // the new expiry.
        expiry_.reset();
        onExpiry_();
    }
    void Detach() { clock_ = nullptr; }

private:
    TVirtualClock* clock_;
    std::function<void()> onExpiry_;
    std::optional<std::chrono::milliseconds> expiry_;
};

TVirtualClock::TVirtualClock() = default;

TVirtualClock::~TVirtualClock() {
    for (TTimer* timer : timers_) {
        // A timer that outlives the clock must not touch the list in its destructor, nor be
        // started again.
        timer->Detach();
    }
}

void TVirtualClock::Sleep(std::chrono::milliseconds duration) {
    now_ += duration;
    sleeps_.push_back(duration);
    if (sleepObserver_) {
        sleepObserver_(duration);
    }
}

std::unique_ptr<IOneShotTimer> TVirtualClock::MakeTimer(std::function<void()> onExpiry) {
    return std::make_unique<TTimer>(*this, std::move(onExpiry));
}

void TVirtualClock::Restart() {
    for (TTimer* timer : timers_) {
        // Needs the old now_: at 5000 an expiry of 7000 becomes 2000, which still leaves 2000 to
        // go.
        timer->MoveBack(now_);
    }
    now_ = std::chrono::milliseconds(0);
    sleeps_.clear();
    sleepObserver_ = nullptr;
}

TVirtualClock::TTimer* TVirtualClock::NextDue(std::chrono::milliseconds until) const {
    TTimer* next = nullptr;
    for (TTimer* timer : timers_) {
        const auto expiry = timer->Expiry();
        // The strict comparison lets the timer made first win when two expire together.
        if (expiry && *expiry <= until && (!next || *expiry < *next->Expiry())) {
            next = timer;
        }
    }
    return next;
}

void TVirtualClock::Advance(std::chrono::milliseconds duration) {
    const auto until = now_ + duration;
    // The end is worked out anew each round because a handler may sleep past it. In Advance(5000)
    // from 0, a handler at 1000 that sleeps 6000 moves the time to 7000, so a timer due at 6500
    // fires as well, with the time still at 7000.
    while (TTimer* timer = NextDue(std::max(until, now_))) {
        now_ = std::max(now_, *timer->Expiry());
        timer->Fire();
    }
    now_ = std::max(now_, until);
}
