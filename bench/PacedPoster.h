#pragma once

#include <QEvent>
#include <QObject>
#include <atomic>
#include <chrono>
#include <thread>

// A thread of its own that posts a timestamped event to a target at a steady rate, whether or
// not the target's thread is free: what the probes of the window's responsiveness send.
class TPacedPoster {
public:
    using Clock = std::chrono::steady_clock;

    class TEvent : public QEvent {
    public:
        explicit TEvent(Clock::time_point posted);
        const Clock::time_point Posted;
    };
    static const QEvent::Type EventType;

    TPacedPoster(QObject& target, std::chrono::microseconds period);
    ~TPacedPoster();
    TPacedPoster(const TPacedPoster&) = delete;
    TPacedPoster& operator=(const TPacedPoster&) = delete;

    void Start();
    // Stops posting; events already posted are still delivered.
    void Stop();

private:
    void Post();

    QObject& target_;
    std::chrono::microseconds period_;
    std::thread poster_;
    std::atomic<bool> posting_ = false;
};
