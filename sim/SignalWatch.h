#pragma once

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

// SIGINT, SIGTERM and SIGUSR1 for a program that answers them at any moment, even while it
// starts or writes a file. Made first in main(): the signals are blocked in the calling thread,
// and so in every thread started after it, and taken by a thread of the watch's own.
//
// SIGUSR1 asks for the files to be written. The first SIGINT or SIGTERM once the program runs
// asks it to end; one that comes while it starts, or after it was asked to end, ends the process
// at once by the signal itself (the shell shows 128 + its number).
class TSignalWatch {
public:
    enum class TRequest { WriteFiles, End };

    TSignalWatch();
    ~TSignalWatch();
    TSignalWatch(const TSignalWatch&) = delete;
    TSignalWatch& operator=(const TSignalWatch&) = delete;

    // The program has started: from now on the first SIGINT or SIGTERM is a request to end.
    void SetRunning();
    // Waits for the next request.
    TRequest NextRequest();

private:
    void Watch();

    sigset_t signals_{};
    std::mutex mutex_;
    std::condition_variable requested_;
    bool running_ = false;
    bool ending_ = false;
    bool writeRequested_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
