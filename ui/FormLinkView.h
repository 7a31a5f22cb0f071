#pragma once

#include <functional>
#include <optional>

#include "link/LinkView.h"
#include "model/ConfigurationSnapshot.h"

class IUserPrompts;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class TAutoSizeLabel;
struct TConfiguration;

// The window's controls that the link writes.
struct TFormLinkWidgets {
    QWidget* Window;             // repainted when the link asks
    QLabel* Label13;             // status line
    TAutoSizeLabel* Label17;     // link state
    TAutoSizeLabel* Label18;     // signal level text
    TAutoSizeLabel* LabelCom;    // selected port
    QProgressBar* ProgressBar1;  // transfer
    QProgressBar* ProgressBar2;  // signal level
    QPushButton* Bleggi;
    QPushButton* BScrivi;
    QPushButton* BCom;
    QLineEdit* ENome;
    QLineEdit* ENumero;
};

// Gives the signal bar its design colour, lime.
void SetSignalBarColour(QProgressBar& bar);

// The link as the window shows it: its controls, the window's repaint and message processing,
// and the error box.
class TFormLinkView : public ILinkView {
public:
    // How a link operation ended; `written` is the configuration a write sent, null for any
    // other operation.
    using TEndHandler =
        std::function<void(TLinkOutcome outcome, const TConfigurationSnapshot* written)>;

    TFormLinkView(const TFormLinkWidgets& widgets, const TConfiguration& configuration,
                  IUserPrompts& prompts, TEndHandler onEnded);

    void SetPortCaption(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void SetLinkText(const QString& text) override;
    void SetSignalText(const QString& text) override;
    void SetTransferProgress(int position) override;
    void SetSignalLevel(int position) override;
    void SetLinkButtonsEnabled(bool enabled) override;
    void ClearEditors() override;
    // The window shows where the link is through the texts and buttons the link sets.
    void PhaseChanged(TLinkPhase) override {}
    // The image is in the configuration the window shows already.
    void ImageReceived(const QByteArray&) override {}
    // The texts and buttons the link set show how an operation ended; the window learns what
    // is now in the dialer, and closes if it was asked to during a write.
    void OperationEnded(TLinkOutcome outcome) override;
    // A timer's error is shown like that of any other handler; a receive event's is not, as
    // the port component shows none.
    void HandlerFailed(TLinkEvent event, const TError& error) override;
    void RepaintNow() override;
    void ProcessMessages() override;

    // The link lets the window handle its messages only between the blocks of a write.
    bool BetweenWriteBlocks() const { return betweenWriteBlocks_; }

private:
    TFormLinkWidgets widgets_;
    const TConfiguration& configuration_;
    IUserPrompts& prompts_;
    TEndHandler onEnded_;
    bool betweenWriteBlocks_ = false;
    // The configuration the running write sends, taken before the first block lets the user
    // edit: nothing could change it between the image's encoding and then.
    std::optional<TConfigurationSnapshot> writing_;
};
