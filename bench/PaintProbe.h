#pragma once

#include <QWidget>
#include <chrono>
#include <vector>

#include "bench/PacedPoster.h"

// Stands for a change the window has to show: a thread of its own posts an event at a steady
// rate to this small widget inside the window, which asks to be repainted when it handles the
// event. Noted for each request is the time from its post to the widget's next paint: how long
// a pending update waited to reach the screen. The longest of them is the longest stretch in
// which the window left an update unpainted.
class TPaintProbe : public QWidget {
public:
    using Clock = TPacedPoster::Clock;

    struct TSample {
        Clock::time_point Posted;
        Clock::time_point Painted;
    };

    TPaintProbe(QWidget& parent, std::chrono::microseconds period);

    void Start() { poster_.Start(); }
    // Stops posting; requests already posted are still painted and noted.
    void Stop() { poster_.Stop(); }

    // The samples noted since the last call.
    std::vector<TSample> TakeSamples();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TPacedPoster poster_;
    std::vector<Clock::time_point> pending_;
    std::vector<TSample> samples_;
};
