#include "cli/device/WatchedPort.h"

#include <algorithm>

#include "link/EepromImage.h"
#include "link/LinkProtocol.h"

TWatchedPort::TWatchedPort(ISerialPort& port, std::function<void()> onReadCommand)
    : TForwardingPort(port), onReadCommand_(std::move(onReadCommand)) {}

void TWatchedPort::StartOperation() {
    readCommandSent_ = false;
    writeCommandSent_ = false;
    received_.clear();
}

qint64 TWatchedPort::Write(QByteArrayView bytes) {
    const qint64 written = Wrapped().Write(bytes);
    if (bytes == LinkProtocol::ReadCommand) {
        readCommandSent_ = true;
        received_.clear();
        onReadCommand_();
    } else if (bytes == LinkProtocol::WriteCommand) {
        writeCommandSent_ = true;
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
