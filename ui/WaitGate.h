#pragma once

#include <QObject>
#include <deque>
#include <functional>

// Keeps the order of the link's sequences while the window goes on painting during a wait:
// what must not run inside a wait (a timer expiry, a receive event) is handed to Run. Outside a
// wait it runs at once; inside one it is held back, and after the wait the held calls run from the
// event loop, one per event, in the order they came. The first call after a wait, and each held
// one, runs only once the user's input queued by then has been handled.
class TWaitGate : public QObject {
    Q_OBJECT
public:
    // A wait, from construction to destruction.
    class TWait {
    public:
        explicit TWait(TWaitGate& gate);
        ~TWait();
        TWait(const TWait&) = delete;
        TWait& operator=(const TWait&) = delete;

    private:
        TWaitGate& gate_;
    };

    bool Waiting() const { return waits_ > 0; }
    // A call handed to Run now would run at once: no wait is under way, nothing is held, and
    // no input that came during the last wait can still be queued.
    bool RunsAtOnce() const { return !Waiting() && held_.empty() && !inputMayWait_; }
    // A call must not raise: it runs from the event loop.
    void Run(std::function<void()> call);

private:
    void PostDelivery();
    void HandlePendingInput();
    void DeliverNext();

    int waits_ = 0;
    bool deliveryPosted_ = false;
    // Set when the event loop ran inside a wait, cleared once the input queued by then has been
    // handled.
    bool inputMayWait_ = false;
    QMetaObject::Connection servedInWait_;
    std::deque<std::function<void()>> held_;
};
