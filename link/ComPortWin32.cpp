#include "link/ComPortWin32.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QWinEventNotifier>
#include <algorithm>
#include <chrono>
#include <climits>

#include "link/PortNames.h"
#include "link/SerialDeviceWin32.h"
#include "model/Error.h"
#include "texts/English.h"

using namespace std::chrono_literals;

namespace {

constexpr DWORD kQueueSize = 32768;
constexpr DWORD kWriteTimeoutPerByte = 100;    // ms
constexpr DWORD kWriteTimeoutConstant = 1000;  // ms
// How long the pending one-byte read waits on a quiet line before it completes empty and is
// issued again.
constexpr DWORD kWatchPatience = 60000;  // ms
// The bytes the driver says it holds are there already: reading them takes no time at all.
constexpr auto kQueuedReadLimit = 1000ms;

DWORD Milliseconds(const QDeadlineTimer& deadline) {
    if (deadline.isForever()) {
        return INFINITE;
    }
    return DWORD(std::clamp<qint64>(deadline.remainingTime(), 0, INFINITE - 1));
}

}  // namespace

// The open device: its handle, the pending one-byte read that tells of arrivals (with the event
// the event loop watches), and the transfers that block until done.
class TComPort::TLine {
public:
    enum class TWatch { Pending, Done, Failed };

    // Takes the handle over; raises when the system gives no events for it.
    explicit TLine(HANDLE handle) : handle_(handle) {
        watch_.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        transfer_.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (watch_.hEvent == nullptr || transfer_.hEvent == nullptr) {
            const DWORD code = GetLastError();
            CloseHandles();
            throw TError(TComPort::WithCode(English::UnableToOpenComPort(), code));
        }
        notifier_.setHandle(watch_.hEvent);
    }

    ~TLine() {
        notifier_.setEnabled(false);
        QByteArray late;
        CancelWatch(late);
        CloseHandles();
    }

    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    HANDLE Handle() const { return handle_; }
    QWinEventNotifier& Notifier() { return notifier_; }

    // Issues the one-byte read; false, with the system's code, when the line refuses it.
    bool StartWatch(DWORD& error) {
        const HANDLE event = watch_.hEvent;
        watch_ = OVERLAPPED{};
        watch_.hEvent = event;
        if (ReadFile(handle_, &watchByte_, 1, nullptr, &watch_) ||
            GetLastError() == ERROR_IO_PENDING) {
            watching_ = true;
            notifier_.setEnabled(true);
            return true;
        }
        error = GetLastError();
        return false;
    }

    // How the one-byte read stands; a byte it brought is appended to `into`. One that waited its
    // time on a quiet line is done with no byte.
    TWatch WatchResult(QByteArray& into, DWORD& error) {
        if (!watching_) {
            return TWatch::Done;
        }
        DWORD count = 0;
        if (!GetOverlappedResult(handle_, &watch_, &count, FALSE)) {
            error = GetLastError();
            if (error == ERROR_IO_INCOMPLETE) {
                return TWatch::Pending;
            }
            watching_ = false;
            StopWatching();
            return TWatch::Failed;
        }
        watching_ = false;
        if (count == 1) {
            into.append(watchByte_);
        }
        return TWatch::Done;
    }

    // Ends the one-byte read and waits until the system has let go of it; a byte that came in
    // the meantime is appended to `into`.
    void CancelWatch(QByteArray& into) {
        StopWatching();
        if (!watching_) {
            return;
        }
        watching_ = false;
        CancelIoEx(handle_, &watch_);
        DWORD count = 0;
        if (GetOverlappedResult(handle_, &watch_, &count, TRUE) && count == 1) {
            into.append(watchByte_);
        }
    }

    // Appends what the driver holds now to `into`; false, with the failing step and the
    // system's code, when the line fails.
    bool ReadQueued(QByteArray& into, QString& step, DWORD& error) {
        COMSTAT status{};
        DWORD lineErrors = 0;
        if (!ClearCommError(handle_, &lineErrors, &status)) {
            step = English::ClearCommErrorFailed();
            error = GetLastError();
            return false;
        }
        if (status.cbInQue == 0) {
            return true;
        }
        const qsizetype at = into.size();
        into.resize(at + qsizetype(status.cbInQue));
        DWORD count = 0;
        const bool read = Transfer(false, into.data() + at, status.cbInQue,
                                   QDeadlineTimer(kQueuedReadLimit), count, error);
        into.resize(at + qsizetype(count));
        if (!read) {
            step = English::ReadFileFailed();
        }
        return read;
    }

