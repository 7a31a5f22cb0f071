#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "cli/device/ConsoleLinkView.h"
#include "cli/device/InterruptSignals.h"
#include "cli/device/InterruptibleClock.h"
#include "link/ComPortBase.h"
#include "model/Error.h"

struct TConfiguration;
class TDeviceLink;
class QEventLoop;

// The device on one port, driven by the window's own link sequences and timings: each
// operation starts the link's read, write or signal watch and runs the event loop until the
// link reports how it ended, after its closing wait. What the session does meanwhile it takes
// from the phases the link reports (the image is due, the blocks go out, the closing wait
// began) and from the image the link hands over. Failures raise TError with the port name
// in front; a port that can never be a serial port (a file, a folder, /dev/null) raises
// TUsageError naming --port.
//
// Interrupts (Ctrl+C, SIGTERM) are taken while the session lives. From the write command to the
// image's last block the first one only warns, and a second one stops the write once the block
// under way and its pause are over: TInterrupted with WriteStopped. Anywhere else an interrupt
// ends the operation at once: TInterrupted. Either way a link the dialer may still hold is ended
// with the disconnect command and the port is closed (which removes its lock file).
class TDeviceSession {
public:
    // Makes the port (ComPortMaker.h), which raises TError when it cannot be made.
    TDeviceSession(const QString& portName, double timeScale);
    ~TDeviceSession();

    // "Leggi": the device's settings, flags and digits replace those of `configuration`;
    // its names stay. Returns the image bytes as they arrived. `keep` runs as soon as the image
    // is decoded, before the closing wait, so that what it saves is kept whatever happens in
    // that wait; an error it raises is raised when the read has ended.
    QByteArray Read(TConfiguration& configuration, const std::function<void()>& keep = {});
    // "Scrivi": sends the image of `configuration`.
    void Write(TConfiguration& configuration);
    // "Leggi" beside the signal bar: prints readings until `count` have arrived (no limit when
    // count is 0). Fails when no reading comes for `quietLimit` (scaled like every wait), when
    // the device sends more than an image's worth of bytes without one, and when the line hangs
    // up.
    void WatchSignal(int count, std::chrono::seconds quietLimit);

    // Whether the last operation got as far as the write command.
    bool WriteCommandSent() const { return writeCommandSent_; }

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
    void OnPhase(TLinkPhase phase);
    void OnImage(const QByteArray& image);
    // From the write command until the image's last block is under way.
    bool InBlocks() const;
    // Whether the interrupt ends the operation at once.
    bool TakeInterrupt(int signal);
    // Between two blocks of a write: raises when an interrupt ends the write here.
    void CheckBetweenBlocks();
    // Raises TInterrupted when an interrupt ended the operation, after ending the link.
    void EndIfInterrupted(TDeviceLink& link);
    // The disconnect command when the dialer may hold a link, then the port closed; says which.
    QString EndLinkAtOnce(TDeviceLink& link);
    int ScaledMilliseconds(double milliseconds) const;
    // The port's failure, with what it means when the line hung up.
    QString PortErrorMessage() const;
    // Names the port and what to check.
    QString NoAnswerMessage() const;
    // Why the port could not be opened, after the port's own message.
    [[noreturn]] void FailToOpen(const QString& message) const;
    // Ends a link the device still holds, then fails with `message`.
    [[noreturn]] void ResetAndFail(TDeviceLink& link, const QString& message);
    void KeepError(const TError& error);
    [[noreturn]] void Fail(const QString& message) const;

    QString portName_;
    TInterruptSignals signals_;
    TInterruptNotifier interruptNotifier_;
    std::unique_ptr<TComPortBase> comPort_;
    TInterruptibleClock clock_;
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
    // A read's keep, until it has run; what it raised.
    std::function<void()> keep_;
    std::optional<TError> keepError_;
    // Where the running operation's link is, and how far the operation got.
    TLinkPhase phase_ = TLinkPhase::Idle;
    bool readCommandSent_ = false;
    bool writeCommandSent_ = false;
    // The transfer progress the link reports: during the blocks, the image's bytes handed to
    // the port.
    int transferProgress_ = 0;
    // The image a read received, as it arrived.
    QByteArray image_;
    int interruptsInBlocks_ = 0;
    // A second interrupt during the blocks; then whether the write did stop between two.
    std::optional<int> stopSignal_;
    bool writeStopped_ = false;
    // An interrupt that ends the operation at once.
    std::optional<int> endSignal_;
};
