#pragma once

#include <optional>

#include "link/LinkView.h"
#include "model/ConfigurationSnapshot.h"

class IUserPrompts;
class TForm1;

// The controls of the main window that the link writes, the window's repaint and message
// processing, and its error box, as the link sees them.
class TFormLinkView : public ILinkView {
public:
    TFormLinkView(TForm1& form, IUserPrompts& prompts);

    QString PortCaption() const override;
    void SetPortCaption(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void SetLinkText(const QString& text) override;
    void SetSignalText(const QString& text) override;
    void SetTransferProgress(int position) override;
    void SetSignalLevel(int position) override;
    void SetLinkButtonsEnabled(bool enabled) override;
    void ClearEditors() override;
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
    TForm1& form_;
    IUserPrompts& prompts_;
    bool betweenWriteBlocks_ = false;
    // The configuration the running write sends, taken before the first block lets the user
    // edit: nothing could change it between the image's encoding and then.
    std::optional<TConfigurationSnapshot> writing_;
};
