#pragma once

#include <QStringList>

#include "ui/UserPrompts.h"

// Answers the window's dialogs without a user: the file dialogs return a set path, the print
// dialog is cancelled, a Yes-or-No
// question is answered Yes, one that also offers "Annulla" No (nothing is saved on the way out),
// and an error box is only recorded, so a run that went wrong can say so instead of hanging.
class TBenchPrompts : public IUserPrompts {
public:
    void SetFileName(const QString& path) { fileName_ = path; }
    const QStringList& Errors() const { return errors_; }

    QString OpenFileName() override { return fileName_; }
    QString SaveFileName() override { return fileName_; }
    QString OpenListFileName() override { return fileName_; }
    TListFileChoice SaveListFileName() override { return {fileName_}; }
    bool ChoosePrinter(QPrinter&) override { return false; }
    void ShowReport(const TReport&) override {}
    void ShowError(const QString& text) override { errors_ << text; }
    void ShowWarning(const QString&) override {}
    bool AskYesNo(const QString&) override { return true; }
    TAnswer AskYesNoCancel(const QString&) override { return TAnswer::No; }
    void Beep() override {}

private:
    QString fileName_;
    QStringList errors_;
};
