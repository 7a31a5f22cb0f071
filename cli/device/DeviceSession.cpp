#include "cli/device/DeviceSession.h"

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
    : portName_(portName), port_(comPort_, [this] { stallTimer_.start(); }), clock_(timeScale) {
    QObject::connect(&view_, &TConsoleLinkView::Ended, &view_,
                     [this](TLinkOutcome outcome) { Finish(outcome); });
    QObject::connect(&view_, &TConsoleLinkView::Failed, &view_,
                     [this](const TError& error) { KeepError(error); });
    stallTimer_.setSingleShot(true);
    stallTimer_.setInterval(std::max(1, int(std::ceil(kStallMilliseconds * timeScale))));
    QObject::connect(&stallTimer_, &QTimer::timeout, &view_, [this] { Stall(); });
    QObject::connect(&view_, &TConsoleLinkView::TransferProgressChanged, &view_, [this] {
        if (stallTimer_.isActive()) {
            stallTimer_.start();
        }
    });
}

TDeviceSession::~TDeviceSession() = default;

QByteArray TDeviceSession::Read(TConfiguration& configuration) {
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShowTransfer(true);
    RunUntilEnd(*link, [&link] { link->StartRead(); });
    return port_.ReceivedSinceReadCommand();
}

void TDeviceSession::Write(TConfiguration& configuration) {
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShowTransfer(true);
    RunUntilEnd(*link, [&link] { link->StartWrite(); });
}

void TDeviceSession::WatchSignal(int count) {
    TConfiguration configuration;
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShowTransfer(false);
    int readings = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&view_, &TConsoleLinkView::SignalRead, &view_, [&] {
            if (count > 0 && ++readings == count) {
                Finish(TLinkOutcome::Done);
            }
        });
    try {
        RunUntilEnd(*link, [&link] { link->WatchSignal(); });
    } catch (...) {
        QObject::disconnect(counting);
        throw;
    }
    QObject::disconnect(counting);
}

std::unique_ptr<TDeviceLink> TDeviceSession::MakeLink(TConfiguration& configuration) {
    auto link = std::make_unique<TDeviceLink>(port_, clock_, view_, configuration);
    link->StartUp();
    view_.SetPortCaption(portName_);
    return link;
}

void TDeviceSession::RunUntilEnd(TDeviceLink& link, const std::function<void()>& start) {
    outcome_.reset();
    stalled_ = false;
    error_.reset();
    try {
        start();
    } catch (const TError& error) {
        Fail(error.Message() + (comPort_.IsOpen() ? QString() : kSeePorts));
    }
    if (!outcome_ && !stalled_) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
    }
    if (stalled_) {
        ResetAndFail(link, QStringLiteral("the device stopped sending its image"));
    }
    switch (outcome_.value_or(TLinkOutcome::Done)) {
        case TLinkOutcome::Done:
            return;
        case TLinkOutcome::PortError:
            // The failure itself comes after the outcome, from the view.
            Fail(error_ ? error_->Message() : QStringLiteral("the port failed"));
        case TLinkOutcome::NoAnswer:
            Fail(NoAnswerMessage());
        case TLinkOutcome::WriteRefused:
            Fail(StatusTexts::WriteFailed);
        case TLinkOutcome::Uninitialised:
            ResetAndFail(link, StatusTexts::Uninitialised);
    }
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

void TDeviceSession::Stall() {
    stalled_ = true;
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
