#pragma once

#include <QObject>
#include <chrono>
#include <vector>

#include "bench/PacedPoster.h"

// Stands in for a user's input while the window works: a thread of its own posts a
// timestamped event to the window at a steady rate, whether or not the window's thread is
// free, and the window's thread notes when it handles each one. The difference is the delay
// the user's keystroke or click would have seen while the window's thread was busy. (Real
// input also waits out the link's blocking waits; these posted events do not.)
class TInputProbe : public QObject {
public:
    using Clock = TPacedPoster::Clock;

    struct TSample {
        Clock::time_point Posted;
        Clock::time_point Handled;
    };

    TInputProbe(QObject& target, std::chrono::microseconds period);
    ~TInputProbe() override;

    void Start() { poster_.Start(); }
    // Stops posting; events already posted are still handled and noted.
    void Stop() { poster_.Stop(); }

    const std::vector<TSample>& Samples() const { return samples_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject& target_;
    TPacedPoster poster_;
    std::vector<TSample> samples_;
};
