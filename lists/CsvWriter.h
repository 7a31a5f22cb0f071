#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "model/TextBuilder.h"

// A CSV text written a field at a time straight into one text: `delimiter` between the fields,
// CR LF line ends; a field holding the delimiter, a quote or a line end is quoted, with its
// quotes doubled. A text for each field, row and line cost more than the rest of `export`.
class TCsvWriter {
public:
    // Room made for `size` characters; more still fit.
    TCsvWriter(QChar delimiter, qsizetype size);

    TCsvWriter& Field(QStringView text);
    // A field of digits only, which never needs quotes: not looked over.
    TCsvWriter& DigitsField(QStringView digits);
    // `text`, with an apostrophe in front when a spreadsheet would run it as a formula
    // (SpreadsheetCells::Neutralised).
    TCsvWriter& NeutralisedField(QStringView text);
    // `text` neutralised and then as a text formula (SpreadsheetCells::AsTextFormula).
    TCsvWriter& TextFormulaField(QStringView text);
    TCsvWriter& EndRow();

    // `prefix`, then the text as UTF-8.
    QByteArray Utf8(QByteArrayView prefix = {});

private:
    // Starts a field: the delimiter after the row's previous one. Returns where it starts.
    qsizetype BeginField();
    // Quotes the field from `start` on when it needs it.
    void EndField(qsizetype start);
    void AppendNeutralised(QStringView text);
    // The text from `from` on with each of its quotes made `copies` quotes, and inside quotes
    // when `enclose`.
    void RepeatQuotesFrom(qsizetype from, qsizetype copies, bool enclose);

    QString text_;
    TTextBuilder builder_{text_};
    QChar delimiter_;
    bool rowStarted_ = false;
};
