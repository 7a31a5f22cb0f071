#pragma once

#include <QByteArray>
#include <functional>

#include "link/SerialPort.h"

// Passes everything to the real port, and adds what a session needs: `onReadCommand` runs once
// the read command has gone out, when the image is due; and the bytes received since then are
// kept, so a read can be compared byte for byte with what was written.
class TWatchedPort : public ISerialPort {
public:
    TWatchedPort(ISerialPort& port, std::function<void()> onReadCommand);

    // Everything received since the read command was last sent.
    const QByteArray& ReceivedSinceReadCommand() const { return received_; }

    QString PortName() const override { return port_.PortName(); }
    void SetPortName(const QString& name) override { port_.SetPortName(name); }
    bool IsOpen() const override { return port_.IsOpen(); }
    void Open() override { port_.Open(); }
    void Close() override { port_.Close(); }
    qint64 Write(QByteArrayView bytes) override;
    QByteArray Read(int count) override;
    void SetReceiveHandler(TReceiveHandler handler) override {
        port_.SetReceiveHandler(std::move(handler));
    }

private:
    ISerialPort& port_;
    std::function<void()> onReadCommand_;
    bool recording_ = false;
    QByteArray received_;
};
