#include "link/ComPort.h"

#include <QDeadlineTimer>
#include <QScopedValueRollback>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <climits>

#include "link/PortNames.h"
#include "model/Error.h"

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#endif

using namespace std::chrono_literals;

namespace {

constexpr qint32 kBaudRate = 9600;
constexpr auto kWriteTimeoutPerByte = 100ms;
constexpr auto kWriteTimeoutConstant = 1000ms;
constexpr int kNoSuchDevice = 2;
constexpr int kAccessDenied = 5;

QString WithCode(const char* message, int code) {
    return QStringLiteral("%1 (Error: %2)").arg(QLatin1String(message)).arg(code);
}

}  // namespace

TComPort::TComPort(QObject* parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &TComPort::ScheduleReceiveEvent);
    connect(&port_, &QSerialPort::errorOccurred, this, &TComPort::NoteError);
}

TComPort::~TComPort() {
    port_.close();
}

void TComPort::SetPortName(const QString& name) {
    if (name == name_) {
        return;
    }
    const bool wasOpen = IsOpen();
    if (wasOpen) {
        Close();
    }
    name_ = name;
    if (wasOpen) {
        Open();
    }
}

void TComPort::Open() {
    if (IsOpen()) {
        return;
    }
    const QString path = PortNames::DevicePathForPortName(name_);
    if (path.isEmpty()) {
        throw TError(WithCode("Unable to open com port", kNoSuchDevice));
    }
    port_.setPortName(path);
    lastSystemError_ = 0;
    if (!port_.open(QIODevice::ReadWrite)) {
        int code = SystemErrorCode();
        if (port_.error() == QSerialPort::DeviceNotFoundError) {
            code = kNoSuchDevice;
        } else if (port_.error() == QSerialPort::PermissionError) {
            // Covers a lock file held by another program: the port is in use.
            code = kAccessDenied;
        }
        port_.clearError();
        throw TError(WithCode("Unable to open com port", code));
    }
    receiveStopped_ = false;
    ApplyLineSettings();
}

void TComPort::ApplyLineSettings() {
    const bool applied = port_.setBaudRate(kBaudRate) && port_.setDataBits(QSerialPort::Data8) &&
                         port_.setParity(QSerialPort::NoParity) &&
                         port_.setStopBits(QSerialPort::OneStop) &&
                         port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!applied) {
        const int code = SystemErrorCode();
        port_.close();
        throw TError(WithCode("SetCommState function failed", code));
    }
    // A pseudo-terminal has no modem lines and refuses these; that is no reason to fail.
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    port_.clearError();
}

void TComPort::Close() {
    if (!IsOpen()) {
        return;
    }
    lastSystemError_ = 0;
    const bool purged = port_.clear();
    const int code = SystemErrorCode();
    // Closed even when the purge failed, so the failure is reported once and not on every
    // later attempt to close.
    port_.close();
    port_.clearError();
    if (!purged) {
        throw TError(WithCode("PurgeComm function failed", code));
    }
}

qint64 TComPort::Write(QByteArrayView bytes) {
    if (!IsOpen()) {
        throw TError(QStringLiteral("Port Not Open"));
    }
    if (bytes.isEmpty()) {
        return 0;
    }
    const QDeadlineTimer deadline(kWriteTimeoutPerByte * bytes.size() + kWriteTimeoutConstant);
    lastSystemError_ = 0;
    if (port_.write(bytes.data(), bytes.size()) != bytes.size()) {
        throw TError(WithCode("WriteFile function failed", SystemErrorCode()));
    }
    while (port_.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (port_.waitForBytesWritten(int(deadline.remainingTime()))) {
            continue;
        }
        if (port_.error() != QSerialPort::TimeoutError) {
            const int code = SystemErrorCode();
            port_.clear(QSerialPort::Output);
            port_.clearError();
            throw TError(WithCode("WriteFile function failed", code));
        }
        port_.clearError();
    }
    WaitForLineIdle(deadline);
    const qint64 unsent = port_.bytesToWrite() + LineOutputQueued();
    if (unsent > 0) {
        // A write that ran out of time ends here: what it did not send never goes out later.
        port_.clear(QSerialPort::Output);
        port_.clearError();
    }
    return bytes.size() - qMin<qint64>(unsent, bytes.size());
}

// The kernel has taken the bytes; wait until the line has sent them too, so that a pause
// after a write is a pause on the line.
void TComPort::WaitForLineIdle(const QDeadlineTimer& deadline) {
    while (LineOutputQueued() > 0 && !deadline.hasExpired()) {
        QThread::msleep(1);
    }
}

qint64 TComPort::LineOutputQueued() const {
#if defined(Q_OS_UNIX) && defined(TIOCOUTQ)
    int queued = 0;
    if (::ioctl(port_.handle(), TIOCOUTQ, &queued) == 0) {
        return queued;
    }
#endif
    return 0;
}

QByteArray TComPort::Read(int count) {
    if (!IsOpen()) {
        throw TError(QStringLiteral("Port Not Open"));
    }
    return port_.read(count);
}

void TComPort::ScheduleReceiveEvent() {
    if (eventQueued_) {
        return;
    }
    eventQueued_ = true;
    QMetaObject::invokeMethod(this, &TComPort::DeliverReceiveEvent, Qt::QueuedConnection);
}

void TComPort::DeliverReceiveEvent() {
    if (delivering_) {
        // Never nested inside a running handler: it runs again once that one has returned.
        eventQueued_ = false;
        deliverAgain_ = true;
        return;
    }
    if (!IsOpen() || receiveStopped_ || !handler_) {
        eventQueued_ = false;
        return;
    }
    PullQueuedInput();
    // Bytes announced from here on are for the next event.
    eventQueued_ = false;
    const qint64 queued = port_.bytesAvailable();
    if (queued == 0) {
        return;
    }
    {
        const QScopedValueRollback guard(delivering_, true);
        try {
            handler_(int(qMin<qint64>(queued, INT_MAX)));
        } catch (...) {
            receiveStopped_ = true;
        }
    }
    if (deliverAgain_) {
        deliverAgain_ = false;
        ScheduleReceiveEvent();
    }
}

// Moves what the driver holds into the port's buffer, so the count covers every byte queued.
void TComPort::PullQueuedInput() {
#if defined(Q_OS_UNIX) && defined(FIONREAD)
    int queued = 0;
    while (::ioctl(port_.handle(), FIONREAD, &queued) == 0 && queued > 0) {
        if (!port_.waitForReadyRead(0)) {
            port_.clearError();
            break;
        }
    }
#endif
}

void TComPort::NoteError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError) {
        return;
    }
    lastSystemError_ = errno;
    if (IsOpen() && (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)) {
        receiveStopped_ = true;
    }
}

int TComPort::SystemErrorCode() const {
    return lastSystemError_ != 0 ? lastSystemError_ : EIO;
}
