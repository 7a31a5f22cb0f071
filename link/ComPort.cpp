#include "link/ComPort.h"

#include <QDeadlineTimer>
#include <chrono>

#include "link/LinkProtocol.h"
#include "link/PortNames.h"
#include "link/SerialLine.h"
#include "model/Error.h"
#include "texts/English.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kWriteTimeoutPerByte = 100ms;
constexpr auto kWriteTimeoutConstant = 1000ms;
constexpr int kNoSuchDevice = 2;
constexpr int kAccessDenied = 5;

}  // namespace

TComPort::TComPort(QObject* parent) : TComPortBase(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &TComPort::ScheduleReceiveEvent);
    connect(&port_, &QSerialPort::errorOccurred, this, &TComPort::NoteError);
}

TComPort::~TComPort() {
    port_.close();
}

void TComPort::Open() {
    if (IsOpen()) {
        return;
    }
    const QString path = PortNames::DevicePathForPortName(PortName());
    // The console is no port for the dialer: opening it would take the kernel's line.
    if (path.isEmpty() || PortNames::IsConsole(path)) {
        throw TError(WithCode(English::UnableToOpenComPort(), kNoSuchDevice));
    }
    port_.setPortName(path);
    lastSystemError_ = 0;
    if (!port_.open(QIODevice::ReadWrite)) {
        int code = SystemErrorCode();
        if (port_.error() == QSerialPort::DeviceNotFoundError) {
            code = kNoSuchDevice;
        } else if (port_.error() == QSerialPort::PermissionError) {
            // Covers a lock file held by another program: the port is in use. A lock file
            // that cannot be made for a name that is no device (one too long for a path) is
            // said as what it is.
            code = SerialLine::PathErrorCode(path);
            if (code == 0) {
                code = kAccessDenied;
            }
        }
        port_.clearError();
        throw TError(WithCode(English::UnableToOpenComPort(), code));
    }
    ResumeReceiveEvents();
    hungUpCode_ = 0;
    ApplyLineSettings();
}

void TComPort::ApplyLineSettings() {
    const bool applied =
        port_.setBaudRate(LinkProtocol::BaudRate) && port_.setDataBits(QSerialPort::Data8) &&
        port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop) &&
        port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!applied) {
        const int code = SystemErrorCode();
        port_.close();
        throw TError(WithCode(English::SetCommStateFailed(), code));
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
    // Only received bytes: every write has left the line already, and on a pseudo-terminal
    // an output purge would drop what the other side has not read yet. A line that hung up
    // refuses the purge and can bring nothing more; its close is no failure.
    const bool purged = HungUp() || port_.clear(QSerialPort::Input);
    const int code = SystemErrorCode();
    // Closed even when the purge failed, so the failure is reported once and not on every
    // later attempt to close.
    port_.close();
    port_.clearError();
    if (!purged) {
        throw TError(WithCode(English::PurgeCommFailed(), code));
    }
}

// Written straight to the line: the port's own buffered write would read (and announce
// received bytes) while it waits, and would not tell which system call failed. The write
// returns once the line has sent the bytes, so a pause after a write is a pause on the line.
qint64 TComPort::Write(QByteArrayView bytes) {
    if (!IsOpen()) {
        throw TError(English::PortNotOpen());
    }
    const QDeadlineTimer deadline(kWriteTimeoutPerByte * bytes.size() + kWriteTimeoutConstant);
    const SerialLine::TWriteResult result = SerialLine::Write(port_, bytes, deadline);
    if (result.ErrorCode != 0) {
        // Known at once, whether or not the event loop has seen the hang-up yet.
        if (SerialLine::HungUp(port_)) {
            NoteHangUp();
        }
        throw TError(WithCode(English::WriteFileFailed(), result.ErrorCode));
    }
    // A write that ran out of time ends here: what it did not send never goes out later.
    const qint64 dropped = SerialLine::Drain(port_, deadline);
    return qMax<qint64>(0, result.HandedOver - dropped);
}

QByteArray TComPort::Read(int count) {
    if (!IsOpen()) {
        throw TError(English::PortNotOpen());
    }
    if (HungUp() && port_.bytesAvailable() == 0) {
        throw TError(WithCode(English::ReadFileFailed(), hungUpCode_));
    }
    return port_.read(count);
}

void TComPort::NoteError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError) {
        return;
    }
    lastSystemError_ = SerialLine::LastErrorCode();
    // A line that hung up (an unplugged adapter, a closed pseudo-terminal) stays readable with
    // nothing to read: left watched, it would wake the event loop without pause until the port
    // is closed. The receive handler hears of it once, through its read.
    if (IsOpen() && (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)) {
        NoteHangUp();
    }
}

void TComPort::NoteHangUp() {
    if (HungUp()) {
        return;
    }
    // The system's last code by now belongs to whatever call came after the failed read.
    hungUpCode_ = SerialLine::IoErrorCode();
    SerialLine::StopWatchingInput(port_);
    ScheduleReceiveEvent();
}

int TComPort::SystemErrorCode() const {
    return lastSystemError_ != 0 ? lastSystemError_ : SerialLine::IoErrorCode();
}
