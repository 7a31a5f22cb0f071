#include "ui/WidgetPrompts.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

QString AskForDataFile(QFileDialog::AcceptMode mode) {
    QFileDialog dialog(QApplication::activeWindow());
    ConfigureDataFileDialog(dialog, mode);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

void ConfigureDataFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode) {
    dialog.setAcceptMode(mode);
    dialog.setNameFilter(QStringLiteral("Data File (*.dat)"));
    // The filter shows as "Data File", without its pattern.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(QStringLiteral("dat"));
}

namespace {

std::unique_ptr<QMessageBox> MakeBox(QMessageBox::Icon icon, const QString& text,
                                     QMessageBox::StandardButtons buttons) {
    auto box = std::make_unique<QMessageBox>(icon, QGuiApplication::applicationDisplayName(), text,
                                             buttons, QApplication::activeWindow());
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeErrorBox(const QString& text) {
    return MakeBox(QMessageBox::Critical, text, QMessageBox::Ok);
}

std::unique_ptr<QMessageBox> MakeWarningBox(const QString& text) {
    return MakeBox(QMessageBox::Warning, text, QMessageBox::Ok);
}

std::unique_ptr<QMessageBox> MakeQuestionBox(const QString& question) {
    auto box = MakeBox(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::No);
    return box;
}

QString TWidgetPrompts::OpenFileName() {
    return AskForDataFile(QFileDialog::AcceptOpen);
}

QString TWidgetPrompts::SaveFileName() {
    return AskForDataFile(QFileDialog::AcceptSave);
}

void TWidgetPrompts::ShowError(const QString& text) {
    MakeErrorBox(text)->exec();
}

void TWidgetPrompts::ShowWarning(const QString& text) {
    MakeWarningBox(text)->exec();
}

bool TWidgetPrompts::AskYesNo(const QString& question) {
    return MakeQuestionBox(question)->exec() == QMessageBox::Yes;
}

void TWidgetPrompts::Beep() {
    QApplication::beep();
}