    // A read or a write that blocks until it is done or the deadline has passed; one that ran
    // out of time is cancelled and counts what went through, with no failure.
    bool Transfer(bool write, char* data, DWORD size, const QDeadlineTimer& deadline, DWORD& count,
                  DWORD& error) {
        const HANDLE event = transfer_.hEvent;
        transfer_ = OVERLAPPED{};
        transfer_.hEvent = event;
        count = 0;
        const BOOL started = write ? WriteFile(handle_, data, size, nullptr, &transfer_)
                                   : ReadFile(handle_, data, size, nullptr, &transfer_);
        if (!started && GetLastError() != ERROR_IO_PENDING) {
            error = GetLastError();
            return false;
        }
        const bool ranOut = WaitForSingleObject(event, Milliseconds(deadline)) == WAIT_TIMEOUT;
        if (ranOut) {
            CancelIoEx(handle_, &transfer_);
        }
        if (GetOverlappedResult(handle_, &transfer_, &count, TRUE)) {
            return true;
        }
        error = GetLastError();
        return ranOut && error == ERROR_OPERATION_ABORTED;
    }

    // Waits, until the deadline at most, for the driver to send what it was given; whatever it
    // still holds then is dropped and never goes out later. Returns the count dropped.
    qint64 Drain(const QDeadlineTimer& deadline) {
        DWORD queued = OutputQueued();
        while (queued > 0 && !deadline.hasExpired()) {
            QThread::msleep(1);
            queued = OutputQueued();
        }
        if (queued == 0) {
            // Once the driver's queue is empty, the flush waits for the chip as well.
            FlushFileBuffers(handle_);
        } else {
            PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR);
        }
        return queued;
    }

    // True when the device has gone: it no longer answers for its own state.
    bool Gone() const {
        COMSTAT status{};
        DWORD lineErrors = 0;
        return !ClearCommError(handle_, &lineErrors, &status);
    }

private:
    DWORD OutputQueued() const {
        COMSTAT status{};
        DWORD lineErrors = 0;
        return ClearCommError(handle_, &lineErrors, &status) ? status.cbOutQue : 0;
    }

    // A read that ended stays signalled: the event loop must not see it again and again.
    void StopWatching() {
        notifier_.setEnabled(false);
        if (!watching_) {
            ResetEvent(watch_.hEvent);
        }
    }

    void CloseHandles() {
        for (HANDLE event : {watch_.hEvent, transfer_.hEvent}) {
            if (event != nullptr) {
                CloseHandle(event);
            }
        }
        CloseHandle(handle_);
    }

    HANDLE handle_;
    OVERLAPPED watch_{};
    OVERLAPPED transfer_{};
    char watchByte_ = 0;
    bool watching_ = false;
    QWinEventNotifier notifier_;
};

TComPort::TComPort(QObject* parent) : TComPortBase(parent) {}

TComPort::~TComPort() = default;

void TComPort::Open() {
    if (IsOpen()) {
        return;
    }
    const HANDLE handle = SerialDevice::Open(PortNames::DevicePathForPortName(PortName()));
    if (handle == INVALID_HANDLE_VALUE) {
        throw TError(WithCode(English::UnableToOpenComPort(), GetLastError()));
    }
    line_ = std::make_unique<TLine>(handle);
    received_.clear();
    ResumeReceiveEvents();
    hangUp_.clear();
    ApplyLineSettings();
    connect(&line_->Notifier(), &QWinEventNotifier::activated, this, &TComPort::CollectInput);
    WatchInput();
}

void TComPort::ApplyLineSettings() {
    const HANDLE handle = line_->Handle();
    if (!SetupComm(handle, kQueueSize, kQueueSize)) {
        FailOpening(English::SetupCommFailed());
    }
    DCB settings{};
    settings.DCBlength = sizeof settings;
    if (!GetCommState(handle, &settings)) {
        FailOpening(English::SetCommStateFailed());
    }
    settings.BaudRate = CBR_9600;
    settings.ByteSize = 8;
    settings.Parity = NOPARITY;
    settings.StopBits = ONESTOPBIT;
    settings.fBinary = TRUE;
    settings.fParity = FALSE;
    // No flow control either way, and the modem lines held off: the dialer uses none. Set
    // here rather than by the modem-line calls, which a pseudo-terminal under Wine refuses.
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    settings.fDsrSensitivity = FALSE;
    settings.fDtrControl = DTR_CONTROL_DISABLE;
    settings.fRtsControl = RTS_CONTROL_DISABLE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    settings.fTXContinueOnXoff = TRUE;
    // Every byte is kept as it came, NUL bytes too; a line error aborts nothing.
    settings.fErrorChar = FALSE;
    settings.fNull = FALSE;
    settings.fAbortOnError = FALSE;
    if (!SetCommState(handle, &settings)) {
        FailOpening(English::SetCommStateFailed());
    }
    // A read returns as soon as one byte is there (the pending read waits for that one); a
    // write gets 100 ms a byte plus 1000 ms, then completes short.
    COMMTIMEOUTS timeouts{MAXDWORD, MAXDWORD, kWatchPatience, kWriteTimeoutPerByte,
                          kWriteTimeoutConstant};
    if (!SetCommTimeouts(handle, &timeouts)) {
        FailOpening(English::SetCommTimeoutsFailed());
    }
}

