#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// Stands in for a user's input while the window works: a thread of its own posts a
// timestamped event to the window at a steady rate, whether or not the window's thread is
// free, and the window's thread notes when it handles each one. The difference is the delay
// the user's keystroke or click would have seen.
class TInputProbe : public QObject {
public:
    using Clock = std::chrono::steady_clock;

    struct TSample {
        Clock::time_point Posted;
        Clock::time_point Handled;
    };

    TInputProbe(QObject& target, std::chrono::microseconds period);
    ~TInputProbe() override;

    void Start();
    // Stops posting; events already posted are still handled and noted.
    void Stop();

    const std::vector<TSample>& Samples() const { return samples_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Post();

    QObject& target_;
    std::chrono::microseconds period_;
    std::thread poster_;
    std::atomic<bool> posting_ = false;
    std::vector<TSample> samples_;
};
