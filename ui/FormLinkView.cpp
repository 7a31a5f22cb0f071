#include "ui/FormLinkView.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <utility>

#include "ui/AutoSizeLabel.h"
#include "ui/ErrorGuard.h"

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

void SetSignalBarColour(QProgressBar& bar) {
    QPalette palette = bar.palette();
    palette.setColor(QPalette::Highlight, QColor(0, 255, 0));
    bar.setPalette(palette);
}

TFormLinkView::TFormLinkView(const TFormLinkWidgets& widgets, const TConfiguration& configuration,
                             IUserPrompts& prompts, TEndHandler onEnded)
    : widgets_(widgets),
      configuration_(configuration),
      prompts_(prompts),
      onEnded_(std::move(onEnded)) {}

void TFormLinkView::SetPortCaption(const QString& text) {
    widgets_.LabelCom->SetCaption(text);
}

void TFormLinkView::SetStatusText(const QString& text) {
    widgets_.Label13->setText(text);
}

void TFormLinkView::SetLinkText(const QString& text) {
    widgets_.Label17->SetCaption(text);
}

void TFormLinkView::SetSignalText(const QString& text) {
    widgets_.Label18->SetCaption(text);
}

void TFormLinkView::SetTransferProgress(int position) {
    SetClampedValue(widgets_.ProgressBar1, position);
}

void TFormLinkView::SetSignalLevel(int position) {
    SetSignalBarColour(*widgets_.ProgressBar2);
    SetClampedValue(widgets_.ProgressBar2, position);
}

void TFormLinkView::SetLinkButtonsEnabled(bool enabled) {
    widgets_.Bleggi->setEnabled(enabled);
    widgets_.BScrivi->setEnabled(enabled);
    widgets_.BCom->setEnabled(enabled);
}

void TFormLinkView::ClearEditors() {
    widgets_.ENome->clear();
    widgets_.ENumero->clear();
}

// An operation started by a click between two blocks of a write ends inside the write: the
// write reports its own end.
void TFormLinkView::OperationEnded(TLinkOutcome outcome) {
    if (betweenWriteBlocks_) {
        return;
    }
    const std::optional<TConfigurationSnapshot> written = std::exchange(writing_, std::nullopt);
    onEnded_(outcome, written ? &*written : nullptr);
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
    QCoreApplication::sendPostedEvents(widgets_.Window, QEvent::UpdateRequest);
}

void TFormLinkView::ProcessMessages() {
    if (!writing_) {
        writing_.emplace(configuration_);
    }
    const QScopedValueRollback betweenBlocks(betweenWriteBlocks_, true);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
