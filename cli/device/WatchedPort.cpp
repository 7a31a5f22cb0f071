#include "cli/device/WatchedPort.h"

#include "link/LinkProtocol.h"

TWatchedPort::TWatchedPort(ISerialPort& port, std::function<void()> onReadCommand)
    : port_(port), onReadCommand_(std::move(onReadCommand)) {}

qint64 TWatchedPort::Write(QByteArrayView bytes) {
    const qint64 written = port_.Write(bytes);
    if (bytes == LinkProtocol::ReadCommand) {
        recording_ = true;
        received_.clear();
        onReadCommand_();
    }
    return written;
}

QByteArray TWatchedPort::Read(int count) {
    const QByteArray bytes = port_.Read(count);
    if (recording_) {
        received_ += bytes;
    }
    return bytes;
}
