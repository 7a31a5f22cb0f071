#pragma once

#include <QObject>
#include <chrono>
#include <optional>

#ifdef Q_OS_WIN
#include <QWinEventNotifier>
#else
#include <QSocketNotifier>
#endif

// SIGINT (Ctrl+C) and SIGTERM, taken for as long as an instance lives: the handler only puts
// the signal's number on a pipe, which is all a signal handler may safely do; the program reads
// it where it can act on it (an event loop watching it through a TInterruptNotifier, a wait
// through WaitUntil()). A signal the program was started ignoring stays ignored. One instance
// at a time.
// On Windows the console's Ctrl+C and Ctrl+Break are taken as SIGINT, its closing (and the
// user's logging off, the system's shutting down) as SIGTERM; an event stands for the pipe.
class TInterruptSignals {
public:
    TInterruptSignals();   // raises TError when the system gives no pipe
    ~TInterruptSignals();  // the signals' earlier handling again
    TInterruptSignals(const TInterruptSignals&) = delete;
    TInterruptSignals& operator=(const TInterruptSignals&) = delete;

#ifdef Q_OS_WIN
    // Signalled while an interrupt waits to be taken.
    Qt::HANDLE Event() const {
        return event_;
    }
#else
    // Readable while an interrupt waits to be taken.
    int Descriptor() const {
        return readEnd_;
    }
#endif
    // The signal of the next interrupt not yet taken, without waiting.
    std::optional<int> Take();
    // Take(), waiting for an interrupt until `deadline`; none when it passed without one.
    std::optional<int> WaitUntil(std::chrono::steady_clock::time_point deadline);

private:
    // Waits until an interrupt may have come, for `left` at most.
    void WaitAtMost(std::chrono::steady_clock::duration left);

#ifdef Q_OS_WIN
    Qt::HANDLE event_ = nullptr;
#else
    int readEnd_ = -1;
    int writeEnd_ = -1;
#endif
};

inline std::optional<int> TInterruptSignals::WaitUntil(
    std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (const std::optional<int> signal = Take()) {
            return signal;
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            return std::nullopt;
        }
        WaitAtMost(left);
    }
}

// Tells the event loop that an interrupt waits to be taken: Activated comes until Take() has
// taken them all.
class TInterruptNotifier : public QObject {
    Q_OBJECT
public:
    explicit TInterruptNotifier(const TInterruptSignals& interrupts);

signals:
    void Activated();

private:
#ifdef Q_OS_WIN
    QWinEventNotifier notifier_;
#else
    QSocketNotifier notifier_;
#endif
};
