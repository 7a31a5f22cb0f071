#include "cli/device/WatchedPort.h"

#include <algorithm>

#include "link/EepromImage.h"
#include "link/LinkProtocol.h"

TWatchedPort::TWatchedPort(ISerialPort& port, std::function<void()> onReadCommand)
    : TForwardingPort(port), onReadCommand_(std::move(onReadCommand)) {}

qint64 TWatchedPort::Write(QByteArrayView bytes) {
    const qint64 written = Wrapped().Write(bytes);
    if (bytes == LinkProtocol::ReadCommand) {
        recording_ = true;
        received_.clear();
        onReadCommand_();
    }
    return written;
}

QByteArray TWatchedPort::Read(int count) {
    const QByteArray bytes = Wrapped().Read(count);
    // Only an image's worth is compared; a device that keeps sending must not fill the memory.
    if (recording_ && received_.size() < TEepromImage::Size) {
        received_ += bytes.first(std::min(bytes.size(), TEepromImage::Size - received_.size()));
    }
    return bytes;
}
