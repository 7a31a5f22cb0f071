#include "ui/WaitGate.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

// A wait that lets the event loop serve the window (the window's clock does, a virtual one does
// not) leaves the user's input queued behind it.
TWaitGate::TWait::TWait(TWaitGate& gate) : gate_(gate) {
    if (gate_.waits_++ > 0) {
        return;
    }
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        gate_.servedInWait_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &gate_,
                                               [&gate] { gate.inputMayWait_ = true; });
    }
}

TWaitGate::TWait::~TWait() {
    if (--gate_.waits_ > 0) {
        return;
    }
    QObject::disconnect(gate_.servedInWait_);
    if (!gate_.held_.empty()) {
        gate_.PostDelivery();
    }
}

// A call that comes while earlier ones still wait for their turn queues behind them.
void TWaitGate::Run(std::function<void()> call) {
    if (RunsAtOnce()) {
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

// Input that came during the wait is handled before the next call of the link: that call may
// start a wait of its own, and a dialer that reports faster than its readings hold the window
// would keep the user's clicks and keys waiting for as long as it goes on. A wait inside that
// input's handlers marks input as possibly waiting again. The dispatcher is woken first so that
// the window system's queue, where the wait left that input, is read in this pass.
void TWaitGate::HandlePendingInput() {
    inputMayWait_ = false;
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
