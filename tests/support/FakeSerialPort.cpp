/*
 * Keeps two linked records: writes_ holds the bytes and time of each write, while events_ holds
 * the order of opens, closes and writes, a write being entered as an index into writes_. Injected
 * bytes wait in queued_ until Read() takes them; delivering an event only tells the handler how
 * many are waiting. A set failure is raised before anything is recorded, so a failed open or write
 * leaves no trace.
 */
#include "tests/support/FakeSerialPort.h"

#include "model/Error.h"
#include "tests/support/VirtualClock.h"

void TFakeSerialPort::SetPortName(const QString& name) {
    if (name == name_) {
        return;
    }
    // An open port is closed under its old name and opened under the new one, giving "close COM1",
    // "open COM2". If that open fails, the port stays closed but keeps the new name.
    const bool wasOpen = open_;
    Close();
    name_ = name;
    if (wasOpen) {
        Open();
    }
}

void TFakeSerialPort::Open() {
    if (open_) {
        return;
    }
    if (!openFailure_.isEmpty()) {
        throw TError(openFailure_);
    }
    open_ = true;
    events_.push_back({QStringLiteral("open ") + name_, std::nullopt});
}

void TFakeSerialPort::Close() {
    if (!open_) {
        return;
    }
    open_ = false;
    // Bytes not read before the close are lost, so a later open starts with an empty queue.
    queued_.clear();
    events_.push_back({QStringLiteral("close ") + name_, std::nullopt});
}

qint64 TFakeSerialPort::Write(QByteArrayView bytes) {
    if (!open_) {
        throw TError(QStringLiteral("Port Not Open"));
    }
    if (!writeFailure_.isEmpty()) {
        // With successfulWrites = 2, two writes pass and count down to 0; the third and those
        // after it throw until the message is changed.
        if (writesBeforeFailure_ == 0) {
            throw TError(writeFailure_);
        }
        --writesBeforeFailure_;
    }
    // The size before the push is the index that the new write is about to get.
    events_.push_back({QString(), writes_.size()});
    writes_.push_back({bytes.toByteArray(), Now()});
    // Called last, so an observer that injects an answer already finds the write recorded.
    if (writeObserver_) {
        writeObserver_(bytes);
    }
    return bytes.size();
}

QByteArray TFakeSerialPort::Read(int count) {
    const QByteArray bytes = queued_.left(count);
    queued_.remove(0, bytes.size());
    return bytes;
}

void TFakeSerialPort::Inject(QByteArrayView bytes) {
    if (open_) {
        queued_.append(bytes);
    }
}

bool TFakeSerialPort::DeliverReceiveEvent() {
    if (!open_ || !handler_ || queued_.isEmpty()) {
        return false;
    }
    // The queue is left as it is: bytes the handler does not Read() are announced again next time.
    handler_(int(queued_.size()));
    return true;
}

void TFakeSerialPort::SetWriteFailure(const QString& message, int successfulWrites) {
    writeFailure_ = message;
    writesBeforeFailure_ = successfulWrites;
}

QStringList TFakeSerialPort::Events() const {
    QStringList events;
    events.reserve(qsizetype(events_.size()));
    for (const TEvent& event : events_) {
        events << (event.Write ? QStringLiteral("write ") + Printable(writes_[*event.Write].Bytes)
                               : event.Text);
    }
    return events;
}

QByteArray TFakeSerialPort::Written() const {
    QByteArray all;
    for (const TWrite& write : writes_) {
        all.append(write.Bytes);
    }
    return all;
}

void TFakeSerialPort::ClearRecords() {
    // Both go together, as events_ refers to writes_ by index.
    events_.clear();
    writes_.clear();
}

void TFakeSerialPort::Restart() {
    open_ = false;
    name_ = kFirstName;
    queued_.clear();
    writeObserver_ = nullptr;
    openFailure_.clear();
    writeFailure_.clear();
    writesBeforeFailure_ = 0;
    ClearRecords();
}

QString TFakeSerialPort::Printable(QByteArrayView bytes) {
    // Written in place: a whole image goes out in 128 blocks, and growing the text a character
    // at a time cost more than the rest of a write.
    static constexpr char kHexDigits[] = "0123456789abcdef";
    static constexpr qsizetype kEscapeLength = 4;
    // Room for the worst case of four characters a byte; "A" and CR give "A\x0d", 5 of 8, so only
    // the part up to `out` is returned.
    QByteArray text(bytes.size() * kEscapeLength, Qt::Uninitialized);
    char* out = text.data();
    for (const char byte : bytes) {
        // Unsigned, since a negative char would index outside kHexDigits. The backslash is escaped
        // too, so that sent text cannot look like an escape.
        const auto code = quint8(byte);
        if (code >= 0x20 && code < 0x7F && code != '\\') {
            *out++ = byte;
        } else {
            *out++ = '\\';
            *out++ = 'x';
            *out++ = kHexDigits[code >> 4];
            *out++ = kHexDigits[code & 0xF];
        }
    }
    return QString::fromLatin1(text.constData(), out - text.constData());
}

std::chrono::milliseconds TFakeSerialPort::Now() const {
    // Without a clock each write is stamped 0 ms.
    return clock_ ? std::chrono::duration_cast<std::chrono::milliseconds>(clock_->Now())
                  : std::chrono::milliseconds(0);
}
