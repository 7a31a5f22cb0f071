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

std::unique_ptr<QMessageBox> MakeErrorBox(const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical,
                                             QGuiApplication::applicationDisplayName(), text,
                                             QMessageBox::Ok, QApplication::activeWindow());
    box->setWindowModality(Qt::ApplicationModal);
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

void TWidgetPrompts::Beep() {
    QApplication::beep();
}
