#pragma once

#include <QByteArray>
#include <functional>

#include "link/ForwardingPort.h"

// Passes everything to the real port, and adds what a session needs: `onReadCommand` runs once
// the read command has gone out, when the image is due; the first image's worth of bytes
// received since then is kept, so a read can be compared byte for byte with what was written;
// and it tells whether an operation got as far as its read or write command.
class TWatchedPort : public TForwardingPort {
public:
    TWatchedPort(ISerialPort& port, std::function<void()> onReadCommand);

    // What was received since the read command was last sent, up to an image's size.
    const QByteArray& ReceivedSinceReadCommand() const { return received_; }

    // Forgets the commands sent so far, as an operation starts.
    void StartOperation();
    // Whether the read or the write command went out since then.
    bool ReadCommandSent() const { return readCommandSent_; }
    bool WriteCommandSent() const { return writeCommandSent_; }

    qint64 Write(QByteArrayView bytes) override;
    QByteArray Read(int count) override;

private:
    std::function<void()> onReadCommand_;
    bool readCommandSent_ = false;
    bool writeCommandSent_ = false;
    QByteArray received_;
};
