#pragma once

#include "link/SerialPort.h"

// A port that passes everything to the port it wraps: the base of a port that adds something
// on the way (holds events back, watches what passes) and overrides only that.
class TForwardingPort : public ISerialPort {
public:
    explicit TForwardingPort(ISerialPort& port) : port_(port) {}

    QString PortName() const override { return port_.PortName(); }
    void SetPortName(const QString& name) override { port_.SetPortName(name); }
    bool IsOpen() const override { return port_.IsOpen(); }
    void Open() override { port_.Open(); }
    void Close() override { port_.Close(); }
    qint64 Write(QByteArrayView bytes) override { return port_.Write(bytes); }
    QByteArray Read(int count) override { return port_.Read(count); }
    void SetReceiveHandler(TReceiveHandler handler) override {
        port_.SetReceiveHandler(std::move(handler));
    }

protected:
    ISerialPort& Wrapped() const { return port_; }

private:
    ISerialPort& port_;
};
