/*
 * Turns the event-driven link into blocking calls that return on success and throw TError on
 * failure. Each operation builds a new TDeviceLink on the session's shared port, clock and view,
 * then presses one of its buttons through RunUntilEnd. From there a local event loop runs until a
 * view signal, the stall timer or a reported error passes an outcome to Finish. The outcome then
 * decides between returning and throwing, with the port name in front of the message.
 */
#include "cli/DeviceSession.h"

#include <QEventLoop>
#include <algorithm>
#include <cmath>

#include "link/DeviceLink.h"
#include "link/PortNames.h"
#include "link/StatusTexts.h"
#include "model/Configuration.h"

namespace {

const QString kSeePorts = QStringLiteral(" - 'dorvanex-cli ports' tells why");
// Silence during a read after which the device counts as gone; the image itself takes 34 s.
constexpr double kStallMilliseconds = 30000;

}  // namespace

TDeviceSession::TDeviceSession(const QString& portName, double timeScale)
    : portName_(portName),
      port_(comPort_, [this](const TError& error) { Stop(error); }),
      clock_(timeScale) {
    QObject::connect(&view_, &TConsoleLinkView::StatusTextChanged, &view_,
                     [this](const QString& text) { FollowStatus(text); });
    // Single shot and restarted by progress, the timer measures silence and not the length of the
    // read. A time scale of 0.001 gives 30 ms; the lower bound of 1 keeps a scale of 0 from making
    // it fire at once.
    stallTimer_.setSingleShot(true);
    stallTimer_.setInterval(std::max(1, int(std::ceil(kStallMilliseconds * timeScale))));
    QObject::connect(&stallTimer_, &QTimer::timeout, &view_, [this] { Finish(TOutcome::Stalled); });
    QObject::connect(&view_, &TConsoleLinkView::TransferProgressChanged, &view_, [this] {
        // Only a running timer is restarted, so progress outside a read never arms it.
        if (stallTimer_.isActive()) {
            stallTimer_.start();
        }
    });
    // A transfer, and the failed handshake too, switch the link buttons off and on again at
    // the very end, after the closing wait.
    QObject::connect(&view_, &TConsoleLinkView::LinkButtonsChanged, &view_, [this](bool enabled) {
        // Buttons coming on end the run only if they went off during it; an enable signal on its
        // own is ignored.
        if (!enabled) {
            buttonsWentOff_ = true;
        } else if (buttonsWentOff_) {
            Finish(handshakeFailed_ ? TOutcome::NoAnswer : TOutcome::Done);
        }
    });
}

TDeviceSession::~TDeviceSession() = default;

// A failed handshake is only noted here, and the run goes on until the buttons come back on. The
// other two failures end it at once. Any status other than Reading stops the stall timer.
void TDeviceSession::FollowStatus(const QString& text) {
    if (text == StatusTexts::Reading) {
        stallTimer_.start();
    } else {
        stallTimer_.stop();
    }
    if (text == StatusTexts::ConnectionFailed) {
        handshakeFailed_ = true;
    } else if (text == StatusTexts::Uninitialised) {
        Finish(TOutcome::Uninitialised);
    } else if (text == StatusTexts::WriteFailed) {
        Finish(TOutcome::WriteRefused);
    }
}

QByteArray TDeviceSession::Read(TConfiguration& configuration) {
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShowTransfer(true);
    RunUntilEnd(*link, [&link] { link->BleggiClick(); });
    // Reached only after a successful run, since RunUntilEnd throws otherwise.
    return port_.ReceivedSinceReadCommand();
}

void TDeviceSession::Write(TConfiguration& configuration) {
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShowTransfer(true);
    RunUntilEnd(*link, [&link] { link->BScriviClick(); });
}

