#pragma once

#ifdef _WIN32
// Windows has a serial port of its own, on the system's calls.
#include "link/ComPortWin32.h"
#else

#include <QObject>
#include <QSerialPort>

#include "link/SerialPort.h"

// The serial port component: 9600 baud, 8N1, no flow control, DTR and RTS held off.
// Received bytes are announced from the event loop only, through one queued call that covers
// everything queued by then, so a handler never runs inside a blocking write. A line that hangs
// up is announced the same way, once the bytes that came before it have been handled: the
// handler's read then raises.
// Port names are those of PortNames; what the system does beyond QSerialPort is in SerialLine.
class TComPort : public QObject, public ISerialPort {
    Q_OBJECT
public:
    explicit TComPort(QObject* parent = nullptr);
    ~TComPort() override;

    QString PortName() const override { return name_; }
    void SetPortName(const QString& name) override;

    bool IsOpen() const override { return port_.isOpen(); }
    void Open() override;
    void Close() override;

    qint64 Write(QByteArrayView bytes) override;
    QByteArray Read(int count) override;

    // A handler that throws ends the delivery of receive events until the port is closed and
    // opened again; the failure is not reported.
    void SetReceiveHandler(TReceiveHandler handler) override { handler_ = std::move(handler); }

    // True from the moment the open line hung up (an unplugged adapter, a device that closed
    // its end) until the port is opened again.
    bool HungUp() const { return hungUpCode_ != 0; }

private:
    void ApplyLineSettings();
    void ScheduleReceiveEvent();
    void DeliverReceiveEvent();
    void NoteError(QSerialPort::SerialPortError error);
    void NoteHangUp();
    int SystemErrorCode() const;

    QSerialPort port_;
    QString name_ = QStringLiteral("COM1");
    TReceiveHandler handler_;
    int lastSystemError_ = 0;
    bool eventQueued_ = false;
    bool delivering_ = false;
    bool deliverAgain_ = false;
    bool receiveStopped_ = false;
    // The system's code of the hang-up; 0 while the line is up.
    int hungUpCode_ = 0;
};

#endif
