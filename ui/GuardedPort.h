#pragma once

#include "link/SerialPort.h"

class TWaitGate;

// The serial port as the window hands it to the link. A receive event that comes inside a wait
// of the link (one already queued when the wait began), or right after one while the user's
// input may still be queued, is held back and runs after that input, with every byte queued by
// then; bytes that arrive meanwhile come with that event.
class TGuardedPort : public ISerialPort {
public:
    TGuardedPort(ISerialPort& port, TWaitGate& gate);
    ~TGuardedPort() override;

    QString PortName() const override { return port_.PortName(); }
    void SetPortName(const QString& name) override;
    bool IsOpen() const override { return port_.IsOpen(); }
    void Open() override;
    void Close() override;
    qint64 Write(QByteArrayView bytes) override { return port_.Write(bytes); }
    QByteArray Read(int count) override { return port_.Read(count); }
    void SetReceiveHandler(TReceiveHandler handler) override;

private:
    void Receive(int count);
    void DeliverHeld();

    ISerialPort& port_;
    TWaitGate& gate_;
    TReceiveHandler handler_;
    // The count of the receive event held back; 0 when none is, or when the port closed since.
    int heldCount_ = 0;
    bool receiveHeld_ = false;
    // A held event whose handler raised ends the receive events until the port is opened
    // again, as the port component does for one it delivers itself.
    bool receiveStopped_ = false;
};
