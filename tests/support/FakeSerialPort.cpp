#include "tests/support/FakeSerialPort.h"

#include "model/Error.h"
#include "tests/support/VirtualClock.h"

void TFakeSerialPort::SetPortName(const QString& name) {
    if (name == name_) {
        return;
    }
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
    events_ << QStringLiteral("open ") + name_;
}

void TFakeSerialPort::Close() {
    if (!open_) {
        return;
    }
    open_ = false;
    queued_.clear();
    events_ << QStringLiteral("close ") + name_;
}

qint64 TFakeSerialPort::Write(QByteArrayView bytes) {
    if (!open_) {
        throw TError(QStringLiteral("Port Not Open"));
    }
    if (!writeFailure_.isEmpty()) {
        if (writesBeforeFailure_ == 0) {
            throw TError(writeFailure_);
        }
        --writesBeforeFailure_;
    }
    events_ << QStringLiteral("write ") + Printable(bytes);
    writes_.push_back({bytes.toByteArray(), Now()});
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
    handler_(int(queued_.size()));
    return true;
}

void TFakeSerialPort::SetWriteFailure(const QString& message, int successfulWrites) {
    writeFailure_ = message;
    writesBeforeFailure_ = successfulWrites;
}

QByteArray TFakeSerialPort::Written() const {
    QByteArray all;
    for (const TWrite& write : writes_) {
        all.append(write.Bytes);
    }
    return all;
}

void TFakeSerialPort::ClearRecords() {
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
    QString text;
    for (const char byte : bytes) {
        const auto code = quint8(byte);
        if (code >= 0x20 && code < 0x7F && code != '\\') {
            text += QLatin1Char(byte);
        } else {
            text += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        }
    }
    return text;
}

std::chrono::milliseconds TFakeSerialPort::Now() const {
    return clock_ ? clock_->Now() : std::chrono::milliseconds(0);
}
