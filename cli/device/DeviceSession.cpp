#include "cli/device/DeviceSession.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

#include "cli/Command.h"
#include "cli/device/PortCheck.h"
#include "link/DeviceLink.h"
#include "link/PortNames.h"
#include "link/StatusTexts.h"
#include "model/Configuration.h"

namespace {

const QString kSeePorts = QStringLiteral(" - 'dorvanex-cli ports' tells why");
// How the serial port says that the system refused to open it.
const QString kOpenFailed = QStringLiteral("Unable to open com port");
// Silence during a read after which the device counts as gone; the image itself takes 34 s.
constexpr double kStallMilliseconds = 30000;
// What the link takes for a whole image, in whatever state it is.
const QString kImageWorth = QStringLiteral("an image's worth of bytes");
const QString kStalled = QStringLiteral("the device stopped sending its image");
const QString kHungUp = QStringLiteral(
    " - the line hung up (the device was unplugged, switched off or its cable pulled)");

}  // namespace

TDeviceSession::TDeviceSession(const QString& portName, double timeScale)
    : portName_(portName),
      port_(comPort_, [this] { stallTimer_.start(); }),
      clock_(timeScale),
      timeScale_(timeScale) {
    QObject::connect(&view_, &TConsoleLinkView::Ended, &view_,
                     [this](TLinkOutcome outcome) { Finish(outcome); });
    QObject::connect(&view_, &TConsoleLinkView::Failed, &view_,
                     [this](const TError& error) { KeepError(error); });
    stallTimer_.setSingleShot(true);
    stallTimer_.setInterval(ScaledMilliseconds(kStallMilliseconds));
    QObject::connect(&stallTimer_, &QTimer::timeout, &view_, [this] { Stop({kStalled, true}); });
    QObject::connect(&view_, &TConsoleLinkView::TransferProgressChanged, &view_, [this] {
        if (stallTimer_.isActive()) {
            stallTimer_.start();
        }
    });
}

TDeviceSession::~TDeviceSession() = default;

QByteArray TDeviceSession::Read(TConfiguration& configuration) {
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShown(TConsoleLinkView::TShown::Transfer);
    RunTransfer(
        *link, [&link] { link->StartRead(); }, [this] { return port_.ReadCommandSent(); });
    return port_.ReceivedSinceReadCommand();
}

void TDeviceSession::Write(TConfiguration& configuration) {
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShown(TConsoleLinkView::TShown::Transfer);
    RunTransfer(
        *link, [&link] { link->StartWrite(); }, [this] { return port_.WriteCommandSent(); });
}

void TDeviceSession::WatchSignal(int count, std::chrono::seconds quietLimit) {
    TConfiguration configuration;
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShown(TConsoleLinkView::TShown::ReadingsOnly);
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(ScaledMilliseconds(
        double(std::chrono::duration_cast<std::chrono::milliseconds>(quietLimit).count())));
    QObject::connect(&quiet, &QTimer::timeout, &view_, [this, quietLimit] {
        Stop({QStringLiteral("no signal reading came for %1 s").arg(quietLimit.count()), false});
    });
    int readings = 0;
    bool counted = false;
    const QMetaObject::Connection counting =
        QObject::connect(&view_, &TConsoleLinkView::SignalRead, &view_, [&] {
            quiet.start();
            if (count > 0 && ++readings == count) {
                counted = true;
                Finish(TLinkOutcome::Done);
            }
        });
    const auto disconnect = qScopeGuard([&counting] { QObject::disconnect(counting); });
    quiet.start();
    RunUntilEnd(*link, [&link] { link->WatchSignal(); });
    if (!counted) {
        // The link took the bytes for an image.
        Fail(QStringLiteral("the device sent %1 without a signal reading").arg(kImageWorth));
    }
}

std::unique_ptr<TDeviceLink> TDeviceSession::MakeLink(TConfiguration& configuration) {
    auto link = std::make_unique<TDeviceLink>(port_, clock_, view_, configuration);
    link->StartUp();
    view_.SetPortCaption(portName_);
    return link;
}

