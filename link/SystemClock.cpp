/*
 * Keeps waits, timers and clock readings on one shared scale: a requested duration is multiplied
 * by it before real waiting, and elapsed steady time is divided by it when read, so callers reckon
 * in unscaled time throughout.
 */
#include "link/SystemClock.h"

#include <QTimer>
#include <cmath>
#include <thread>

namespace {

std::chrono::microseconds Scaled(std::chrono::milliseconds duration, double scale) {
    // Microseconds keep what whole milliseconds would lose: 5 ms at scale 0.01 becomes 50 us.
    return std::chrono::microseconds(std::llround(double(duration.count()) * 1000.0 * scale));
}

class TQtOneShotTimer : public IOneShotTimer {
public:
    TQtOneShotTimer(double scale, std::function<void()> onExpiry) : scale_(scale) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        // The connection belongs to the member timer, so destroying this object ends it.
        QObject::connect(&timer_, &QTimer::timeout, std::move(onExpiry));
    }

    void Start(std::chrono::milliseconds interval) override {
        // QTimer counts whole milliseconds; round up so a scaled timer never fires early.
        const auto scaled = Scaled(interval, scale_);
        // 50 us becomes 1 ms here; starting a running timer restarts it.
        timer_.start(std::chrono::ceil<std::chrono::milliseconds>(scaled));
    }
    void Stop() override { timer_.stop(); }
    bool IsActive() const override { return timer_.isActive(); }

private:
    double scale_;
    QTimer timer_;
};

}  // namespace

// NaN fails this comparison too, so Now() has a positive divisor.
TSystemClock::TSystemClock(double scale)
    : scale_(scale > 0 ? scale : 1.0), start_(std::chrono::steady_clock::now()) {}

void TSystemClock::Sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(Scaled(duration, scale_));
}

std::chrono::microseconds TSystemClock::Now() const {
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start_;
    // At scale 0.01, 50 us of real time reads as 5000 us.
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed / scale_);
}

std::unique_ptr<IOneShotTimer> TSystemClock::MakeTimer(std::function<void()> onExpiry) {
    return std::make_unique<TQtOneShotTimer>(scale_, std::move(onExpiry));
}
