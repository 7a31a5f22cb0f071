#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

#include "model/MessageArguments.h"
#include "texts/MessageKinds.h"

class TCsvReader;
class TNumberDirectory;

// A problem with one line of the list (Line 0: the list as a whole), with the arguments its kind
// names (texts/MessageKinds.h).
struct TImportProblem {
    using TKind = TImportProblemKind;
    int Line;
    TKind Kind;
    TMessageArguments Arguments;

    friend bool operator==(const TImportProblem&, const TImportProblem&) = default;
};

// Something an accepted list did that the user should know (texts/MessageKinds.h).
struct TImportWarning {
    using TKind = TImportWarningKind;
    TKind Kind;
    TMessageArguments Arguments;

    friend bool operator==(const TImportWarning&, const TImportWarning&) = default;
};

// A row of the list as it was stored: its slot, and its name and number as checked, views into
// the list's text or the reader's (TCsvRecord), valid while they are. An empty number cleared
// the slot.
struct TImportedRow {
    int Line;
    int Slot;
    QStringView Name;
    QStringView Number;
};

struct TImportReport {
    QList<TImportProblem> Errors;
    QList<TImportWarning> Warnings;
    std::vector<TImportedRow> Rows;  // in the list's order; none when there are errors
};

// What becomes of the slots the list does not name.
enum class TImportMode {
    Replace,  // emptied: the list is the whole directory
    Merge,    // kept as they are
};

// Stores a list with the columns slot, name and number (or the window's headings N:, NOME
// and NUMERO:, in any case and order) into `directory`, each row as the window's Insert
// stores it. Other columns are ignored with one warning naming them. Cells written against
// spreadsheet formulas (SpreadsheetCells) are taken back. A row with a slot and an empty number
// empties that slot. Every row is checked first; when any fails, Errors lists every problem and
// the directory is left as it was. Rows without a slot take, in order, the slots that no row
// names (with Merge, only those that hold neither a name nor a digit either). A number
// found in more than one slot of the result is a warning. A list of more rows than slots is
// refused with one problem for the rows beyond, which are not checked.
TImportReport ImportDirectory(TCsvReader& reader, TNumberDirectory& directory, TImportMode mode);
