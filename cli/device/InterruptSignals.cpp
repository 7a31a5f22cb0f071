/*
 * Turns SIGINT and SIGTERM into bytes on a pipe, so that ordinary code can take them one at a
 * time. The constructor opens the pipe and publishes its write end before it installs the handler;
 * the destructor puts the earlier handling back before it closes the pipe. Take() removes one byte
 * per call, WaitAtMost() sleeps on the same read end, and the notifier lets a Qt event loop watch
 * it.
 */
#include "cli/device/InterruptSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QString>
#include <array>
#include <cerrno>
#include <csignal>

#include "model/Error.h"

namespace {

constexpr std::array kSignals{SIGINT, SIGTERM};

// Where the handler writes; -1 while no instance lives.
volatile sig_atomic_t gWriteEnd = -1;
// The handling found at construction, index for index with kSignals, for the destructor to put
// back.
std::array<struct sigaction, kSignals.size()> gEarlier{};

extern "C" void NoteSignal(int signal) {
    // write() may change errno, which the code the signal interrupted may be about to read.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe holds interrupts enough already: one lost here changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(gWriteEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

TInterruptSignals::TInterruptSignals() {
    int ends[2];
    // With O_NONBLOCK, Take() returns at once on an empty pipe and the handler cannot hang on a
    // full one.
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw TError(qt_error_string(errno));
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    gWriteEnd = writeEnd_;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // System calls under way go on: the program decides where an interrupt acts.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &gEarlier[i]);
        if (gEarlier[i].sa_handler != SIG_IGN) {
            ::sigaction(kSignals[i], &action, nullptr);
        }
    }
}

TInterruptSignals::~TInterruptSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &gEarlier[i], nullptr);
    }
    gWriteEnd = -1;
    ::close(readEnd_);
    ::close(writeEnd_);
}

std::optional<int> TInterruptSignals::Take() {
    unsigned char byte = 0;
    ssize_t count = 0;
    do {
        count = ::read(readEnd_, &byte, 1);
    } while (count < 0 && errno == EINTR);
    if (count != 1) {
        return std::nullopt;
    }
    return int(byte);
}

void TInterruptSignals::WaitAtMost(std::chrono::steady_clock::duration left) {
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(left);
    // ppoll takes whole seconds and the remainder apart: 1.5 s becomes 1 and 500000000. A signal
    // may end the wait early; WaitUntil() then tries Take() again and recomputes the time left.
    const timespec timeout{time_t(wait.count() / 1000000000), long(wait.count() % 1000000000)};
    pollfd descriptor{readEnd_, POLLIN, 0};
    ::ppoll(&descriptor, 1, &timeout, nullptr);
}

TInterruptNotifier::TInterruptNotifier(const TInterruptSignals& interrupts)
    : notifier_(interrupts.Descriptor(), QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, &TInterruptNotifier::Activated);
}
