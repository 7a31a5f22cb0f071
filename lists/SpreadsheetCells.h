#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Cells of the CSV lists as spreadsheets take them.
namespace SpreadsheetCells {

// A text a spreadsheet would run as a formula (one starting with '=', '+', '-' or '@') gets
// an apostrophe in front, the usual defence; so does one starting with a tab or a line end,
// which a spreadsheet may drop before it looks for a formula, and one that already starts with
// apostrophes followed by any of these, so that Restored() gives every text back unchanged.
QString Neutralised(const QString& text);
// True when Neutralised() puts an apostrophe in front of `text`.
bool NeedsApostrophe(QStringView text);
// The same for a text as UTF-8.
bool NeedsApostrophe(QByteArrayView utf8);
// What Neutralised() puts in front.
constexpr QChar Apostrophe = u'\'';

// The text of a cell written by Neutralised(): a slice of `cell`. Inline: an import restores two
// cells of every row, almost none of which starts with an apostrophe.
inline QStringView Restored(QStringView cell) {
    return cell.startsWith(Apostrophe) && NeedsApostrophe(cell.sliced(1)) ? cell.sliced(1) : cell;
}

// ="0612345678": a formula that gives the text itself, so that a spreadsheet keeps a
// number's leading zeros and all its 24 digits instead of reading it as a quantity.
QString AsTextFormula(const QString& text);
// The text of such a cell, a slice of `cell`, or `unquoted` filled with it when its quotes were
// doubled; `cell` itself when it is none.
QStringView WithoutTextFormula(QStringView cell, QString& unquoted);

}  // namespace SpreadsheetCells
