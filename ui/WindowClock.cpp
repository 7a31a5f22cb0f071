#include "ui/WindowClock.h"

#include <QCoreApplication>
#include <algorithm>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Well within a frame, and a light load for the rest of the machine.
constexpr auto kServePeriod = std::chrono::milliseconds(4);

// One pass: what the window system asks for, then the repaints that are pending by its end,
// those it caused included.
void ServeWindow() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

}  // namespace

// The wait ends at its deadline: serving the window never lengthens it by more than one pass.
void TWindowClock::Sleep(std::chrono::milliseconds duration) {
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double, std::milli>(duration) * Scale());
    ServeWindow();
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        std::this_thread::sleep_until(std::min(deadline, now + kServePeriod));
        if (Clock::now() >= deadline) {
            return;
        }
        ServeWindow();
    }
}
