/*
 * Runs a read, a write or a signal watch on a serial device as a blocking call over an
 * event-driven link. An operation makes a link, starts it and waits in a nested event loop until
 * the view reports an end, a timer gives up or an interrupt arrives. Callbacks mostly record what
 * happened in members, and RunUntilEnd turns the record into a return or an exception once the
 * loop is left. An interrupt is taken before a stop, and a stop before an outcome. While a write
 * sends its blocks the first interrupt only warns.
 */
#include "cli/device/DeviceSession.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

#include "cli/Command.h"
#include "cli/device/ComPortMaker.h"
#include "link/DeviceLink.h"
#include "link/PortCheck.h"
#include "link/PortNames.h"
#include "model/Configuration.h"
#include "texts/English.h"
#include "texts/Italian.h"

namespace {

const QString kSeePorts = QStringLiteral(" - 'dorvanex-cli ports' tells why");
// Silence during a read after which the device counts as gone; the image itself takes 34 s.
constexpr double kStallMilliseconds = 30000;
// What the link takes for a whole image, in whatever state it is.
const QString kImageWorth = QStringLiteral("an image's worth of bytes");
const QString kStalled = QStringLiteral("the device stopped sending its image");
const QString kHungUp = QStringLiteral(
    " - the line hung up (the device was unplugged, switched off or its cable pulled)");
// What the first interrupt during a write's blocks says.
const QString kWriteUnderWay = QStringLiteral(
    "scrittura in corso: interrompere lascia il combinatore programmato a metà; "
    "premere di nuovo Ctrl+C per interrompere");
// Raised through the link to end its operation where an interrupt came; never shown.
const QString kInterrupted = QStringLiteral("interrupted");

// Every failure of the session names the port in front.
TError PortFailure(const QString& portName, const QString& message) {
    return TError(QStringLiteral("%1: %2").arg(portName, message));
}

// Called from the constructor's initialiser list, so that an error in making the port also carries
// the port's name.
std::unique_ptr<TComPortBase> MadePort(const QString& portName) {
    try {
        return ComPortMaker::Make();
    } catch (const TError& error) {
        throw PortFailure(portName, error.Message());
    }
}

}  // namespace

TDeviceSession::TDeviceSession(const QString& portName, double timeScale)
    : portName_(portName),
      interruptNotifier_(signals_),
      comPort_(MadePort(portName)),
      clock_(timeScale, signals_,
             [this](int signal) {
                 // Raising is the way out of a wait deep inside the link: the error unwinds to
                 // RunUntilEnd, which finds the recorded signal and reports an interrupt. When
                 // TakeInterrupt returns false, the wait goes on.
                 if (TakeInterrupt(signal)) {
                     throw TError(kInterrupted);
                 }
             }),
      timeScale_(timeScale) {
    // While the event loop runs (the link wait, an image arriving, the signal watch).
    QObject::connect(&interruptNotifier_, &TInterruptNotifier::Activated, &view_, [this] {
        // One activation may stand for several signals, so they are taken until none is left.
        while (const std::optional<int> signal = signals_.Take()) {
            if (TakeInterrupt(*signal) && loop_ != nullptr) {
                loop_->quit();
            }
        }
    });
    view_.SetBetweenBlocks([this] { CheckBetweenBlocks(); });
    QObject::connect(&view_, &TConsoleLinkView::PhaseReached, &view_,
                     [this](TLinkPhase phase) { OnPhase(phase); });
    QObject::connect(&view_, &TConsoleLinkView::ImageArrived, &view_,
                     [this](const QByteArray& image) { OnImage(image); });
    QObject::connect(&view_, &TConsoleLinkView::Ended, &view_,
                     [this](TLinkOutcome outcome) { Finish(outcome); });
    QObject::connect(&view_, &TConsoleLinkView::Failed, &view_,
                     [this](const TError& error) { KeepError(error); });
    stallTimer_.setSingleShot(true);
    stallTimer_.setInterval(ScaledMilliseconds(kStallMilliseconds));
    // The true asks for the link to be reset before the failure is raised, since the device may
    // still be in the middle of a read.
    QObject::connect(&stallTimer_, &QTimer::timeout, &view_, [this] { Stop({kStalled, true}); });
    QObject::connect(&view_, &TConsoleLinkView::TransferProgressChanged, &view_,
                     [this](int position) {
                         transferProgress_ = position;
                         // Only a read starts this timer, so progress during a write or a watch
                         // must not set it going. Restarting it on progress makes it measure
                         // silence and not the whole transfer: a 34 s image does not trip the 30 s
                         // limit while bytes keep coming.
                         if (stallTimer_.isActive()) {
                             stallTimer_.start();
                         }
                     });
}

TDeviceSession::~TDeviceSession() = default;

