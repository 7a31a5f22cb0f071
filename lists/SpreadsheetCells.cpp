#include "lists/SpreadsheetCells.h"

namespace SpreadsheetCells {

namespace {

const QString kQuote = QStringLiteral("\"");
const QString kDoubledQuote = QStringLiteral("\"\"");
const QString kFormulaStart = QStringLiteral("=\"");

bool MayRunAsFormula(QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    switch (text.front().unicode()) {
        case u'=':
        case u'+':
        case u'-':
        case u'@':
        case u'\t':
        case u'\r':
        case u'\n':
            return true;
        default:
            return false;
    }
}

}  // namespace

bool NeedsApostrophe(QStringView text) {
    qsizetype apostrophes = 0;
    while (apostrophes < text.size() && text[apostrophes] == Apostrophe) {
        ++apostrophes;
    }
    return MayRunAsFormula(text.sliced(apostrophes));
}

QString Neutralised(const QString& text) {
    return NeedsApostrophe(text) ? Apostrophe + text : text;
}

QString AsTextFormula(const QString& text) {
    QString inner = text;
    return kFormulaStart + inner.replace(kQuote, kDoubledQuote) + kQuote;
}

QStringView WithoutTextFormula(QStringView cell, QString& unquoted) {
    // Told by the first character for almost every cell.
    if (cell.isEmpty() || cell.front() != kFormulaStart.front() ||
        cell.size() < kFormulaStart.size() + kQuote.size() || !cell.startsWith(kFormulaStart) ||
        !cell.endsWith(kQuote)) {
        return cell;
    }
    const QStringView inside =
        cell.sliced(kFormulaStart.size(), cell.size() - kFormulaStart.size() - 1);
    if (!inside.contains(kQuote)) {
        return inside;
    }
    unquoted = inside.toString();
    unquoted.replace(kDoubledQuote, kQuote);
    // Only the exact form AsTextFormula() writes; any other formula stays as it is.
    return AsTextFormula(unquoted) == cell ? QStringView(unquoted) : cell;
}

}  // namespace SpreadsheetCells
