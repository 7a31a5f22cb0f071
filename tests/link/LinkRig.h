#pragma once

#include <QByteArray>
#include <QStringList>
#include <chrono>

#include "link/DeviceLink.h"
#include "link/EepromImage.h"
#include "model/DeviceSettings.h"
#include "model/Error.h"
#include "model/NumberDirectory.h"
#include "tests/support/FakeSerialPort.h"
#include "tests/support/RecordingLinkView.h"
#include "tests/support/VirtualClock.h"

// The link with a fake port, virtual time and a recording view, started as the window does.
struct TLinkRig {
    TVirtualClock Clock;
    TFakeSerialPort Port{&Clock};
    TRecordingLinkView View;
    TDeviceSettings Settings;
    TNumberDirectory Directory;
    TDeviceLink Link{Port, Clock, View, Settings, Directory};
    // Failures of the timer's handler, as the window's error box would get them.
    QStringList TimerErrors;

    TLinkRig() {
        Link.FormCreate();
        Settings.ApplyStartupValues();
        Directory.ApplyStartupValues();
        Link.SetTimerErrorSink([this](const TError& error) { TimerErrors << error.Message(); });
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
};

// A configured dialer's image: settings off their defaults, some flags, numbers in slots 0
// and 999.
inline QByteArray SampleImage() {
    TDeviceSettings settings;
    settings.SetIdCode(4);
    settings.SetVolumeRx(8);
    settings.SetVolumeTx(2);
    settings.SetCompDelay(7);
    settings.SetOptionFlag(TDeviceSettings::BatteryNiMh, true);
    settings.SetOptionFlag(TDeviceSettings::RingTone, true);
    TNumberDirectory directory;
    directory.ApplyStartupValues();
    directory.StoreEntry(0, QString(), QStringLiteral("0612345678"));
    directory.StoreEntry(999, QString(), QStringLiteral("112"));
    return TEepromImage::Encode(settings, directory);
}