QByteArray TDeviceSession::Read(TConfiguration& configuration, const std::function<void()>& keep) {
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShown(TConsoleLinkView::TShown::Transfer);
    keep_ = keep;
    keepError_.reset();
    RunTransfer(
        *link, [&link] { link->BleggiClick(); }, [this] { return readCommandSent_; });
    if (keepError_) {
        // An error from saving is raised only here, after the link has gone through its closing
        // steps, so it does not cut them short.
        throw *keepError_;
    }
    return image_;
}

void TDeviceSession::Write(TConfiguration& configuration) {
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShown(TConsoleLinkView::TShown::Transfer);
    RunTransfer(
        *link, [&link] { link->BScriviClick(); }, [this] { return writeCommandSent_; });
}

void TDeviceSession::WatchSignal(int count, std::chrono::seconds quietLimit) {
    // The link cannot be made without a configuration; this one is discarded with the call.
    TConfiguration configuration;
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShown(TConsoleLinkView::TShown::ReadingsOnly);
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(ScaledMilliseconds(
        double(std::chrono::duration_cast<std::chrono::milliseconds>(quietLimit).count())));
    // The time waited, which a scale makes shorter than the time-out given.
    QString waited = QStringLiteral("%1 s").arg(double(quietLimit.count()) * timeScale_);
    // For 60 s at a scale of 0.01 the text reads "0.6 s (--timeout 60 at --time-scale 0.01)", so
    // the short wait is explained.
    if (timeScale_ != 1.0) {
        waited += QStringLiteral(" (--timeout %1 at --time-scale %2)")
                      .arg(quietLimit.count())
                      .arg(timeScale_);
    }
    // The false skips the reset: a watch sends the device nothing, so there is no transfer to end.
    QObject::connect(&quiet, &QTimer::timeout, &view_, [this, waited] {
        Stop({QStringLiteral("no signal reading came for %1").arg(waited), false});
    });
    int readings = 0;
    bool counted = false;
    const QMetaObject::Connection counting =
        QObject::connect(&view_, &TConsoleLinkView::SignalRead, &view_, [&] {
            quiet.start();
            // With a count of 0 the first test fails, so the watch has no end of its own and each
            // reading merely restarts the quiet timer.
            if (count > 0 && ++readings == count) {
                counted = true;
                Finish(TLinkOutcome::Done);
            }
        });
    // The handler holds references to locals of this call, while the view lives on with the
    // session. It has to be disconnected on every way out, exceptions included.
    const auto disconnect = qScopeGuard([&counting] { QObject::disconnect(counting); });
    quiet.start();
    RunUntilEnd(*link, [&link] { link->BleggiGSMClick(); });
    if (!counted) {
        // The link took the bytes for an image.
        Fail(QStringLiteral("the device sent %1 without a signal reading").arg(kImageWorth));
    }
}

// Each operation gets a new link, while the port, the clock and the view are shared by all of
// them.
std::unique_ptr<TDeviceLink> TDeviceSession::MakeLink(TConfiguration& configuration) {
    auto link = std::make_unique<TDeviceLink>(*comPort_, clock_, view_, configuration);
    link->FormCreate();
    link->SelectPort(portName_);
    return link;
}

// Clears the record of the last operation, starts this one and waits for its end. The interrupt
// signals are not cleared: one already taken still ends this operation.
TLinkOutcome TDeviceSession::RunUntilEnd(TDeviceLink& link, const std::function<void()>& start) {
    outcome_.reset();
    stop_.reset();
    error_.reset();
    phase_ = link.Phase();
    readCommandSent_ = false;
    writeCommandSent_ = false;
    image_.clear();
    try {
        start();
    } catch (const TError& error) {
        // Checked first, because the error may be the one raised to get out of a wait, whose text
        // must not be shown as a failure.
        EndIfInterrupted(link);
        // A port that is still closed means the opening itself failed, which gets a diagnosis of
        // its own.
        if (!comPort_->IsOpen()) {
            FailToOpen(error.Message());
        }
        Fail(error.Message());
    }
    // The operation may have ended inside start(), when there was no loop to quit. Entering the
    // loop then would wait for an end that has already come.
    if (!outcome_ && !stop_ && !endSignal_) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
    }
    // Only the image decoded in the loop is kept; a Reset after it sends a disconnect too.
    keep_ = nullptr;
    EndIfInterrupted(link);
    if (stop_) {
        // Only some stops need the device told. ResetAndFail and Fail both raise, so nothing below
        // runs after a stop.
        if (stop_->EndLink) {
            ResetAndFail(link, stop_->Message);
        }
        Fail(stop_->Message);
    }
    const TLinkOutcome outcome = outcome_.value_or(TLinkOutcome::Done);
    switch (outcome) {
        case TLinkOutcome::Done:
        // Handed back and not raised here: RunTransfer must first see whether the command was sent
        // at all, since stray bytes can look like such an image.
        case TLinkOutcome::Uninitialised:
            return outcome;
        case TLinkOutcome::PortError:
            // Fail raises, so the cases do not run into one another.
            Fail(PortErrorMessage());
        case TLinkOutcome::NoAnswer:
            Fail(NoAnswerMessage());
        case TLinkOutcome::WriteRefused:
            Fail(Italian::WriteFailed());
    }
    return outcome;
}