TLinkOutcome TDeviceSession::RunUntilEnd(TDeviceLink& link, const std::function<void()>& start) {
    outcome_.reset();
    stop_.reset();
    error_.reset();
    port_.StartOperation();
    try {
        start();
    } catch (const TError& error) {
        if (!comPort_.IsOpen()) {
            FailToOpen(error.Message());
        }
        Fail(error.Message());
    }
    if (!outcome_ && !stop_) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
    }
    if (stop_) {
        if (stop_->EndLink) {
            ResetAndFail(link, stop_->Message);
        }
        Fail(stop_->Message);
    }
    const TLinkOutcome outcome = outcome_.value_or(TLinkOutcome::Done);
    switch (outcome) {
        case TLinkOutcome::Done:
        case TLinkOutcome::Uninitialised:
            return outcome;
        case TLinkOutcome::PortError:
            Fail(PortErrorMessage());
        case TLinkOutcome::NoAnswer:
            Fail(NoAnswerMessage());
        case TLinkOutcome::WriteRefused:
            Fail(StatusTexts::WriteFailed);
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
    if (outcome == TLinkOutcome::Uninitialised) {
        ResetAndFail(link, StatusTexts::Uninitialised);
    }
}

// The failure itself comes with the outcome, through the error sinks.
QString TDeviceSession::PortErrorMessage() const {
    const QString message = error_ ? error_->Message() : QStringLiteral("the port failed");
    return comPort_.HungUp() ? message + kHungUp : message;
}

int TDeviceSession::ScaledMilliseconds(double milliseconds) const {
    return std::max(1, int(std::ceil(milliseconds * timeScale_)));
}

// A path named with --port is not among the ports that 'ports' lists: its reason is given here.
void TDeviceSession::FailToOpen(const QString& message) const {
    const QString path = PortNames::DevicePathForPortName(portName_);
    const QString problem = path.isEmpty() ? QString() : PortCheck::Problem(path);
    if (problem.startsWith(PortCheck::NotSerialPort)) {
        throw TUsageError(
            QStringLiteral("option --port: %1: %2 - %3").arg(portName_, message, problem));
    }
    if (!path.isEmpty() && problem.isEmpty() && message.startsWith(kOpenFailed)) {
        // The open was refused, yet the port opens now: whoever held it let it go between the
        // open and the look at why.
        Fail(message + QStringLiteral(" - the port is free now: the program that held it has "
                                      "let it go (run the command again)"));
    }
    Fail(message + (problem.isEmpty() ? kSeePorts : QStringLiteral(" - ") + problem));
}

QString TDeviceSession::NoAnswerMessage() const {
    const QString path = PortNames::DevicePathForPortName(portName_);
    const QString where = path.isEmpty() || path == portName_
                              ? portName_
                              : QStringLiteral("%1 (%2)").arg(portName_, path);
    return StatusTexts::ConnectionFailed +
           QStringLiteral(
               ": the device on %1 did not answer; check that the dialer is powered "
               "and its cable plugged in, and run 'dorvanex-cli ports'")
               .arg(where);
}

void TDeviceSession::ResetAndFail(TDeviceLink& link, const QString& message) const {
    try {
        link.Reset();
    } catch (const TError& error) {
        Fail(message + QStringLiteral(" (ending the link failed: %1)").arg(error.Message()));
    }
    Fail(message);
}

void TDeviceSession::Finish(TLinkOutcome outcome) {
    stallTimer_.stop();
    outcome_ = outcome;
    if (loop_ != nullptr) {
        loop_->quit();
    }
}

void TDeviceSession::Stop(const TStop& stop) {
    stallTimer_.stop();
    if (!stop_) {
        stop_ = stop;
    }
    if (loop_ != nullptr) {
        loop_->quit();
    }
}

void TDeviceSession::KeepError(const TError& error) {
    if (!error_) {
        error_ = error;
    }
}

void TDeviceSession::Fail(const QString& message) const {
    throw TError(QStringLiteral("%1: %2").arg(portName_, message));
}