void TDeviceSession::WatchSignal(int count) {
    // The link needs a configuration to work on. Declared before the link, it is destroyed after
    // it.
    TConfiguration configuration;
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShowTransfer(false);
    int readings = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&view_, &TConsoleLinkView::SignalRead, &view_, [&] {
            // With a count of 0 or less no reading ends the run; with 3, the third one does.
            if (count > 0 && ++readings == count) {
                Finish(TOutcome::Done);
            }
        });
    // The slot holds references to this call's locals while `view_` lives on, so it must be
    // disconnected on both the normal and the throwing path.
    try {
        RunUntilEnd(*link, [&link] { link->BleggiGSMClick(); });
    } catch (...) {
        QObject::disconnect(counting);
        throw;
    }
    QObject::disconnect(counting);
}

std::unique_ptr<TDeviceLink> TDeviceSession::MakeLink(TConfiguration& configuration) {
    auto link = std::make_unique<TDeviceLink>(port_, clock_, view_, configuration);
    // An error raised in a timer callback cannot be thrown through the Qt event loop, so it is
    // handed to Stop, as the port's errors are.
    link->SetTimerErrorSink([this](const TError& error) { Stop(error); });
    link->FormCreate();
    view_.SetPortCaption(portName_);
    return link;
}

void TDeviceSession::RunUntilEnd(TDeviceLink& link, const std::function<void()>& press) {
    // Cleared before the press, because the press itself may already report an outcome and a
    // session may run more than once.
    outcome_ = TOutcome::Running;
    buttonsWentOff_ = false;
    handshakeFailed_ = false;
    error_.reset();
    try {
        press();
    } catch (const TError& error) {
        Fail(error.Message() + (comPort_.IsOpen() ? QString() : kSeePorts));
    }
    // A press that has already finished must not enter the loop: quit() has no effect before
    // exec(), so nothing would end it.
    if (outcome_ == TOutcome::Running) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
    }
    switch (outcome_) {
        case TOutcome::Running:
        case TOutcome::Done:
            return;
        // Fail and ResetAndFail always throw, so no case falls into the next. Stop is what sets
        // Failed, and it fills `error_` first.
        case TOutcome::Failed:
            Fail(error_->Message());
        case TOutcome::NoAnswer:
            Fail(NoAnswerMessage());
        case TOutcome::WriteRefused:
            Fail(StatusTexts::WriteFailed);
        case TOutcome::Uninitialised:
            ResetAndFail(link, StatusTexts::Uninitialised);
        case TOutcome::Stalled:
            ResetAndFail(link, QStringLiteral("the device stopped sending its image"));
    }
}

QString TDeviceSession::NoAnswerMessage() const {
    const QString path = PortNames::DevicePathForPortName(portName_);
    // The device path is added only when it says something new: COM3 at /dev/ttyUSB0 is shown as
    // "COM3 (/dev/ttyUSB0)".
    const QString where = path.isEmpty() || path == portName_
                              ? portName_
                              : QStringLiteral("%1 (%2)").arg(portName_, path);
    return StatusTexts::ConnectionFailed +
           QStringLiteral(
               ": the device on %1 did not answer; check that the dialer is powered "
               "and its cable plugged in, and run 'dorvanex-cli ports'")
               .arg(where);
}

// Ends the link before reporting. If that fails as well, its error is appended, so the first cause
// stays in front.
void TDeviceSession::ResetAndFail(TDeviceLink& link, const QString& message) const {
    try {
        link.BResetClick();
    } catch (const TError& error) {
        Fail(message + QStringLiteral(" (ending the link failed: %1)").arg(error.Message()));
    }
    Fail(message);
}

void TDeviceSession::Finish(TOutcome outcome) {
    outcome_ = outcome;
    // There is no loop yet when the outcome comes during the press; RunUntilEnd then finds it in
    // `outcome_`.
    if (loop_ != nullptr) {
        loop_->quit();
    }
}

void TDeviceSession::Stop(const TError& error) {
    // The first error is kept, as later ones may only follow from it.
    if (!error_) {
        error_ = error;
    }
    Finish(TOutcome::Failed);
}

void TDeviceSession::Fail(const QString& message) const {
    throw TError(QStringLiteral("%1: %2").arg(portName_, message));
}
