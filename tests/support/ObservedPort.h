#pragma once

#include <QByteArrayView>
#include <chrono>
#include <functional>
#include <vector>

#include "link/ForwardingPort.h"

// The program's serial port as a test watches it: everything passes to the port it wraps; it
// records when each write began and ended, counts the bytes read, and runs the test's callback
// after each receive event has been handled, so that a test can look at the state every event
// leaves behind.
class TObservedPort : public TForwardingPort {
public:
    struct TWriteTimes {
        std::chrono::steady_clock::time_point Begin;
        std::chrono::steady_clock::time_point End;
    };

    explicit TObservedPort(ISerialPort& port) : TForwardingPort(port) {}

    std::function<void()> AfterReceiveEvent;

    const std::vector<TWriteTimes>& Writes() const { return writes_; }
    qint64 BytesRead() const { return bytesRead_; }

    qint64 Write(QByteArrayView bytes) override;
    QByteArray Read(int count) override;
    void SetReceiveHandler(TReceiveHandler handler) override;

private:
    std::vector<TWriteTimes> writes_;
    qint64 bytesRead_ = 0;
};
