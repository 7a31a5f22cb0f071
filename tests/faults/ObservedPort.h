#pragma once

#include <functional>

#include "link/SerialPort.h"

// Passes everything to the port it wraps, counts the bytes read, and runs a callback after
// each receive event has been handled, so that a test can look at the state every event
// leaves behind.
class TObservedPort : public ISerialPort {
public:
    explicit TObservedPort(ISerialPort& port) : port_(port) {}

    std::function<void()> AfterReceiveEvent;

    QString PortName() const override { return port_.PortName(); }
    void SetPortName(const QString& name) override { port_.SetPortName(name); }
    bool IsOpen() const override { return port_.IsOpen(); }
    void Open() override { port_.Open(); }
    void Close() override { port_.Close(); }
    qint64 Write(QByteArrayView bytes) override { return port_.Write(bytes); }
    QByteArray Read(int count) override {
        const QByteArray bytes = port_.Read(count);
        bytesRead_ += bytes.size();
        return bytes;
    }
    qint64 BytesRead() const { return bytesRead_; }

    void SetReceiveHandler(TReceiveHandler handler) override {
        if (!handler) {
            port_.SetReceiveHandler({});
            return;
        }
        port_.SetReceiveHandler([this, handler = std::move(handler)](int count) {
            handler(count);
            if (AfterReceiveEvent) {
                AfterReceiveEvent();
            }
        });
    }

private:
    ISerialPort& port_;
    qint64 bytesRead_ = 0;
};
