#pragma once

#include <QByteArray>
#include <QStringList>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/BenchPrompts.h"
#include "bench/PaintProbe.h"
#include "link/ComPort.h"
#include "sim/SimulatedDevice.h"
#include "ui/WindowClock.h"

class QPushButton;
class TForm1;
class TInputProbe;

// The whole program in real time: the window with the real serial port and clock, talking
// over a pseudo-terminal to the simulated dialer pacing its output at 9600 baud. A paint probe
// in the window runs through every transfer.
class TTransferSession {
public:
    using Clock = std::chrono::steady_clock;

    struct TRun {
        Clock::time_point Clicked;
        // The link buttons went off: the transfer proper began.
        Clock::time_point TransferStarted;
        // Each receive event that advanced the transfer bar, in order.
        std::vector<Clock::time_point> ProgressSteps;
        // The handler that re-enabled the link buttons has returned.
        Clock::time_point Ended;
        // Every repaint the paint probe asked for from the click to the end, and when it
        // was painted.
        std::vector<TPaintProbe::TSample> Paints;
    };

    explicit TTransferSession(const QByteArray& deviceImage);
    ~TTransferSession();

    // "Leggi"; the probe, when given, runs from the start of the transfer to its end.
    TRun Read(TInputProbe* probe);
    // "Scrivi".
    TRun Write();

    TForm1& Form() { return *form_; }
    const TSimulatedDevice& Device() const { return device_; }
    const QStringList& Errors() const { return prompts_.Errors(); }

private:
    TRun Run(QPushButton* button, TInputProbe* probe);

    TSimulatedDevice device_;
    TComPort port_;
    TWindowClock clock_;
    TBenchPrompts prompts_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TPaintProbe> paintProbe_;
};
