#include "lists/SpreadsheetCells.h"

namespace SpreadsheetCells {

namespace {

const QString kQuote = QStringLiteral("\"");
const QString kDoubledQuote = QStringLiteral("\"\"");
const QString kFormulaStart = QStringLiteral("=\"");

char16_t Code(QChar c) {
    return c.unicode();
}
char16_t Code(char byte) {
    return uchar(byte);
}

// Every character looked at is ASCII, so a text's UTF-8 bytes answer as its UTF-16 does.
template <typename View>
bool MayRunAsFormula(View text) {
    if (text.isEmpty()) {
        return false;
    }
    switch (Code(text.front())) {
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

template <typename View>
bool NeedsApostropheIn(View text) {
    qsizetype apostrophes = 0;
    while (apostrophes < text.size() && Code(text[apostrophes]) == Apostrophe) {
        ++apostrophes;
    }
    return MayRunAsFormula(text.sliced(apostrophes));
}

}  // namespace

bool NeedsApostrophe(QStringView text) {
    return NeedsApostropheIn(text);
}

bool NeedsApostrophe(QByteArrayView utf8) {
    return NeedsApostropheIn(utf8);
}

QString Neutralised(const QString& text) {
    return NeedsApostrophe(text) ? Apostrophe + text : text;
}

QString AsTextFormula(const QString& text) {
    QString inner = text;
    return kFormulaStart + inner.replace(kQuote, kDoubledQuote) + kQuote;
}

QStringView WithoutTextFormula(QStringView cell, QString& unquoted) {
    // Told character by character rather than through Qt's comparisons: an import asks this of
    // every row's number, almost none of which is such a formula.
    if (cell.size() < kFormulaStart.size() + kQuote.size() || cell[0] != u'=' || cell[1] != u'"' ||
        cell.back() != u'"') {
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
