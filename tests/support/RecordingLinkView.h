#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "link/LinkView.h"
#include "model/Error.h"

// The window's side of the link as plain fields, with the history of what the link showed.
class TRecordingLinkView : public ILinkView {
public:
    void SetPortCaption(const QString& text) override { Caption = text; }
    void SetStatusText(const QString& text) override {
        Status = text;
        StatusHistory << text;
    }
    void SetLinkText(const QString& text) override { LinkText = text; }
    void SetSignalText(const QString& text) override { SignalText = text; }
    void SetTransferProgress(int position) override {
        TransferProgress = position;
        ProgressHistory.push_back(position);
    }
    void SetSignalLevel(int position) override { SignalLevel = position; }
    void SetLinkButtonsEnabled(bool enabled) override { ButtonsEnabled = enabled; }
    void ClearEditors() override { ++EditorClears; }
    void PhaseChanged(TLinkPhase phase) override {
        Phases.push_back(phase);
        if (OnPhaseChanged) {
            OnPhaseChanged(phase);
        }
    }
    void ImageReceived(const QByteArray& image) override {
        Images.push_back(image);
        if (OnImageReceived) {
            OnImageReceived();
        }
    }
    void OperationEnded(TLinkOutcome outcome) override { Outcomes.push_back(outcome); }
    void HandlerFailed(TLinkEvent event, const TError& error) override {
        (event == TLinkEvent::TimerExpiry ? TimerErrors : ReceiveErrors) << error.Message();
    }
    void RepaintNow() override { ++Repaints; }
    void ProcessMessages() override {
        ++MessageRuns;
        if (OnProcessMessages) {
            OnProcessMessages();
        }
    }

    // The design captions of the window.
    QString Caption = QStringLiteral("Com1");
    QString Status;
    QString LinkText = QStringLiteral("SCONNESSO");
    QString SignalText = QStringLiteral("Livello GSM:");
    int TransferProgress = 0;
    int SignalLevel = 0;
    bool ButtonsEnabled = true;
    int EditorClears = 0;
    int Repaints = 0;
    int MessageRuns = 0;

    QStringList StatusHistory;
    std::vector<int> ProgressHistory;
    QList<TLinkPhase> Phases;
    QList<QByteArray> Images;
    QList<TLinkOutcome> Outcomes;
    // The errors that left the timer's handler (as the window's error box would get them) and
    // a receive event's.
    QStringList TimerErrors;
    QStringList ReceiveErrors;
    // What the event loop does while the link lets the window process its messages.
    std::function<void()> OnProcessMessages;
    // Runs as each change of phase is reported.
    std::function<void(TLinkPhase)> OnPhaseChanged;
    // Runs as each image is handed over.
    std::function<void()> OnImageReceived;
};
