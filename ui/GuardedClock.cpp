#include "ui/GuardedClock.h"

#include "ui/ErrorGuard.h"

TGuardedClock::TGuardedClock(ILinkClock& clock, IUserPrompts& prompts)
    : clock_(clock), prompts_(prompts) {}

void TGuardedClock::Sleep(std::chrono::milliseconds duration) {
    clock_.Sleep(duration);
}

std::unique_ptr<IOneShotTimer> TGuardedClock::MakeTimer(std::function<void()> onExpiry) {
    return clock_.MakeTimer(
        [this, onExpiry = std::move(onExpiry)] { RunGuarded(prompts_, onExpiry); });
}
