#pragma once

#include "link/SerialPort.h"

// A serial port that is always there and never waits: what is written is dropped, and
// Deliver() hands bytes to the receive handler at once, as one receive event.
class TMemorySerialPort : public ISerialPort {
public:
    void Deliver(QByteArrayView bytes);

    QString PortName() const override { return name_; }
    void SetPortName(const QString& name) override { name_ = name; }
    bool IsOpen() const override { return open_; }
    void Open() override { open_ = true; }
    void Close() override;
    qint64 Write(QByteArrayView bytes) override { return bytes.size(); }
    QByteArray Read(int count) override;
    void SetReceiveHandler(TReceiveHandler handler) override { handler_ = std::move(handler); }

private:
    QString name_ = QStringLiteral("COM1");
    bool open_ = false;
    QByteArray queued_;
    TReceiveHandler handler_;
};
