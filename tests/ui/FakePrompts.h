#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "ui/UserPrompts.h"

// Answers the window's dialogs and questions from the test and records the error and warning
// boxes, the questions and the beeps.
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
    int OpenDialogs = 0;
    int SaveDialogs = 0;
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
