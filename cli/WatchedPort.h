#pragma once

#include <QByteArray>
#include <functional>

#include "link/SerialPort.h"

class TError;

// Passes everything to the real port, and adds two things a session needs: a failure raised
// while received bytes are handled goes to `onError` (the event loop has nobody to raise it
// to), and the bytes received since the last read command are kept, so a read can be
// compared byte for byte with what was written.
class TWatchedPort : public ISerialPort {
public:
    TWatchedPort(ISerialPort& port, std::function<void(const TError&)> onError);

    // Everything received since the read command was last sent.
    const QByteArray& ReceivedSinceReadCommand() const { return received_; }

    QString PortName() const override { return port_.PortName(); }
    void SetPortName(const QString& name) override { port_.SetPortName(name); }
    bool IsOpen() const override { return port_.IsOpen(); }
    void Open() override { port_.Open(); }
    void Close() override { port_.Close(); }
    qint64 Write(QByteArrayView bytes) override;
    QByteArray Read(int count) override;
    void SetReceiveHandler(TReceiveHandler handler) override;

private:
    ISerialPort& port_;
    std::function<void(const TError&)> onError_;
    bool recording_ = false;
    QByteArray received_;
};