void TDeviceSession::RunTransfer(TDeviceLink& link, const std::function<void()>& start,
                                 const std::function<bool()>& commandSent) {
    const TLinkOutcome outcome = RunUntilEnd(link, start);
    // The link takes that many bytes as an image in every state, the handshake too: neither a
    // refused image nor a decoded one is the device's answer then.
    if (!commandSent()) {
        ResetAndFail(
            link,
            QStringLiteral("the device sent %1 without answering the handshake").arg(kImageWorth));
    }
    // Tested after the check above, so the message is used only for an image that answers a
    // command.
    if (outcome == TLinkOutcome::Uninitialised) {
        ResetAndFail(link, Italian::Uninitialised());
    }
}

// The failure itself comes with the outcome, through the error sinks.
QString TDeviceSession::PortErrorMessage() const {
    const QString message = error_ ? error_->Message() : QStringLiteral("the port failed");
    return comPort_->HungUp() ? message + kHungUp : message;
}

int TDeviceSession::ScaledMilliseconds(double milliseconds) const {
    // Rounds up and never returns 0, since a timer of 0 ms fires at once: 30000 ms at 0.001 gives
    // 30, and 0.4 ms would give 1.
    return std::max(1, int(std::ceil(milliseconds * timeScale_)));
}

// A path named with --port is not among the ports that 'ports' lists: its reason is given here.
void TDeviceSession::FailToOpen(const QString& message) const {
    const QString path = PortNames::DevicePathForPortName(portName_);
    const QString problem = path.isEmpty() ? QString() : PortCheck::Problem(path);
    // A path that is no serial port is a mistake in the option, so it is raised as a usage error
    // and not as a device failure.
    if (problem.startsWith(English::NotSerialPort())) {
        throw TUsageError(
            QStringLiteral("option --port: %1: %2 - %3").arg(portName_, message, problem));
    }
    if (!path.isEmpty() && problem.isEmpty() &&
        message.startsWith(English::UnableToOpenComPort())) {
        // The open was refused, yet the port opens now: whoever held it let it go between the
        // open and the look at why.
        Fail(message + QStringLiteral(" - the port is free now: the program that held it has "
                                      "let it go (run the command again)"));
    }
    // Falls back to pointing at the ports command when the look at the path found no reason, or
    // there was no path to look at.
    Fail(message + (problem.isEmpty() ? kSeePorts : QStringLiteral(" - ") + problem));
}

QString TDeviceSession::NoAnswerMessage() const {
    const QString path = PortNames::DevicePathForPortName(portName_);
    // The path is added in brackets only when it tells more than the name, so a port given by its
    // path is not printed twice.
    const QString where = path.isEmpty() || path == portName_
                              ? portName_
                              : QStringLiteral("%1 (%2)").arg(portName_, path);
    return Italian::ConnectionFailed() +
           QStringLiteral(
               ": the device on %1 did not answer; check that the dialer is powered "
               "and its cable plugged in, and run 'dorvanex-cli ports'")
               .arg(where);
}

// Ends the link in its regular way and then raises message. It never returns normally, and a
// failing reset is added to the message so that the first cause stays in front.
void TDeviceSession::ResetAndFail(TDeviceLink& link, const QString& message) {
    try {
        link.BResetClick();
    } catch (const TError& error) {
        // The reset waits too, and an interrupt there arrives as a plain TError, so it has to be
        // told apart before the failure is built.
        EndIfInterrupted(link);
        Fail(message + QStringLiteral(" (ending the link failed: %1)").arg(error.Message()));
    }
    Fail(message);
}

void TDeviceSession::OnPhase(TLinkPhase phase) {
    phase_ = phase;
    switch (phase) {
        case TLinkPhase::Reading:
            // This flag is what later separates the device's answer from bytes that merely filled
            // an image during the handshake.
            readCommandSent_ = true;
            stallTimer_.start();
            view_.StartTransfer();
            break;
        case TLinkPhase::Writing:
            writeCommandSent_ = true;
            view_.StartTransfer();
            // Counted from the write command on, so that the first interrupt among the blocks
            // warns whatever came before.
            interruptsInBlocks_ = 0;
            break;
        default:
            break;
    }
}

