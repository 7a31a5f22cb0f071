/*
 * Answers the window's prompts with modal Qt dialogs and message boxes. The free functions set up
 * a dialog or box without running it; the class methods run it and turn the result into a path, a
 * bool or a TAnswer. The four file prompts all end in AskForFile, which shares folder_ between
 * them, so a choice in one decides where the next one opens. The message boxes all come from
 * MakeBox and differ in icon, buttons and defaults.
 */
#include "ui/WidgetPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QStandardPaths>

#include "model/Error.h"
#include "texts/Italian.h"
#include "ui/FreedMemory.h"
#include "ui/Printing.h"
#include "ui/PrintingModule.h"
#include "ui/ReportDialog.h"

void ConfigureDataFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode) {
    dialog.setAcceptMode(mode);
    dialog.setNameFilter(Italian::DataFileFilter());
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

// The parent is whichever window is active at the call, so a box raised from another dialog
// belongs to that dialog; it is null when no window of the program is active.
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
    // Return pressed without reading the question must not confirm it, so No has to be set
    // explicitly.
    box->setDefaultButton(QMessageBox::No);
    return box;
}

std::unique_ptr<QMessageBox> MakeYesNoCancelBox(const QString& question) {
    auto box = MakeBox(QMessageBox::Question, question,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Only the captions change. The buttons keep their standard identities, so exec() still
    // returns Yes, No or Cancel for AskYesNoCancel to switch on.
    box->button(QMessageBox::Yes)->setText(Italian::Yes());
    box->button(QMessageBox::No)->setText(Italian::No());
    box->button(QMessageBox::Cancel)->setText(Italian::Cancel());
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

void ConfigureListFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode,
                             const QString& title) {
    dialog.setAcceptMode(mode);
    dialog.setWindowTitle(title);
    // Reading offers the plain list filter alone. ExcelListChosen recognises the second filter by
    // its text, so the two texts must differ and the dialog must be given exactly this one.
    dialog.setNameFilters(mode == QFileDialog::AcceptSave
                              ? QStringList{Italian::ListFilter(), Italian::ExcelListFilter()}
                              : QStringList{Italian::ListFilter()});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
}

bool ExcelListChosen(const QFileDialog& dialog) {
    return dialog.selectedNameFilter() == Italian::ExcelListFilter();
}

QString TWidgetPrompts::AskForDataFile(QFileDialog::AcceptMode mode) {
    QFileDialog dialog(QApplication::activeWindow());
    ConfigureDataFileDialog(dialog, mode);
    return AskForFile(dialog);
}

// The folder is set each time, so that it is this run's alone, whatever Qt's dialog may have
// recorded in its own settings file in an earlier run.
QString TWidgetPrompts::AskForFile(QFileDialog& dialog) {
    // folder_ is empty until a first file has been accepted. After "/home/u/lists/a.csv" is chosen
    // it is "/home/u/lists", and the next dialog, for lists or data files alike, opens there.
    dialog.setDirectory(folder_.isEmpty() ? FirstFolder() : folder_);
    const int result = dialog.exec();
    // Placed before the early return so that it runs after a cancelled dialog too.
    ReturnFreedMemoryWhenIdle();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    const QString path = dialog.selectedFiles().constFirst();
    // Reached only with an accepted file: cancelling leaves the remembered folder as it was, even
    // if the user browsed elsewhere.
    folder_ = QFileInfo(path).absolutePath();
    return path;
}

QString TWidgetPrompts::OpenFileName() {
    return AskForDataFile(QFileDialog::AcceptOpen);
}

QString TWidgetPrompts::SaveFileName() {
    return AskForDataFile(QFileDialog::AcceptSave);
}

QString TWidgetPrompts::OpenListFileName() {
    QFileDialog dialog(QApplication::activeWindow());
    ConfigureListFileDialog(dialog, QFileDialog::AcceptOpen, Italian::ImportListTitle());
    return AskForFile(dialog);
}

TListFileChoice TWidgetPrompts::SaveListFileName() {
    QFileDialog dialog(QApplication::activeWindow());
    ConfigureListFileDialog(dialog, QFileDialog::AcceptSave, Italian::ExportListTitle());
    const QString path = AskForFile(dialog);
    // The filter is read from the dialog after it has run, while it still exists. On cancel Path
    // is empty and Excel merely tells which filter was selected, so callers must test Path first.
    return {path, ExcelListChosen(dialog)};
}

bool TWidgetPrompts::ChoosePrinter(QPrinter& printer) {
    const TDialogOutcome outcome =
        Printing().RunDialog(printer, QApplication::activeWindow(), Italian::PrintSheetTitle());
    // Thrown rather than returned, because false already tells the caller that the user cancelled.
    if (outcome == TDialogOutcome::NoPrinter) {
        throw TError(Italian::PrintFailed());
    }
    return outcome == TDialogOutcome::Chosen;
}

void TWidgetPrompts::ShowReport(const TReport& report) {
    MakeReportDialog(report)->exec();
}

void TWidgetPrompts::ShowError(const QString& text) {
    // The temporary unique_ptr lives to the end of the statement, so the box exists for all of
    // exec() and is destroyed once the user has closed it.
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
        // Any result other than Yes or No counts as Cancel, the answer that does nothing.
        default:
            return TAnswer::Cancel;
    }
}

void TWidgetPrompts::Beep() {
    QApplication::beep();
}
