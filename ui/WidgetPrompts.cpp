#include "ui/WidgetPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QStandardPaths>

void ConfigureDataFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode) {
    dialog.setAcceptMode(mode);
    dialog.setNameFilter(QStringLiteral("Data File (*.dat)"));
    // The filter shows as "Data File", without its pattern.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(QStringLiteral("dat"));
}

namespace {

// Where the session's first file dialog opens. On Windows the user's Documents, where programs
// keep a user's files: started from the Start menu, the program runs in its installation
// folder. Elsewhere the folder it was started in.
QString FirstFolder() {
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    return QDir::currentPath();
#endif
}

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

std::unique_ptr<QMessageBox> MakeYesNoCancelBox(const QString& question) {
    auto box = MakeBox(QMessageBox::Question, question,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box->button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
    box->button(QMessageBox::No)->setText(QStringLiteral("No"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

// Set each time, so that the folder is this run's alone, whatever Qt's dialog may have recorded
// in its own settings file in an earlier run.
QString TWidgetPrompts::AskForDataFile(QFileDialog::AcceptMode mode) {
    QFileDialog dialog(QApplication::activeWindow());
    ConfigureDataFileDialog(dialog, mode);
    dialog.setDirectory(folder_.isEmpty() ? FirstFolder() : folder_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    const QString path = dialog.selectedFiles().constFirst();
    folder_ = QFileInfo(path).absolutePath();
    return path;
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

IUserPrompts::TAnswer TWidgetPrompts::AskYesNoCancel(const QString& question) {
    switch (MakeYesNoCancelBox(question)->exec()) {
        case QMessageBox::Yes:
            return TAnswer::Yes;
        case QMessageBox::No:
            return TAnswer::No;
        default:
            return TAnswer::Cancel;
    }
}

void TWidgetPrompts::Beep() {
    QApplication::beep();
}