// Only a read's image is kept, and its keep runs once.
void TDeviceSession::OnImage(const QByteArray& image) {
    if (!readCommandSent_) {
        return;
    }
    image_ = image;
    if (keep_) {
        // Emptied before the call, so a second image arriving during or after it cannot save
        // twice.
        const std::function<void()> keep = std::exchange(keep_, nullptr);
        try {
            keep();
        } catch (const TError& error) {
            // Stored because this runs inside the link's own callback; Read raises it when the
            // operation is over.
            keepError_ = error;
        }
    }
}

// Interrupts are taken only in the waits and the event loop, never inside a block's write: once
// the progress counts the last block, that block is out.
bool TDeviceSession::InBlocks() const {
    return phase_ == TLinkPhase::Writing &&
           transferProgress_ < TDeviceLink::TransferProgressMaximum;
}

// Returns true when the operation should end now and false when it should go on. Outside the
// blocks the first signal is recorded as the end. Among them the first one warns, the second is
// recorded for CheckBetweenBlocks, and further ones change nothing.
bool TDeviceSession::TakeInterrupt(int signal) {
    if (!InBlocks()) {
        if (!endSignal_) {
            endSignal_ = signal;
        }
        return true;
    }
    if (++interruptsInBlocks_ == 1) {
        view_.Notice(kWriteUnderWay);
    } else if (!stopSignal_) {
        stopSignal_ = signal;
    }
    return false;
}

// Runs from the view between two blocks, which makes a block boundary the only place where a write
// is broken off.
void TDeviceSession::CheckBetweenBlocks() {
    if (stopSignal_ && !endSignal_) {
        if (InBlocks()) {
            writeStopped_ = true;
        } else {
            // The image went out whole meanwhile: nothing is left half done.
            endSignal_ = stopSignal_;
        }
    }
    if (writeStopped_ || endSignal_) {
        // Unwinds the link's write to RunUntilEnd, where the flags set here decide which interrupt
        // is reported.
        throw TError(kInterrupted);
    }
}

// Returns only when no interrupt is pending; otherwise it ends the link and raises TInterrupted.
// Callers put it before their own error handling so that an interrupt is not reported as a
// failure.
void TDeviceSession::EndIfInterrupted(TDeviceLink& link) {
    if (!writeStopped_ && !endSignal_) {
        return;
    }
    stallTimer_.stop();
    const QString linkEnd = EndLinkAtOnce(link);
    if (writeStopped_) {
        // Progress per block, used to turn the position back into blocks: a position of three
        // times this size is reported as block 3 of the total.
        constexpr int blockSize =
            TDeviceLink::TransferProgressMaximum / TDeviceLink::WriteBlockCount;
        throw TInterrupted(QStringLiteral("%1: write stopped after block %2 of %3: the dialer "
                                          "holds part of the new configuration; %4")
                               .arg(portName_)
                               .arg(transferProgress_ / blockSize)
                               .arg(TDeviceLink::WriteBlockCount)
                               .arg(linkEnd),
                           *stopSignal_, true);
    }
    throw TInterrupted(QStringLiteral("%1: interrupted; %2").arg(portName_, linkEnd), *endSignal_);
}

// Tells in words how the link ended and does not raise a TError from the disconnect, so the
// interrupt stays the thing reported.
QString TDeviceSession::EndLinkAtOnce(TDeviceLink& link) {
    QString done = QStringLiteral("the port is closed");
    try {
        if (link.DisconnectAtOnce()) {
            done = QStringLiteral("the disconnect command was sent and the port closed");
        }
    } catch (const TError& error) {
        done = QStringLiteral("the disconnect command failed (%1); the port is closed")
                   .arg(error.Message());
    }
    // Done after success and failure alike, so that each of the texts above is true when it is
    // returned.
    comPort_->Close();
    return done;
}

void TDeviceSession::Finish(TLinkOutcome outcome) {
    stallTimer_.stop();
    outcome_ = outcome;
    // Null while start() is still running; RunUntilEnd then sees the outcome and skips the loop.
    if (loop_ != nullptr) {
        loop_->quit();
    }
}

void TDeviceSession::Stop(const TStop& stop) {
    stallTimer_.stop();
    // The first reason is kept: a later one may only follow from it.
    if (!stop_) {
        stop_ = stop;
    }
    if (loop_ != nullptr) {
        loop_->quit();
    }
}

void TDeviceSession::KeepError(const TError& error) {
    // Keeps the first error, which PortErrorMessage uses when the link reports a port failure.
    if (!error_) {
        error_ = error;
    }
}

void TDeviceSession::Fail(const QString& message) const {
    throw PortFailure(portName_, message);
}
