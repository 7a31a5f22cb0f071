#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "link/ComPortBase.h"

// The serial port component on Windows, on the system's own serial calls: 9600 baud, 8N1, no
// flow control, DTR and RTS held off, 32768-byte driver queues; how it names ports and
// announces received bytes is TComPortBase's.
//
// Arrivals are seen through a read of one byte kept pending while the port is open, waited on
// through its own event in the event loop; when it completes, whatever else the driver holds is
// read at once. The line's own events (WaitCommEvent) are not used: under Wine they complete at
// once or are aborted, and nothing would ever be received.
// Port names are Windows' own: "COM3" is the device \\.\COM3 (see SerialDeviceWin32.h).
class TComPort : public TComPortBase {
    Q_OBJECT
public:
    explicit TComPort(QObject* parent = nullptr);
    ~TComPort() override;

    bool IsOpen() const override { return line_ != nullptr; }
    void Open() override;
    void Close() override;

    qint64 Write(QByteArrayView bytes) override;
    QByteArray Read(int count) override;

    bool HungUp() const override { return !hangUp_.isEmpty(); }

private:
    class TLine;

    qint64 QueuedBytes() const override { return received_.size(); }
    void ApplyLineSettings();
    void WatchInput();
    void CollectInput();
    void NoteHangUp(const QString& failure);
    [[noreturn]] void FailOpening(const QString& message);

    std::unique_ptr<TLine> line_;
    // Bytes taken from the driver that no handler has read yet.
    QByteArray received_;
    // The failure a read reports once the line has hung up; empty while the line is up.
    QString hangUp_;
};
