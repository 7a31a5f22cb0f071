#include <QFile>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>

#include "link/SerialLine.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace SerialLine {

namespace {

// True once the line takes more bytes; false when the deadline passed first.
bool WaitUntilWritable(int descriptor, const QDeadlineTimer& deadline) {
    pollfd watched{descriptor, POLLOUT, 0};
    while (!deadline.hasExpired()) {
        const int ready = ::poll(&watched, 1, int(qMax<qint64>(1, deadline.remainingTime())));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return true;  // the next write reports the failure
        }
    }
    return false;
}

// The bytes the system still holds for the line. The count leaves out the few bytes already
// in the chip's transmit buffer.
qint64 OutputQueued(int descriptor) {
    int queued = 0;
    return ::ioctl(descriptor, TIOCOUTQ, &queued) == 0 ? queued : 0;
}

}  // namespace

TWriteResult Write(QSerialPort& port, QByteArrayView bytes, const QDeadlineTimer& deadline) {
    const int descriptor = port.handle();
    TWriteResult result;
    while (result.HandedOver < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + result.HandedOver,
                                        size_t(bytes.size() - result.HandedOver));
        if (written >= 0) {
            result.HandedOver += written;
        } else if (errno == EINTR) {
            continue;
        } else if (errno != EAGAIN) {
            result.ErrorCode = errno;
            break;
        } else if (!WaitUntilWritable(descriptor, deadline)) {
            break;
        }
    }
    return result;
}

// Once the system's queue is empty, the drain waits for the chip's transmit buffer as well.
qint64 Drain(QSerialPort& port, const QDeadlineTimer& deadline) {
    const int descriptor = port.handle();
    while (OutputQueued(descriptor) > 0 && !deadline.hasExpired()) {
        QThread::msleep(1);
    }
    const qint64 stillQueued = OutputQueued(descriptor);
    if (stillQueued == 0) {
        ::tcdrain(descriptor);
    } else {
        ::tcflush(descriptor, TCOFLUSH);
    }
    return stillQueued;
}

// QSerialPort watches its descriptor through socket notifiers among its children.
void StopWatchingInput(QSerialPort& port) {
    for (QSocketNotifier* notifier : port.findChildren<QSocketNotifier*>()) {
        if (notifier->type() == QSocketNotifier::Read) {
            notifier->setEnabled(false);
        }
    }
}

bool HungUp(QSerialPort& port) {
    pollfd watched{port.handle(), 0, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & POLLHUP) != 0;
}

int LastErrorCode() {
    return errno;
}

int IoErrorCode() {
    return EIO;
}

int PathErrorCode(const QString& path) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) == 0) {
        return 0;
    }
    // A folder on the way that cannot be searched says nothing about the device.
    return errno == EACCES ? 0 : errno;
}

}  // namespace SerialLine
