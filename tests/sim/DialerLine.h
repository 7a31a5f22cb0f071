#pragma once

// The programmer's end of the simulated dialer's line, and what goes over it.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtTest>
#include <chrono>

#include "sim/DeviceImages.h"

using Clock = std::chrono::steady_clock;

// The program's end of the line, without the serial port component.
class TLine {
public:
    explicit TLine(const QString& path)
        : descriptor_(::open(qPrintable(path), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~TLine() { ::close(descriptor_); }

    bool IsOpen() const { return descriptor_ >= 0; }
    void Send(QByteArrayView bytes) const {
        while (!bytes.isEmpty()) {
            const ssize_t n = ::write(descriptor_, bytes.data(), size_t(bytes.size()));
            if (n > 0) {
                bytes = bytes.sliced(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                QFAIL("the line refused the bytes");
            } else {
                pollfd descriptor{descriptor_, POLLOUT, 0};
                ::poll(&descriptor, 1, 5);
            }
        }
    }
    // Everything that arrives within `wait`, or until `count` bytes have.
    QByteArray Receive(std::chrono::milliseconds wait, qsizetype count = -1) const {
        QByteArray received;
        const auto end = Clock::now() + wait;
        while (Clock::now() < end && (count < 0 || received.size() < count)) {
            pollfd descriptor{descriptor_, POLLIN, 0};
            if (::poll(&descriptor, 1, 5) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(descriptor_, buffer, sizeof buffer);
                if (n > 0) {
                    received.append(buffer, n);
                }
            }
        }
        return received;
    }

private:
    int descriptor_;
};

const QByteArray kReadCommand("\r\0AT&R\n\r\0", 9);
const QByteArray kWriteCommand("AT&S\n\r\0", 7);

// A configured image with one byte changed, as a write would bring it.
inline QByteArray WrittenImage() {
    QByteArray image = DeviceImages::Configured();
    image[100] = 'W';
    return image;
}
