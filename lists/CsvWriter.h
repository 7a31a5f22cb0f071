#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "model/TextBuilder.h"

// A CSV list written a field at a time straight into its bytes, from fields given as UTF-8:
// `delimiter` between the fields, CR LF line ends; a field holding the delimiter, a quote or a
// line end is quoted, with its quotes doubled. A text for each field, row and line, and then one
// for the whole list to convert, cost more than the rest of `export`.
class TCsvWriter {
public:
    // Room made for `size` bytes; more still fit. `delimiter` is an ASCII character, not a blank.
    // The list starts with `start` as it is (a byte-order mark).
    TCsvWriter(char delimiter, qsizetype size, QByteArrayView start = {});

    // What a field is known to hold.
    enum class TContent {
        Any,
        Plain,  // letters, digits and blanks only: it needs neither quotes nor an apostrophe,
                // and is not looked over
    };

    TCsvWriter& Field(QByteArrayView text, TContent content = TContent::Any);
    // `text`, with an apostrophe in front when a spreadsheet would run it as a formula
    // (SpreadsheetCells::Neutralised).
    TCsvWriter& NeutralisedField(QByteArrayView text, TContent content = TContent::Any);
    // `text` neutralised and then as a text formula (SpreadsheetCells::AsTextFormula).
    TCsvWriter& TextFormulaField(QByteArrayView text, TContent content = TContent::Any);
    TCsvWriter& EndRow();

    // The list's bytes.
    QByteArray Bytes();

private:
    // Starts a field: the delimiter after the row's previous one. Returns where it starts.
    qsizetype BeginField() {
        if (rowStarted_) {
            builder_.Append(delimiter_);
        }
        rowStarted_ = true;
        return builder_.Size();
    }
    // Quotes the field from `start` on when it needs it.
    void EndField(qsizetype start);
    void AppendNeutralised(QByteArrayView text);
    // The bytes from `from` on with each of their quotes made `copies` quotes, and inside
    // quotes when `enclose`.
    void RepeatQuotesFrom(qsizetype from, qsizetype copies, bool enclose);

    QByteArray bytes_;
    TByteBuilder builder_{bytes_};
    char delimiter_;
    bool rowStarted_ = false;
};
