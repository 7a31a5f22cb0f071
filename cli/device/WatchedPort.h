#pragma once

#include <QByteArray>
#include <functional>

#include "link/ForwardingPort.h"

// Passes everything to the real port, and adds what a session needs: each step of a transfer
// is told as the command or block goes out; the first image's worth of bytes received since
// the read command is kept, so a read can be compared byte for byte with what was written; and
// it tells how far an operation got.
class TWatchedPort : public TForwardingPort {
public:
    enum class TStep {
        ReadCommand,   // the image is due
        WriteCommand,  // the image's blocks follow
        LastBlock,     // the image's last byte went out after the write command
        Disconnect,    // the disconnect command went out
    };

    TWatchedPort(ISerialPort& port, std::function<void(TStep)> onStep);

    // What was received since the read command was last sent, up to an image's size.
    const QByteArray& ReceivedSinceReadCommand() const { return received_; }

    // Forgets the commands sent so far, as an operation starts.
    void StartOperation();
    // Whether the read or the write command went out since then.
    bool ReadCommandSent() const { return readCommandSent_; }
    bool WriteCommandSent() const { return writeCommandSent_; }
    // The image's bytes sent since the write command.
    qint64 ImageBytesSent() const { return imageBytesSent_; }
    // A connect command went out and no disconnect command since: the dialer may hold a link.
    bool LinkMayBeHeld() const { return linkMayBeHeld_; }

    qint64 Write(QByteArrayView bytes) override;
    QByteArray Read(int count) override;

private:
    std::function<void(TStep)> onStep_;
    bool readCommandSent_ = false;
    bool writeCommandSent_ = false;
    bool linkMayBeHeld_ = false;
    qint64 imageBytesSent_ = 0;
    QByteArray received_;
};
