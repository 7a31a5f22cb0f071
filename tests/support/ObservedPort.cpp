/*
 * Passes writes, reads and receive events to the wrapped port and keeps the times and byte counts
 * on the way.
 */
#include "tests/support/ObservedPort.h"

qint64 TObservedPort::Write(QByteArrayView bytes) {
    const auto begin = std::chrono::steady_clock::now();
    const qint64 written = Wrapped().Write(bytes);
    writes_.push_back({begin, std::chrono::steady_clock::now()});
    return written;
}

QByteArray TObservedPort::Read(int count) {
    const QByteArray bytes = Wrapped().Read(count);
    bytesRead_ += bytes.size();
    return bytes;
}

void TObservedPort::SetReceiveHandler(TReceiveHandler handler) {
    // An empty handler stays empty; inside the lambda below it would look set and be called.
    if (!handler) {
        Wrapped().SetReceiveHandler({});
        return;
    }
    Wrapped().SetReceiveHandler([this, handler = std::move(handler)](int count) {
        handler(count);
        if (AfterReceiveEvent) {
            AfterReceiveEvent();
        }
    });
}
