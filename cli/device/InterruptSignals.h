#pragma once

#include <chrono>
#include <optional>

// SIGINT (Ctrl+C) and SIGTERM, taken for as long as an instance lives: the handler only puts
// the signal's number on a pipe, which is all a signal handler may safely do; the program reads
// it where it can act on it (an event loop watching Descriptor(), a wait through WaitUntil()).
// A signal the program was started ignoring stays ignored. One instance at a time.
class TInterruptSignals {
public:
    TInterruptSignals();   // raises TError when the system gives no pipe
    ~TInterruptSignals();  // the signals' earlier handling again
    TInterruptSignals(const TInterruptSignals&) = delete;
    TInterruptSignals& operator=(const TInterruptSignals&) = delete;

    // Readable while an interrupt waits to be taken.
    int Descriptor() const { return readEnd_; }
    // The signal of the next interrupt not yet taken, without waiting.
    std::optional<int> Take();
    // Take(), waiting for an interrupt until `deadline`; none when it passed without one.
    std::optional<int> WaitUntil(std::chrono::steady_clock::time_point deadline);

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
};
