#include "lists/CsvWriter.h"

#include <algorithm>

#include "lists/SpreadsheetCells.h"

namespace {

constexpr QChar kQuote = u'"';

}  // namespace

TCsvWriter::TCsvWriter(QChar delimiter, qsizetype size) : delimiter_(delimiter) {
    text_.reserve(size);
}

TCsvWriter& TCsvWriter::Field(QStringView text) {
    const qsizetype start = BeginField();
    builder_.Append(text);
    EndField(start);
    return *this;
}

TCsvWriter& TCsvWriter::DigitsField(QStringView digits) {
    BeginField();
    builder_.Append(digits);
    return *this;
}

TCsvWriter& TCsvWriter::NeutralisedField(QStringView text) {
    const qsizetype start = BeginField();
    AppendNeutralised(text);
    EndField(start);
    return *this;
}

TCsvWriter& TCsvWriter::TextFormulaField(QStringView text) {
    // ="text" with the text's quotes doubled: a field that holds quotes, so it is quoted with
    // its quotes doubled once more. Written so straight away.
    BeginField();
    builder_.Append(u"\"=\"\"");
    const qsizetype inner = builder_.Size();
    AppendNeutralised(text);
    RepeatQuotesFrom(inner, 4, false);
    builder_.Append(u"\"\"\"");
    return *this;
}

TCsvWriter& TCsvWriter::EndRow() {
    builder_.Append(u"\r\n");
    rowStarted_ = false;
    return *this;
}

QByteArray TCsvWriter::Utf8(QByteArrayView prefix) {
    builder_.Finish();
    QByteArray bytes = text_.toUtf8();
    bytes.prepend(prefix);
    return bytes;
}

qsizetype TCsvWriter::BeginField() {
    if (rowStarted_) {
        builder_.Append(delimiter_);
    }
    rowStarted_ = true;
    return builder_.Size();
}

void TCsvWriter::EndField(qsizetype start) {
    // Added up, not searched, so that the compiler takes many characters at a time.
    char16_t special = 0;
    for (const QChar c : builder_.Written().sliced(start)) {
        special |= char16_t((c == delimiter_) + (c == kQuote) + (c == QLatin1Char('\n')) +
                            (c == QLatin1Char('\r')));
    }
    if (special != 0) {
        RepeatQuotesFrom(start, 2, true);
    }
}

void TCsvWriter::AppendNeutralised(QStringView text) {
    if (SpreadsheetCells::NeedsApostrophe(text)) {
        builder_.Append(QLatin1Char('\''));
    }
    builder_.Append(text);
}

void TCsvWriter::RepeatQuotesFrom(qsizetype from, qsizetype copies, bool enclose) {
    const QStringView text = builder_.Written().sliced(from);
    const qsizetype length = text.size();
    qsizetype quotes = 0;
    for (const QChar c : text) {
        quotes += c == kQuote;
    }
    const qsizetype added = quotes * (copies - 1) + (enclose ? 2 : 0);
    if (added == 0) {
        return;
    }
    // Moved back from the end into the room after it, so that every character is copied once.
    QChar* const end = builder_.Room(added);
    QChar* const first = end - length;
    QChar* write = end + added;
    if (enclose) {
        *--write = kQuote;
    }
    for (QChar* read = end; read != first;) {
        const QChar c = *--read;
        if (c == kQuote) {
            write -= copies;
            std::fill_n(write, copies, kQuote);
        } else {
            *--write = c;
        }
    }
    if (enclose) {
        *--write = kQuote;
    }
}
