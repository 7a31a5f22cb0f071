#pragma once

#include <unistd.h>

#include <QByteArrayView>
#include <cerrno>
#include <utility>

// A file descriptor of the system, closed when the object goes.
class TFileDescriptor {
public:
    TFileDescriptor() = default;
    explicit TFileDescriptor(int fd) : fd_(fd) {}
    ~TFileDescriptor() { Close(); }
    TFileDescriptor(TFileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    void Close() {
        if (fd_ >= 0) {
            ::close(std::exchange(fd_, -1));
        }
    }

private:
    int fd_ = -1;
};

// Writes every byte of `bytes` to the descriptor `fd`: 0 once they are all written, or the
// system's error code. A write may take a part at a time (a pipe, a terminal, a nearly full
// disk); retrying the rest either finishes or makes the system say why not, and a write that
// takes nothing without a reason counts as EIO.
inline int WriteAll(int fd, QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const auto written = ::write(fd, bytes.data(), size_t(bytes.size()));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        bytes = bytes.sliced(written);
    }
    return 0;
}
