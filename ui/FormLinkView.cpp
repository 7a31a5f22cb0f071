#include "ui/FormLinkView.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>

#include "ui/AutoSizeLabel.h"
#include "ui/MainUnit.h"

namespace {

// A progress bar ignores a position outside its range; the design shows one above the
// maximum as a full bar.
void SetClampedValue(QProgressBar* bar, int position) {
    bar->setValue(qBound(bar->minimum(), position, bar->maximum()));
}

}  // namespace

TFormLinkView::TFormLinkView(TForm1& form) : form_(form) {}

QString TFormLinkView::PortCaption() const {
    return form_.LabelCom()->text();
}

void TFormLinkView::SetPortCaption(const QString& text) {
    windowChanged_ = true;
    form_.LabelCom()->SetCaption(text);
}

void TFormLinkView::SetStatusText(const QString& text) {
    windowChanged_ = true;
    form_.Label13()->setText(text);
}

void TFormLinkView::SetLinkText(const QString& text) {
    windowChanged_ = true;
    form_.Label17()->SetCaption(text);
}

void TFormLinkView::SetSignalText(const QString& text) {
    windowChanged_ = true;
    form_.Label18()->SetCaption(text);
}

void TFormLinkView::SetTransferProgress(int position) {
    transferBarChanged_ = true;
    SetClampedValue(form_.ProgressBar1(), position);
}

void TFormLinkView::SetSignalLevel(int position) {
    windowChanged_ = true;
    form_.SetSignalBarColour();
    SetClampedValue(form_.ProgressBar2(), position);
}

void TFormLinkView::SetLinkButtonsEnabled(bool enabled) {
    windowChanged_ = true;
    form_.Bleggi()->setEnabled(enabled);
    form_.BScrivi()->setEnabled(enabled);
    form_.BCom()->setEnabled(enabled);
}

void TFormLinkView::ClearEditors() {
    windowChanged_ = true;
    form_.ENome()->clear();
    form_.ENumero()->clear();
}

void TFormLinkView::RepaintNow() {
    if (transferBarChanged_ && !windowChanged_) {
        form_.ProgressBar1()->repaint();
    } else {
        form_.repaint();
    }
    windowChanged_ = false;
    transferBarChanged_ = false;
}

void TFormLinkView::ProcessMessages() {
    const QScopedValueRollback betweenBlocks(betweenWriteBlocks_, true);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
