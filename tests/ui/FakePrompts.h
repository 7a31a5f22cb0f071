#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <functional>

#include "Rendered.h"
#include "model/Error.h"
#include "tests/support/TestFiles.h"
#include "ui/ReportDialog.h"
#include "ui/UserPrompts.h"

inline QString PaintedReport(QDialog& dialog) {
    QStringList parts{Rendered::Texts(*dialog.findChild<QLabel*>()).join(QLatin1Char(' '))};
    if (auto* table = dialog.findChild<QTableWidget*>()) {
        parts << Rendered::Texts(*table->horizontalHeader()) << Rendered::Texts(*table->viewport());
    }
    parts << Rendered::Texts(*dialog.findChild<QDialogButtonBox*>());
    return parts.join(QStringLiteral(" | "));
}

// The error box's text for a file that is not there: the system's message, with the full stop
// the box adds unless the system's text has one (Windows' has).
inline QString MissingFileBoxText() {
    const QString message = MissingFileMessage();
    return message.endsWith(u'.') ? message : message + u'.';
}

// Answers the window's dialogs and questions from the test and records the error and warning
// boxes, the questions, the beeps and the tools' dialogs, each as the real dialog shows it.
class TFakePrompts : public IUserPrompts {
public:
    QString OpenFileName() override {
        ++OpenDialogs;
        if (OnDialog) {
            OnDialog();
        }
        return OpenAnswer;
    }
    QString SaveFileName() override {
        ++SaveDialogs;
        if (OnDialog) {
            OnDialog();
        }
        return SaveAnswer;
    }
    QString OpenListFileName() override {
        ++OpenDialogs;
        return OpenListAnswer;
    }
    TListFileChoice SaveListFileName() override {
        ++SaveDialogs;
        return SaveListAnswer;
    }
    // Prints into the PDF file PrintAnswer names; cancels when it is empty. Raises
    // PrintRefusal instead when it is set.
    bool ChoosePrinter(QPrinter& printer) override {
        ++PrintDialogs;
        if (!PrintRefusal.isEmpty()) {
            throw TError(PrintRefusal);
        }
        if (PrintAnswer.isEmpty()) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintAnswer);
        return true;
    }
    void ShowReport(const TReport& report) override {
        Reports << report;
        const auto dialog = MakeReportDialog(report);
        ReportTexts << PaintedReport(*dialog);
    }
    void ShowError(const QString& text) override {
        Errors << text;
        if (OnError) {
            OnError();
        }
    }
    void ShowWarning(const QString& text) override { Warnings << text; }
    bool AskYesNo(const QString& question) override {
        Questions << question;
        if (OnQuestion) {
            OnQuestion();
        }
        return Answer;
    }
    TAnswer AskYesNoCancel(const QString& question) override {
        Questions << question;
        if (OnQuestion) {
            OnQuestion();
        }
        return ThreeWayAnswer;
    }
    void Beep() override { ++Beeps; }

    QString OpenAnswer;  // empty: the user cancels
    QString SaveAnswer;
    QString OpenListAnswer;
    TListFileChoice SaveListAnswer;
    QString PrintAnswer;   // the PDF file to print into; empty: the user cancels
    QString PrintRefusal;  // as a system with no printer to offer
    int OpenDialogs = 0;
    int SaveDialogs = 0;
    int PrintDialogs = 0;
    QList<TReport> Reports;
    // What each report's dialog paints: its sentence (however it is wrapped), the table's
    // headings, its cells row by row and the buttons, joined by " | ".
    QStringList ReportTexts;
    QStringList Errors;
    QStringList Warnings;
    QStringList Questions;
    bool Answer = true;  // Yes
    // To a question that also offers "Annulla"; No leaves things as they would be without it.
    TAnswer ThreeWayAnswer = TAnswer::No;
    int Beeps = 0;
    // Runs while a file dialog is shown.
    std::function<void()> OnDialog;
    // Runs inside the error box, as the modal loop would run other events.
    std::function<void()> OnError;
    // Runs while a question is asked.
    std::function<void()> OnQuestion;
};
