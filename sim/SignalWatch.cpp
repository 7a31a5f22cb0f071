#include "sim/SignalWatch.h"

#include <pthread.h>

#include <cstdlib>

namespace {

// Ends the process by the signal itself, as if the program had never held it back: the same end
// as one that comes before main() has blocked it. The shell shows 128 + its number.
[[noreturn]] void EndBy(int number) {
    std::signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(number);
    std::_Exit(128 + number);
}

}  // namespace

TSignalWatch::TSignalWatch() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    sigaddset(&signals_, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    thread_ = std::thread([this] { Watch(); });
}

TSignalWatch::~TSignalWatch() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Sent to the watching thread alone; with stopping_ set it only wakes it.
    pthread_kill(thread_.native_handle(), SIGUSR1);
    thread_.join();
}

void TSignalWatch::SetRunning() {
    const std::lock_guard lock(mutex_);
    running_ = true;
}

TSignalWatch::TRequest TSignalWatch::NextRequest() {
    std::unique_lock lock(mutex_);
    requested_.wait(lock, [this] { return ending_ || writeRequested_; });
    if (ending_) {
        return TRequest::End;
    }
    writeRequested_ = false;
    return TRequest::WriteFiles;
}

void TSignalWatch::Watch() {
    for (;;) {
        int received = 0;
        if (sigwait(&signals_, &received) != 0) {
            continue;
        }
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        if (received == SIGUSR1) {
            writeRequested_ = true;
        } else if (running_ && !ending_) {
            ending_ = true;
        } else {
            // Starting, or already ending: nothing is left that is worth waiting for.
            EndBy(received);
        }
        requested_.notify_one();
    }
}
