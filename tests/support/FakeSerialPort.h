#pragma once

#include <QByteArray>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "link/SerialPort.h"

class TVirtualClock;

// A serial port without a device. It records what the link does with it (in Events(), and
// every write with the virtual time it happened at) and lets the test play the device:
// Inject() queues received bytes, DeliverReceiveEvent() runs the receive handler as the
// event loop would.
class TFakeSerialPort : public ISerialPort {
public:
    struct TWrite {
        QByteArray Bytes;
        std::chrono::milliseconds At;
    };

    explicit TFakeSerialPort(const TVirtualClock* clock = nullptr) : clock_(clock) {}

    QString PortName() const override { return name_; }
    void SetPortName(const QString& name) override;
    bool IsOpen() const override { return open_; }
    void Open() override;
    void Close() override;
    qint64 Write(QByteArrayView bytes) override;
    QByteArray Read(int count) override;
    void SetReceiveHandler(TReceiveHandler handler) override { handler_ = std::move(handler); }

    // The device's side.
    void Inject(QByteArrayView bytes);
    // Runs the handler with every queued byte; false when it did not run (port closed, no
    // handler or nothing queued).
    bool DeliverReceiveEvent();
    void Receive(QByteArrayView bytes) {
        Inject(bytes);
        DeliverReceiveEvent();
    }
    const QByteArray& Queued() const { return queued_; }
    // Called after every write, for a device that answers.
    void SetWriteObserver(std::function<void(QByteArrayView)> observer) {
        writeObserver_ = std::move(observer);
    }

    // Failures: Open raises `message` while it is set; writes raise theirs once
    // `successfulWrites` more writes have gone through.
    void SetOpenFailure(const QString& message) { openFailure_ = message; }
    void SetWriteFailure(const QString& message, int successfulWrites = 0);

    // "open COM1", "close COM1", "write <bytes with non-printables as \xNN>", in order.
    QStringList Events() const;
    const std::vector<TWrite>& Writes() const { return writes_; }
    QByteArray Written() const;
    void ClearRecords();
    // As a new port, closed under its first name, except for the receive handler it was given.
    void Restart();

    static QString Printable(QByteArrayView bytes);

private:
    std::chrono::milliseconds Now() const;

    static inline const QString kFirstName = QStringLiteral("COM1");

    const TVirtualClock* clock_;
    QString name_ = kFirstName;
    bool open_ = false;
    TReceiveHandler handler_;
    QByteArray queued_;
    std::function<void(QByteArrayView)> writeObserver_;
    QString openFailure_;
    QString writeFailure_;
    int writesBeforeFailure_ = 0;
    // An event's text, or the write it was: writes are spelt out only when Events() is asked
    // for, since a whole image is 128 of them.
    struct TEvent {
        QString Text;
        std::optional<std::size_t> Write;
    };
    std::vector<TEvent> events_;
    std::vector<TWrite> writes_;
};
