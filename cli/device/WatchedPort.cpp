#include "cli/device/WatchedPort.h"

#include "link/LinkProtocol.h"
#include "model/Error.h"

TWatchedPort::TWatchedPort(ISerialPort& port, std::function<void(const TError&)> onError,
                           std::function<void()> onReadCommand)
    : port_(port), onError_(std::move(onError)), onReadCommand_(std::move(onReadCommand)) {}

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

void TWatchedPort::SetReceiveHandler(TReceiveHandler handler) {
    if (!handler) {
        port_.SetReceiveHandler({});
        return;
    }
    port_.SetReceiveHandler([this, handler = std::move(handler)](int count) {
        try {
            handler(count);
        } catch (const TError& error) {
            onError_(error);
        }
    });
}
