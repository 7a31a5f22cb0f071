#pragma once

#include <QString>

// The window's modal exchanges with the user and its beep, behind one seam so that tests can
// answer them.
class IUserPrompts {
public:
    virtual ~IUserPrompts() = default;

    // The chosen path, or an empty text when the user cancelled.
    virtual QString OpenFileName() = 0;
    virtual QString SaveFileName() = 0;
    // The modal error box; returns when the user has closed it.
    virtual void ShowError(const QString& text) = 0;
    // The modal warning box, for something done that the user should look at; returns when the
    // user has closed it.
    virtual void ShowWarning(const QString& text) = 0;
    // A modal question with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& question) = 0;
    // A modal question with "Sì", "No" and "Annulla".
    enum class TAnswer { Yes, No, Cancel };
    virtual TAnswer AskYesNoCancel(const QString& question) = 0;
    // The system's default beep for a refused keystroke.
    virtual void Beep() = 0;
};
