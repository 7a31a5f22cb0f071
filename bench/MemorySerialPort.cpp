/*
 * Queues delivered bytes until Read takes them from the front; the handler is told the size of the
 * whole queue, unread bytes included.
 */
#include "bench/MemorySerialPort.h"

void TMemorySerialPort::Deliver(QByteArrayView bytes) {
    queued_.append(bytes);
    if (open_ && handler_ && !queued_.isEmpty()) {
        handler_(int(queued_.size()));
    }
}

void TMemorySerialPort::Close() {
    open_ = false;
    queued_.clear();
}

QByteArray TMemorySerialPort::Read(int count) {
    const QByteArray bytes = queued_.left(count);
    queued_.remove(0, bytes.size());
    return bytes;
}
