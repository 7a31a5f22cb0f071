#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

// The serial port as the link uses it. Every failure raises TError with the component's
// message (for example "Unable to open com port (Error: 2)" or "Port Not Open").
class ISerialPort {
public:
    using TReceiveHandler = std::function<void(int count)>;

    virtual ~ISerialPort() = default;

    virtual QString PortName() const = 0;
    // The same name changes nothing; another name while open closes and reopens the port.
    virtual void SetPortName(const QString& name) = 0;

    virtual bool IsOpen() const = 0;
    virtual void Open() = 0;   // nothing if already open
    virtual void Close() = 0;  // nothing if closed; queued bytes are discarded

    // Blocks until the bytes have left the port or the write time-out ran out;
    // returns the count written.
    virtual qint64 Write(QByteArrayView bytes) = 0;
    // Up to `count` of the bytes queued now, without waiting.
    virtual QByteArray Read(int count) = 0;

    // Called from the event loop only, never inside a blocking wait or write, with every
    // byte queued at that moment; never with a count of 0. A line that hangs up is announced
    // by one more call, whose Read raises the failure.
    virtual void SetReceiveHandler(TReceiveHandler handler) = 0;
};
