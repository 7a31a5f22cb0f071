/*
 * Passes reads and writes through to another serial port while noting how far a transfer has got.
 * Written bytes are compared with the link's commands; after the write command, bytes that match
 * none of them count as image data. Steps go to the callback once the wrapped port's write has
 * returned.
 */
#include "cli/device/WatchedPort.h"

#include <algorithm>

#include "link/EepromImage.h"
#include "link/LinkProtocol.h"

TWatchedPort::TWatchedPort(ISerialPort& port, std::function<void(TStep)> onStep)
    : TForwardingPort(port), onStep_(std::move(onStep)) {}

// linkMayBeHeld_ is kept: a link left by an earlier operation may still stand when the next one
// starts.
void TWatchedPort::StartOperation() {
    readCommandSent_ = false;
    writeCommandSent_ = false;
    imageBytesSent_ = 0;
    received_.clear();
}

qint64 TWatchedPort::Write(QByteArrayView bytes) {
    const qint64 written = Wrapped().Write(bytes);
    if (bytes == LinkProtocol::ConnectCommand) {
        linkMayBeHeld_ = true;
    } else if (bytes == LinkProtocol::ReadCommand) {
        readCommandSent_ = true;
        received_.clear();
        onStep_(TStep::ReadCommand);
    } else if (bytes == LinkProtocol::WriteCommand) {
        writeCommandSent_ = true;
        imageBytesSent_ = 0;
        onStep_(TStep::WriteCommand);
    } else if (bytes == LinkProtocol::DisconnectCommand) {
        linkMayBeHeld_ = false;
        onStep_(TStep::Disconnect);
    } else if (writeCommandSent_ && imageBytesSent_ < TEepromImage::Size) {
        imageBytesSent_ += bytes.size();
        // Counting stops once the image size is reached, so the last block is reported once per
        // write command.
        if (imageBytesSent_ >= TEepromImage::Size) {
            onStep_(TStep::LastBlock);
        }
    }
    return written;
}

QByteArray TWatchedPort::Read(int count) {
    const QByteArray bytes = Wrapped().Read(count);
    // Only an image's worth is compared; a device that keeps sending must not fill the memory.
    if (readCommandSent_ && received_.size() < TEepromImage::Size) {
        received_ += bytes.first(std::min(bytes.size(), TEepromImage::Size - received_.size()));
    }
    return bytes;
}
