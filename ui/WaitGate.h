#pragma once

#include <QObject>
#include <deque>
#include <functional>

// Keeps the order of the link's sequences while the window goes on painting during a wait:
// what must not run inside a wait (a timer expiry, a receive event) is handed to Run. Outside a
// wait it runs at once; inside one it is held back, and after the wait the held calls run from the
// event loop, one per event, in the order they came, each after the user's input that is
// waiting by then.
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
    // A call must not raise: it runs from the event loop.
    void Run(std::function<void()> call);

private:
    void PostDelivery();
    void HandlePendingInput();
    void DeliverNext();

    int waits_ = 0;
    bool deliveryPosted_ = false;
    std::deque<std::function<void()>> held_;
};
