#include "ui/WaitGate.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

TWaitGate::TWait::TWait(TWaitGate& gate) : gate_(gate) {
    ++gate_.waits_;
}

TWaitGate::TWait::~TWait() {
    if (--gate_.waits_ == 0 && !gate_.held_.empty()) {
        gate_.PostDelivery();
    }
}

// A call that comes while earlier ones still wait for their turn queues behind them.
void TWaitGate::Run(std::function<void()> call) {
    if (!Waiting() && held_.empty()) {
        call();
        return;
    }
    held_.push_back(std::move(call));
    if (!Waiting()) {
        PostDelivery();
    }
}

void TWaitGate::PostDelivery() {
    if (deliveryPosted_) {
        return;
    }
    deliveryPosted_ = true;
    QMetaObject::invokeMethod(this, &TWaitGate::DeliverNext, Qt::QueuedConnection);
}

// Input that came during the wait is handled before the next held call: that call may start a
// wait of its own, and a dialer that reports faster than its readings hold the window would
// keep the user's clicks and keys waiting for as long as it goes on. The dispatcher is woken
// first so that the window system's queue, where the wait left that input, is read in this pass.
void TWaitGate::HandlePendingInput() {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        dispatcher->wakeUp();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The next delivery is posted before the call runs: a call that lets the window handle its
// messages (a write between its blocks) has the calls held after it run there, as they would.
void TWaitGate::DeliverNext() {
    deliveryPosted_ = false;
    if (Waiting() || held_.empty()) {
        return;  // a delivery is posted again when the wait ends
    }
    HandlePendingInput();
    if (Waiting() || held_.empty()) {
        return;  // delivered from inside the input's handling (a modal loop), or posted again
    }
    const std::function<void()> call = std::move(held_.front());
    held_.pop_front();
    if (!held_.empty()) {
        PostDelivery();
    }
    call();
}
