#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;

// A CSV list to write: where, and whether for Excel (CsvList::TForm::Excel).
struct TListFileChoice {
    QString Path;  // empty when the user cancelled
    bool Excel = false;
};

// What a tool of the "Strumenti" menu found, for a modal dialog: a sentence and, when there is
// something to list, a table with its column headings.
struct TReport {
    QString Title;
    QString Text;
    QStringList Columns;
    QList<QStringList> Rows;
};

// The window's modal exchanges with the user and its beep, behind one seam so that tests can
// answer them.
class IUserPrompts {
public:
    virtual ~IUserPrompts() = default;

    // The chosen path, or an empty text when the user cancelled.
    virtual QString OpenFileName() = 0;
    virtual QString SaveFileName() = 0;
    // The same for a CSV list; a list to write comes with its form.
    virtual QString OpenListFileName() = 0;
    virtual TListFileChoice SaveListFileName() = 0;
    // The system's print dialog on `printer`, which it sets up as the user chooses (a printer,
    // or a PDF file); false when the user cancelled. Raises when the system has no printer to
    // offer (Windows with none installed).
    virtual bool ChoosePrinter(QPrinter& printer) = 0;
    // A modal dialog with what a tool found; returns when the user has closed it.
    virtual void ShowReport(const TReport& report) = 0;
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
