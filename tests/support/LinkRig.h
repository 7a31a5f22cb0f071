#pragma once

#include <QByteArray>
#include <QStringList>
#include <chrono>

#include "link/DeviceLink.h"
#include "link/EepromImage.h"
#include "model/Configuration.h"
#include "model/Error.h"
#include "sim/DeviceImages.h"
#include "tests/support/FakeSerialPort.h"
#include "tests/support/RecordingLinkView.h"
#include "tests/support/VirtualClock.h"

// The link with a fake port, virtual time and a recording view, started as the window does.
struct TLinkRig {
    TVirtualClock Clock;
    TFakeSerialPort Port{&Clock};
    TRecordingLinkView View;
    TConfiguration Configuration;
    TDeviceLink Link{Port, Clock, View, Configuration};

    TLinkRig() { Start(); }

    // Back to the state of a new rig without building one: the window closed and opened
    // again over a port that is as new, with virtual time at 0 and nothing recorded.
    void Restart() {
        Link.FormClose();
        Port.Restart();
        View = TRecordingLinkView();
        Start();
        Clock.Restart();
    }

    void Reply() { Port.Receive("\r\nAT+Connesso\r\n"); }
    // Long enough for a timer enabled by the last click to fire.
    void RunTimer() { Clock.Advance(std::chrono::milliseconds(5000)); }

    void ConnectForRead() {
        Link.BleggiClick();
        Reply();
    }
    void ConnectForWrite() {
        Link.BScriviClick();
        Reply();
    }
    void StartRead() {
        ConnectForRead();
        RunTimer();
    }
    void CompleteRead(const QByteArray& image) {
        StartRead();
        Port.Receive(image);
    }

private:
    // As the window starts: the link first, then the model.
    void Start() {
        Link.FormCreate();
        Configuration.ApplyStartupValues();
    }
};

// A configured dialer's image: settings off their defaults, some flags, numbers in slots 0
// and 999.
inline QByteArray SampleImage() {
    return DeviceImages::Programmed(
        {{4, 8, 2, 7},
         {TDeviceSettings::BatteryNiMh, TDeviceSettings::RingTone},
         {{0, QStringLiteral("0612345678")}, {999, QStringLiteral("112")}}});
}
