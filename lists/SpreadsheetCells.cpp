#include "lists/SpreadsheetCells.h"

namespace SpreadsheetCells {

namespace {

constexpr QChar kApostrophe = u'\'';
const QString kQuote = QStringLiteral("\"");
const QString kDoubledQuote = QStringLiteral("\"\"");
const QString kFormulaStart = QStringLiteral("=\"");

bool MayRunAsFormula(const QString& text) {
    static const QString starts = QStringLiteral("=+-@\t\r\n");
    return !text.isEmpty() && starts.contains(text.front());
}

bool NeedsApostrophe(const QString& text) {
    qsizetype apostrophes = 0;
    while (apostrophes < text.size() && text[apostrophes] == kApostrophe) {
        ++apostrophes;
    }
    return MayRunAsFormula(text.mid(apostrophes));
}

}  // namespace

QString Neutralised(const QString& text) {
    return NeedsApostrophe(text) ? kApostrophe + text : text;
}

QString Restored(const QString& cell) {
    return cell.startsWith(kApostrophe) && NeedsApostrophe(cell.mid(1)) ? cell.mid(1) : cell;
}

QString AsTextFormula(const QString& text) {
    QString inner = text;
    return kFormulaStart + inner.replace(kQuote, kDoubledQuote) + kQuote;
}

QString WithoutTextFormula(const QString& cell) {
    if (cell.size() < kFormulaStart.size() + kQuote.size() || !cell.startsWith(kFormulaStart) ||
        !cell.endsWith(kQuote)) {
        return cell;
    }
    QString text = cell.mid(kFormulaStart.size(), cell.size() - kFormulaStart.size() - 1);
    text.replace(kDoubledQuote, kQuote);
    // Only the exact form AsTextFormula() writes; any other formula stays as it is.
    return AsTextFormula(text) == cell ? text : cell;
}

}  // namespace SpreadsheetCells
