#include "ui/FormLinkView.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <utility>

#include "ui/AutoSizeLabel.h"
#include "ui/ErrorGuard.h"
#include "ui/MainUnit.h"

namespace {

// How many pixels of the bar's width its position fills.
qint64 FilledPixels(const QProgressBar* bar) {
    return qint64(bar->value() - bar->minimum()) * bar->width() /
           qMax(1, bar->maximum() - bar->minimum());
}

// A progress bar ignores a position outside its range; the design shows one above the
// maximum as a full bar. The bar repaints itself only for a move wider than its style's chunk
// width, which the window's style does not draw: it is asked to repaint whenever its fill
// moves by a pixel (a write block moves it three), so it shows what it holds.
void SetClampedValue(QProgressBar* bar, int position) {
    const qint64 filledBefore = FilledPixels(bar);
    bar->setValue(qBound(bar->minimum(), position, bar->maximum()));
    if (FilledPixels(bar) != filledBefore) {
        bar->update();
    }
}

}  // namespace

TFormLinkView::TFormLinkView(TForm1& form, IUserPrompts& prompts)
    : form_(form), prompts_(prompts) {}

QString TFormLinkView::PortCaption() const {
    return form_.LabelCom()->text();
}

void TFormLinkView::SetPortCaption(const QString& text) {
    form_.LabelCom()->SetCaption(text);
}

void TFormLinkView::SetStatusText(const QString& text) {
    form_.Label13()->setText(text);
}

void TFormLinkView::SetLinkText(const QString& text) {
    form_.Label17()->SetCaption(text);
}

void TFormLinkView::SetSignalText(const QString& text) {
    form_.Label18()->SetCaption(text);
}

void TFormLinkView::SetTransferProgress(int position) {
    SetClampedValue(form_.ProgressBar1(), position);
}

void TFormLinkView::SetSignalLevel(int position) {
    form_.SetSignalBarColour();
    SetClampedValue(form_.ProgressBar2(), position);
}

void TFormLinkView::SetLinkButtonsEnabled(bool enabled) {
    form_.Bleggi()->setEnabled(enabled);
    form_.BScrivi()->setEnabled(enabled);
    form_.BCom()->setEnabled(enabled);
}

void TFormLinkView::ClearEditors() {
    form_.ENome()->clear();
    form_.ENumero()->clear();
}

// An operation started by a click between two blocks of a write ends inside the write: the
// write reports its own end.
void TFormLinkView::OperationEnded(TLinkOutcome outcome) {
    if (betweenWriteBlocks_) {
        return;
    }
    const std::optional<TConfigurationSnapshot> written = std::exchange(writing_, std::nullopt);
    form_.LinkOperationEnded(outcome, written ? &*written : nullptr);
}

void TFormLinkView::HandlerFailed(TLinkEvent event, const TError& error) {
    if (event == TLinkEvent::TimerExpiry) {
        ShowErrorBox(prompts_, error);
    }
}

// Only what changed since the window last painted: the waits of the link paint as they go, so
// after the pause between two write blocks there is nothing left and the next block goes out
// at once.
void TFormLinkView::RepaintNow() {
    QCoreApplication::sendPostedEvents(&form_, QEvent::UpdateRequest);
}

void TFormLinkView::ProcessMessages() {
    if (!writing_) {
        writing_.emplace(form_.Configuration());
    }
    const QScopedValueRollback betweenBlocks(betweenWriteBlocks_, true);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
