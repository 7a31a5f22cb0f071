#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <memory>

#include "ui/UserPrompts.h"

// The file dialogs of the "&Apri" and "&Salva" items: filter "Data File" on *.dat, ".dat"
// appended to a name typed without one, the platform's own titles.
void ConfigureDataFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode);

// The file dialogs of "Importa elenco..." and "Esporta elenco..." (`title`): CSV lists, ".csv"
// appended to a name typed without one; writing offers the Excel form as a second type of file.
void ConfigureListFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode,
                             const QString& title);
// The file type chosen in the save dialog that ConfigureListFileDialog set up, for Excel.
bool ExcelListChosen(const QFileDialog& dialog);

// The error box: stop icon, one OK button, the application's title as caption, modal to every
// window of the program.
std::unique_ptr<QMessageBox> MakeErrorBox(const QString& text);

// The warning box: warning icon, one OK button, the application's title as caption, modal to
// every window of the program.
std::unique_ptr<QMessageBox> MakeWarningBox(const QString& text);

// A question before something that cannot be undone: question icon, Yes and No with No as the
// default, the application's title as caption, modal to every window of the program.
std::unique_ptr<QMessageBox> MakeQuestionBox(const QString& question);

// A question whose answer can also be to do nothing: "Sì" (the default), "No" and "Annulla"
// (also Esc and the title bar's close button), question icon, the application's title as
// caption, modal to every window of the program.
std::unique_ptr<QMessageBox> MakeYesNoCancelBox(const QString& question);

// The real dialogs, the real error box and the system beep. Every file dialog opens in the
// folder of the file last chosen in any of them, for as long as the program runs; the first one
// opens in the working folder.
class TWidgetPrompts : public IUserPrompts {
public:
    QString OpenFileName() override;
    QString SaveFileName() override;
    QString OpenListFileName() override;
    TListFileChoice SaveListFileName() override;
    bool ChoosePrinter(QPrinter& printer) override;
    void ShowReport(const TReport& report) override;
    void ShowError(const QString& text) override;
    void ShowWarning(const QString& text) override;
    bool AskYesNo(const QString& question) override;
    TAnswer AskYesNoCancel(const QString& question) override;
    void Beep() override;

private:
    QString AskForDataFile(QFileDialog::AcceptMode mode);
    // Shows `dialog` in the folder last used; the chosen path, empty when cancelled.
    QString AskForFile(QFileDialog& dialog);

    QString folder_;
};
