#pragma once

#ifdef _WIN32
// Windows has a serial port of its own, on the system's calls.
#include "link/ComPortWin32.h"
#else

#include <QSerialPort>

#include "link/ComPortBase.h"

// The serial port component on Qt's serial port: 9600 baud, 8N1, no flow control, DTR and RTS
// held off; how it names ports and announces received bytes is TComPortBase's.
// Port names are those of PortNames; what the system does beyond QSerialPort is in SerialLine.
// It is the one part of the program on Qt SerialPort, a library of its own (dorvanex_serial):
// the window links it, dorvanex-cli loads it as a module (SerialPortModule.h).
class TComPort : public TComPortBase {
    Q_OBJECT
public:
    explicit TComPort(QObject* parent = nullptr);
    ~TComPort() override;

    bool IsOpen() const override { return port_.isOpen(); }
    void Open() override;
    void Close() override;

    qint64 Write(QByteArrayView bytes) override;
    QByteArray Read(int count) override;

    bool HungUp() const override { return hungUpCode_ != 0; }

private:
    qint64 QueuedBytes() const override { return port_.bytesAvailable(); }
    void ApplyLineSettings();
    void NoteError(QSerialPort::SerialPortError error);
    void NoteHangUp();
    int SystemErrorCode() const;

    QSerialPort port_;
    int lastSystemError_ = 0;
    // The system's code of the hang-up; 0 while the line is up.
    int hungUpCode_ = 0;
};

#endif
