/*
 * Collects posting times as events arrive and turns them into samples at the next paint, all on
 * the window's thread.
 */
#include "bench/PaintProbe.h"

#include <QPainter>

TPaintProbe::TPaintProbe(QWidget& parent, std::chrono::microseconds period)
    : QWidget(&parent), poster_(*this, period) {
    setGeometry(0, 0, 2, 2);
    show();
}

std::vector<TPaintProbe::TSample> TPaintProbe::TakeSamples() {
    return std::exchange(samples_, {});
}

bool TPaintProbe::event(QEvent* event) {
    if (event->type() != TPacedPoster::EventType) {
        return QWidget::event(event);
    }
    pending_.push_back(static_cast<TPacedPoster::TEvent*>(event)->Posted);
    // Only asks for a paint, and Qt merges such requests: three events handled before one paint
    // become three samples with the same Painted time.
    update();
    return true;
}

void TPaintProbe::paintEvent(QPaintEvent*) {
    const Clock::time_point painted = Clock::now();
    for (const Clock::time_point posted : pending_) {
        samples_.push_back({posted, painted});
    }
    pending_.clear();
    QPainter(this).fillRect(rect(), palette().window());
}
