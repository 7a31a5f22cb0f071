#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "link/SerialPort.h"

// The serial port component on Windows, on the system's own serial calls: 9600 baud, 8N1, no
// flow control, DTR and RTS held off, 32768-byte driver queues. Received bytes are announced
// from the event loop only, through one queued call that covers everything queued by then, so a
// handler never runs inside a blocking write. A line that hangs up is announced the same way,
// once the bytes that came before it have been handled: the handler's read then raises.
//
// Arrivals are seen through a read of one byte kept pending while the port is open, waited on
// through its own event in the event loop; when it completes, whatever else the driver holds is
// read at once. The line's own events (WaitCommEvent) are not used: under Wine they complete at
// once or are aborted, and nothing would ever be received.
// Port names are Windows' own: "COM3" is the device \\.\COM3 (see SerialDeviceWin32.h).
class TComPort : public QObject, public ISerialPort {
    Q_OBJECT
public:
    explicit TComPort(QObject* parent = nullptr);
    ~TComPort() override;

    QString PortName() const override { return name_; }
    void SetPortName(const QString& name) override;

    bool IsOpen() const override { return line_ != nullptr; }
    void Open() override;
    void Close() override;

    qint64 Write(QByteArrayView bytes) override;
    QByteArray Read(int count) override;

    // A handler that throws ends the delivery of receive events until the port is closed and
    // opened again; the failure is not reported.
    void SetReceiveHandler(TReceiveHandler handler) override { handler_ = std::move(handler); }

    // True from the moment the open line hung up (an unplugged adapter, a device that closed
    // its end) until the port is opened again.
    bool HungUp() const { return !hangUp_.isEmpty(); }

private:
    class TLine;

    void ApplyLineSettings();
    void WatchInput();
    void CollectInput();
    void ScheduleReceiveEvent();
    void DeliverReceiveEvent();
    void NoteHangUp(const QString& failure);
    [[noreturn]] void FailOpening(const char* message);

    std::unique_ptr<TLine> line_;
    QString name_ = QStringLiteral("COM1");
    TReceiveHandler handler_;
    // Bytes taken from the driver that no handler has read yet.
    QByteArray received_;
    bool eventQueued_ = false;
    bool delivering_ = false;
    bool deliverAgain_ = false;
    bool receiveStopped_ = false;
    // The failure a read reports once the line has hung up; empty while the line is up.
    QString hangUp_;
};
