#pragma once

#include <QObject>
#include <QString>

#include "link/SerialPort.h"

// What the serial port component is on every system; ComPort.cpp (Qt's serial port) and
// ComPortWin32.cpp (Windows' own calls) add the system's part: opening the device the name
// leads to, the line settings, writes and reads, and telling when bytes came or the line hung
// up.
//
// Received bytes are announced from the event loop only, through one queued call that covers
// everything queued by then, so a handler never runs inside a blocking write. A line that hangs
// up is announced the same way, once the bytes that came before it have been handled: the
// handler's read then raises.
class TComPortBase : public QObject, public ISerialPort {
    Q_OBJECT
public:
    QString PortName() const final { return name_; }
    void SetPortName(const QString& name) final;

    // A handler that throws ends the delivery of receive events until the port is closed and
    // opened again; the failure is not reported.
    void SetReceiveHandler(TReceiveHandler handler) final { handler_ = std::move(handler); }

    // True from the moment the open line hung up (an unplugged adapter, a device that closed
    // its end) until the port is opened again.
    virtual bool HungUp() const = 0;

protected:
    explicit TComPortBase(QObject* parent);

    // A message of the serial component with the system's error code after it.
    static QString WithCode(const QString& message, qint64 code);

    // Bytes came, or the line hung up: one receive event is queued, unless one is already.
    void ScheduleReceiveEvent();
    // The port has been opened: a handler that threw before is called again.
    void ResumeReceiveEvents() { receiveStopped_ = false; }
    // The received bytes that no handler has read yet.
    virtual qint64 QueuedBytes() const = 0;

private:
    void DeliverReceiveEvent();

    QString name_ = QStringLiteral("COM1");
    TReceiveHandler handler_;
    bool eventQueued_ = false;
    bool delivering_ = false;
    bool deliverAgain_ = false;
    bool receiveStopped_ = false;
};
