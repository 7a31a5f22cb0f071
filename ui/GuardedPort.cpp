#include "ui/GuardedPort.h"

#include "ui/WaitGate.h"

TGuardedPort::TGuardedPort(ISerialPort& port, TWaitGate& gate) : port_(port), gate_(gate) {}

TGuardedPort::~TGuardedPort() {
    port_.SetReceiveHandler({});
}

void TGuardedPort::SetPortName(const QString& name) {
    const bool reopens = port_.IsOpen() && name != port_.PortName();
    port_.SetPortName(name);
    if (reopens) {
        receiveStopped_ = false;
    }
}

void TGuardedPort::Open() {
    const bool opens = !port_.IsOpen();
    port_.Open();
    if (opens) {
        receiveStopped_ = false;
    }
}

// The bytes of a held event are discarded with the rest of the queue.
void TGuardedPort::Close() {
    port_.Close();
    heldCount_ = 0;
}

void TGuardedPort::SetReceiveHandler(TReceiveHandler handler) {
    handler_ = std::move(handler);
    if (!handler_) {
        port_.SetReceiveHandler({});
        return;
    }
    port_.SetReceiveHandler([this](int count) { Receive(count); });
}

// Each count covers every byte queued at that moment, so the last one covers them all.
void TGuardedPort::Receive(int count) {
    if (receiveStopped_) {
        return;
    }
    if (gate_.RunsAtOnce() && !receiveHeld_) {
        handler_(count);
        return;
    }
    heldCount_ = count;
    if (!receiveHeld_) {
        receiveHeld_ = true;
        gate_.Run([this] { DeliverHeld(); });
    }
}

void TGuardedPort::DeliverHeld() {
    receiveHeld_ = false;
    const int count = heldCount_;
    heldCount_ = 0;
    if (count == 0 || receiveStopped_ || !handler_ || !port_.IsOpen()) {
        return;
    }
    try {
        handler_(count);
    } catch (...) {
        receiveStopped_ = true;
    }
}
