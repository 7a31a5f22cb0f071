/*
 * Runs the posting loop on its own thread, with one atomic flag shared between it and Start and
 * Stop.
 */
#include "bench/PacedPoster.h"

#include <QCoreApplication>

const QEvent::Type TPacedPoster::EventType = QEvent::Type(QEvent::registerEventType());

TPacedPoster::TEvent::TEvent(Clock::time_point posted) : QEvent(EventType), Posted(posted) {}

TPacedPoster::TPacedPoster(QObject& target, std::chrono::microseconds period)
    : target_(target), period_(period) {}

TPacedPoster::~TPacedPoster() {
    Stop();
}

void TPacedPoster::Start() {
    // Assigning to a std::thread that is still running would end the program, so a second Start
    // does nothing.
    if (posting_.exchange(true)) {
        return;
    }
    poster_ = std::thread([this] { Post(); });
}

void TPacedPoster::Stop() {
    posting_ = false;
    if (poster_.joinable()) {
        // May wait up to about one period, until the sleeping thread wakes and sees the flag.
        poster_.join();
    }
}

// Paced by absolute times, so a late wake-up does not slow the rate down.
void TPacedPoster::Post() {
    auto next = Clock::now();
    while (posting_) {
        QCoreApplication::postEvent(&target_, new TEvent(Clock::now()));
        next += period_;
        std::this_thread::sleep_until(next);
    }
}
