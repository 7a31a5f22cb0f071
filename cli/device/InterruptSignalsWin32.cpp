#include "cli/device/InterruptSignals.h"

#include <QString>
#include <algorithm>
#include <csignal>
#include <deque>
#include <mutex>

#include "model/Error.h"

#include <windows.h>

namespace {

// The console runs its handler on a thread of its own: the interrupts wait here, in the order
// they came, until the program takes them.
std::mutex gLock;
std::deque<int> gWaiting;
// Signalled while an interrupt waits; null while no instance lives.
HANDLE gEvent = nullptr;

// Set once the program has let go of the interrupts, its link ended and its port closed: a
// console that is closing may end the process from then on. Never closed, as the console's
// thread may still wait on it.
HANDLE Released() {
    static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

void Note(int signal) {
    const std::lock_guard lock(gLock);
    if (gEvent == nullptr) {
        return;
    }
    gWaiting.push_back(signal);
    SetEvent(gEvent);
}

BOOL WINAPI NoteConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            Note(SIGINT);
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // The system ends the process as soon as this returns: it waits here while the
            // program ends the link and closes the port (the system ends it after its own grace
            // time if it has not done so by then).
            Note(SIGTERM);
            WaitForSingleObject(Released(), INFINITE);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

// A process started with Ctrl+C ignored (as a program started in the background is) is never
// handed the console's Ctrl+C: it stays ignored.
TInterruptSignals::TInterruptSignals() {
    event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event_ == nullptr) {
        throw TError(qt_error_string(int(GetLastError())));
    }
    {
        const std::lock_guard lock(gLock);
        gWaiting.clear();
        gEvent = event_;
    }
    ResetEvent(Released());
    SetConsoleCtrlHandler(NoteConsoleEvent, TRUE);
}

TInterruptSignals::~TInterruptSignals() {
    SetEvent(Released());
    SetConsoleCtrlHandler(NoteConsoleEvent, FALSE);
    {
        const std::lock_guard lock(gLock);
        gEvent = nullptr;
        gWaiting.clear();
    }
    CloseHandle(event_);
}

std::optional<int> TInterruptSignals::Take() {
    const std::lock_guard lock(gLock);
    if (gWaiting.empty()) {
        return std::nullopt;
    }
    const int signal = gWaiting.front();
    gWaiting.pop_front();
    if (gWaiting.empty()) {
        ResetEvent(event_);
    }
    return signal;
}

// Rounded up: a wait never ends before its deadline.
void TInterruptSignals::WaitAtMost(std::chrono::steady_clock::duration left) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    WaitForSingleObject(event_,
                        DWORD(std::min<decltype(milliseconds)>(milliseconds, INFINITE - 1)));
}

TInterruptNotifier::TInterruptNotifier(const TInterruptSignals& interrupts)
    : notifier_(interrupts.Event()) {
    connect(&notifier_, &QWinEventNotifier::activated, this, &TInterruptNotifier::Activated);
}
