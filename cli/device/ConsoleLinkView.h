#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>

#include "link/LinkView.h"
#include "model/Error.h"

// The window's controls on a terminal: status and link texts become lines, the transfer
// progress a bar redrawn in place when standard output is a terminal and otherwise a line at
// every tenth of the transfer (so a log shows where a transfer stopped), signal readings
// lines with their bar. The signals let a session follow where the link is and how its
// operations end.
class TConsoleLinkView : public QObject, public ILinkView {
    Q_OBJECT
public:
    explicit TConsoleLinkView(QObject* parent = nullptr);

    // What is printed besides signal readings: during a transfer, the status and link texts and
    // the bar; while readings are watched, nothing else (any text then comes from bytes the
    // link took for an image, which the session reports itself).
    enum class TShown { Transfer, ReadingsOnly };
    void SetShown(TShown shown);
    // The bar and the logged tenths count from here on, the transfer's command: the bytes of
    // the handshake's reply before it are no part of the image.
    void StartTransfer();
    // Runs after the messages handled between two blocks of a write; it may raise to end the
    // write there.
    void SetBetweenBlocks(std::function<void()> check) { betweenBlocks_ = std::move(check); }
    // A line on stderr; on a terminal the bar stays below it.
    void Notice(const QString& text);

    // The session names the port in every message of its own.
    void SetPortCaption(const QString&) override {}
    void SetStatusText(const QString& text) override;
    void SetLinkText(const QString& text) override;
    void SetSignalText(const QString& text) override;
    void SetTransferProgress(int position) override;
    void SetSignalLevel(int position) override { signalLevel_ = position; }
    void SetLinkButtonsEnabled(bool) override {}
    void ClearEditors() override {}
    void PhaseChanged(TLinkPhase phase) override { emit PhaseReached(phase); }
    void ImageReceived(const QByteArray& image) override { emit ImageArrived(image); }
    void OperationEnded(TLinkOutcome outcome) override { emit Ended(outcome); }
    void HandlerFailed(TLinkEvent, const TError& error) override { emit Failed(error); }
    void RepaintNow() override;
    void ProcessMessages() override;

signals:
    void PhaseReached(TLinkPhase phase);
    void ImageArrived(const QByteArray& image);
    void Ended(TLinkOutcome outcome);
    // An error left a handler the event loop ran.
    void Failed(const TError& error);
    void TransferProgressChanged(int position);
    void SignalRead(const QString& text);

private:
    void PrintLine(const QString& text);
    void DrawBar();
    void EndBar();
    void LogStep();

    QString lastLine_;
    TShown shown_ = TShown::Transfer;
    bool transferStarted_ = false;
    std::function<void()> betweenBlocks_;
    bool terminal_;
    bool barShown_ = false;
    int transferPosition_ = 0;
    int loggedTenths_ = 0;
    int signalLevel_ = 0;
    QElapsedTimer transferClock_;
};