void TComPort::FailOpening(const QString& message) {
    const DWORD code = GetLastError();
    line_.reset();
    throw TError(WithCode(message, code));
}

void TComPort::Close() {
    if (!IsOpen()) {
        return;
    }
    // Only received bytes: every write has left the line already. A line that hung up refuses
    // the purge and can bring nothing more; its close is no failure.
    const bool purged = HungUp() || PurgeComm(line_->Handle(), PURGE_RXABORT | PURGE_RXCLEAR);
    const DWORD code = GetLastError();
    // Closed even when the purge failed, so the failure is reported once and not on every
    // later attempt to close.
    line_.reset();
    received_.clear();
    if (!purged) {
        throw TError(WithCode(English::PurgeCommFailed(), code));
    }
}

// The write returns once the driver has sent the bytes, so a pause after a write is a pause on
// the line. No event loop runs meanwhile: no receive event can come inside it.
qint64 TComPort::Write(QByteArrayView bytes) {
    if (!IsOpen()) {
        throw TError(English::PortNotOpen());
    }
    const DWORD size = DWORD(std::min<qsizetype>(bytes.size(), INT_MAX));
    const QDeadlineTimer deadline(std::chrono::milliseconds(qint64(kWriteTimeoutPerByte) * size +
                                                            qint64(kWriteTimeoutConstant)));
    DWORD written = 0;
    DWORD error = 0;
    if (!line_->Transfer(true, const_cast<char*>(bytes.data()), size, deadline, written, error)) {
        // Known at once, whether or not the event loop has seen the hang-up yet. The pending
        // read, when it has failed already, tells the code as the input saw it.
        if (line_->Gone()) {
            DWORD readError = 0;
            const bool readFailed =
                line_->WatchResult(received_, readError) == TLine::TWatch::Failed;
            NoteHangUp(WithCode(English::ReadFileFailed(), readFailed ? readError : error));
        }
        throw TError(WithCode(English::WriteFileFailed(), error));
    }
    // A write that ran out of time ends here: what it did not send never goes out later.
    const qint64 dropped = line_->Drain(deadline);
    return qMax<qint64>(0, qint64(written) - dropped);
}

QByteArray TComPort::Read(int count) {
    if (!IsOpen()) {
        throw TError(English::PortNotOpen());
    }
    if (HungUp() && received_.isEmpty()) {
        throw TError(hangUp_);
    }
    const QByteArray bytes = received_.left(count);
    received_.remove(0, bytes.size());
    return bytes;
}

void TComPort::WatchInput() {
    DWORD error = 0;
    if (!line_->StartWatch(error)) {
        NoteHangUp(WithCode(English::ReadFileFailed(), error));
    }
}

// The pending read completed: its byte and whatever else the driver holds are taken now, and a
// receive event is queued for them.
void TComPort::CollectInput() {
    if (!IsOpen() || HungUp()) {
        return;
    }
    DWORD error = 0;
    switch (line_->WatchResult(received_, error)) {
        case TLine::TWatch::Pending:
            return;
        case TLine::TWatch::Failed:
            // An unplugged adapter, a device that closed its end: the line is gone.
            NoteHangUp(WithCode(English::ReadFileFailed(), error));
            return;
        case TLine::TWatch::Done:
            break;
    }
    QString step;
    if (!line_->ReadQueued(received_, step, error)) {
        NoteHangUp(WithCode(step, error));
        return;
    }
    WatchInput();
    if (!received_.isEmpty()) {
        ScheduleReceiveEvent();
    }
}

void TComPort::NoteHangUp(const QString& failure) {
    if (HungUp()) {
        return;
    }
    hangUp_ = failure;
    // A byte that came before the hang-up is kept for the handler.
    line_->CancelWatch(received_);
    ScheduleReceiveEvent();
}
