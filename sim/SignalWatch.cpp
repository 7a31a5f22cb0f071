#include "sim/SignalWatch.h"

#include <pthread.h>

#include <cstdlib>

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

TSignalWatch::TRequest TSignalWatch::NextRequest() {
    std::unique_lock lock(mutex_);
    running_ = true;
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
            std::_Exit(128 + received);
        }
        requested_.notify_one();
    }
}
