#pragma once

#include <QStringList>
#include <memory>

#include "link/ComPort.h"
#include "sim/SimulatedDevice.h"
#include "tests/support/ObservedPort.h"
#include "tests/ui/FakePrompts.h"
#include "ui/MainUnit.h"
#include "ui/WindowClock.h"

// The main window as the program builds it, on its real serial port component, with a
// simulated dialer behind "COM1", in scaled time; dialogs and error boxes answered by the test.
class TWindowOnLine {
public:
    // Every wait of the window and every delay of the dialer are scaled alike, by `timeScale`.
    explicit TWindowOnLine(TSimulatedDeviceOptions options = {}, double timeScale = 0.01);
    ~TWindowOnLine();
    TWindowOnLine(const TWindowOnLine&) = delete;
    TWindowOnLine& operator=(const TWindowOnLine&) = delete;

    // Puts a new dialer behind `portName`, on a new line, in place of the one the rig had.
    void ReplaceDevice(TSimulatedDeviceOptions options = {},
                       const QString& portName = QStringLiteral("COM1"));

    TSimulatedDevice& Device() { return *device_; }
    TForm1& Form() { return *form_; }
    TObservedPort& Port() { return observedPort_; }
    TFakePrompts& Prompts() { return prompts_; }

    // "Leggi" to its end: the configured image decoded, the link buttons on again.
    bool ReadCompleted() const;

private:
    double timeScale_;
    std::unique_ptr<TSimulatedDevice> device_;
    // The environment variables that point port names at the rig's dialers.
    QStringList portVariables_;
    TWindowClock clock_;
    TComPort port_;
    TObservedPort observedPort_{port_};
    TFakePrompts prompts_;
    std::unique_ptr<TForm1> form_;
};
