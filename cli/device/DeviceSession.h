#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "cli/device/ConsoleLinkView.h"
#include "cli/device/WatchedPort.h"
#include "link/ComPort.h"
#include "link/SystemClock.h"
#include "model/Error.h"

struct TConfiguration;
class TDeviceLink;
class QEventLoop;

// The device on one port, driven by the window's own link sequences and timings: each
// operation starts the link's read, write or signal watch and runs the event loop until the
// link reports how it ended, after its closing wait. Failures raise TError with the port name
// in front; a port that can never be a serial port (a file, a folder, /dev/null) raises
// TUsageError naming --port.
class TDeviceSession {
public:
    TDeviceSession(const QString& portName, double timeScale);
    ~TDeviceSession();

    // "Leggi": the device's settings, flags and digits replace those of `configuration`;
    // its names stay. Returns the image bytes as they arrived.
    QByteArray Read(TConfiguration& configuration);
    // "Scrivi": sends the image of `configuration`.
    void Write(TConfiguration& configuration);
    // "Leggi" beside the signal bar: prints readings until `count` have arrived (no limit when
    // count is 0). Fails when no reading comes for `quietLimit` (scaled like every wait), when
    // the device sends more than an image's worth of bytes without one, and when the line hangs
    // up.
    void WatchSignal(int count, std::chrono::seconds quietLimit);

private:
    // Why the session itself ended an operation the link had not ended.
    struct TStop {
        QString Message;
        bool EndLink;  // the device may still hold the link: end it before failing
    };

    std::unique_ptr<TDeviceLink> MakeLink(TConfiguration& configuration);
    // Starts the operation, then runs the event loop until it has ended. Raises for every way
    // of ending but Done and Uninitialised, which it returns.
    TLinkOutcome RunUntilEnd(TDeviceLink& link, const std::function<void()>& start);
    // RunUntilEnd for a read or a write, where an image without its marker is a failure too,
    // and so is an end before the transfer's command went out.
    void RunTransfer(TDeviceLink& link, const std::function<void()>& start,
                     const std::function<bool()>& commandSent);
    void Finish(TLinkOutcome outcome);
    void Stop(const TStop& stop);
    int ScaledMilliseconds(double milliseconds) const;
    // The port's failure, with what it means when the line hung up.
    QString PortErrorMessage() const;
    // Names the port and what to check.
    QString NoAnswerMessage() const;
    // Why the port could not be opened, after the port's own message.
    [[noreturn]] void FailToOpen(const QString& message) const;
    // Ends a link the device still holds, then fails with `message`.
    [[noreturn]] void ResetAndFail(TDeviceLink& link, const QString& message) const;
    void KeepError(const TError& error);
    [[noreturn]] void Fail(const QString& message) const;

    QString portName_;
    TComPort comPort_;
    TWatchedPort port_;
    TSystemClock clock_;
    TConsoleLinkView view_;
    // A read has no time limit of its own; a terminal program must not wait forever for an
    // image that stopped arriving.
    QTimer stallTimer_;
    QEventLoop* loop_ = nullptr;
    double timeScale_;
    // How the running operation ended; none while it runs.
    std::optional<TLinkOutcome> outcome_;
    std::optional<TStop> stop_;
    std::optional<TError> error_;
};
