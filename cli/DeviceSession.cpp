#include "cli/DeviceSession.h"

#include <QEventLoop>

#include "cli/Configuration.h"
#include "link/DeviceLink.h"

namespace {

const QString kNoAnswer = QStringLiteral("CONNESSIONE FALLITA");
const QString kUninitialised = QStringLiteral("EEPROM NON INIZIALIZZATA!");
const QString kWriteRefused = QStringLiteral("SCRITTURA NON RIUSCITA");
const QString kSeePorts = QStringLiteral(" - 'dorvanex-cli ports' tells why");

}  // namespace

TDeviceSession::TDeviceSession(const QString& portName, double timeScale)
    : portName_(portName),
      port_(comPort_, [this](const TError& error) { Stop(error); }),
      clock_(timeScale) {
    QObject::connect(&view_, &TConsoleLinkView::StatusTextChanged, &view_,
                     [this](const QString& text) {
                         if (text == kNoAnswer) {
                             handshakeFailed_ = true;
                         } else if (text == kUninitialised) {
                             Finish(TOutcome::Uninitialised);
                         } else if (text == kWriteRefused) {
                             Finish(TOutcome::WriteRefused);
                         }
                     });
    // A transfer, and the failed handshake too, switch the link buttons off and on again at
    // the very end, after the closing wait.
    QObject::connect(&view_, &TConsoleLinkView::LinkButtonsChanged, &view_, [this](bool enabled) {
        if (!enabled) {
            buttonsWentOff_ = true;
        } else if (buttonsWentOff_) {
            Finish(handshakeFailed_ ? TOutcome::NoAnswer : TOutcome::Done);
        }
    });
}

TDeviceSession::~TDeviceSession() = default;

QByteArray TDeviceSession::Read(TConfiguration& configuration) {
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShowTransfer(true);
    RunUntilEnd(*link, [&link] { link->BleggiClick(); });
    return port_.ReceivedSinceReadCommand();
}

void TDeviceSession::Write(TConfiguration& configuration) {
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShowTransfer(true);
    RunUntilEnd(*link, [&link] { link->BScriviClick(); });
}

void TDeviceSession::WatchSignal(int count) {
    TConfiguration configuration;
    const std::unique_ptr<TDeviceLink> link = MakeLink(configuration);
    view_.SetShowTransfer(false);
    int readings = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&view_, &TConsoleLinkView::SignalRead, &view_, [&] {
            if (count > 0 && ++readings == count) {
                Finish(TOutcome::Done);
            }
        });
    try {
        RunUntilEnd(*link, [&link] { link->BleggiGSMClick(); });
    } catch (...) {
        QObject::disconnect(counting);
        throw;
    }
    QObject::disconnect(counting);
}

std::unique_ptr<TDeviceLink> TDeviceSession::MakeLink(TConfiguration& configuration) {
    auto link = std::make_unique<TDeviceLink>(port_, clock_, view_, configuration.Settings,
                                              configuration.Directory);
    link->SetTimerErrorSink([this](const TError& error) { Stop(error); });
    link->FormCreate();
    view_.SetPortCaption(portName_);
    return link;
}

void TDeviceSession::RunUntilEnd(TDeviceLink& link, const std::function<void()>& press) {
    outcome_ = TOutcome::Running;
    buttonsWentOff_ = false;
    handshakeFailed_ = false;
    error_.reset();
    try {
        press();
    } catch (const TError& error) {
        Fail(error.Message() + (comPort_.IsOpen() ? QString() : kSeePorts));
    }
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
        case TOutcome::Failed:
            Fail(error_->Message());
        case TOutcome::NoAnswer:
            Fail(kNoAnswer + QStringLiteral(": the device did not answer"));
        case TOutcome::WriteRefused:
            Fail(kWriteRefused);
        case TOutcome::Uninitialised:
            // The device still holds the link; Reset is the window's way to end it.
            try {
                link.BResetClick();
            } catch (const TError& error) {
                Fail(kUninitialised +
                     QStringLiteral(" (ending the link failed: %1)").arg(error.Message()));
            }
            Fail(kUninitialised);
    }
}

void TDeviceSession::Finish(TOutcome outcome) {
    outcome_ = outcome;
    if (loop_ != nullptr) {
        loop_->quit();
    }
}

void TDeviceSession::Stop(const TError& error) {
    if (!error_) {
        error_ = error;
    }
    Finish(TOutcome::Failed);
}

void TDeviceSession::Fail(const QString& message) const {
    throw TError(QStringLiteral("%1: %2").arg(portName_, message));
}
