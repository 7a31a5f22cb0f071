#include "lists/CsvWriter.h"

#include <algorithm>
#include <cstring>

#include "lists/SpreadsheetCells.h"

namespace {

// UTF-8 holds no ASCII byte inside another character's bytes: the quotes, delimiters and
// line ends of a field are found and doubled among its bytes.
constexpr char kQuote = '"';
// The bytes the compiler's vector loop takes at once.
constexpr qsizetype kBlock = 16;

}  // namespace

TCsvWriter::TCsvWriter(char delimiter, qsizetype size, QByteArrayView start)
    : delimiter_(delimiter) {
    bytes_.reserve(start.size() + size);
    builder_.Append(start);
}

TCsvWriter& TCsvWriter::Field(QByteArrayView text, TContent content) {
    const qsizetype start = BeginField();
    builder_.Append(text);
    if (content == TContent::Any) {
        EndField(start);
    }
    return *this;
}

TCsvWriter& TCsvWriter::NeutralisedField(QByteArrayView text, TContent content) {
    if (content == TContent::Plain) {
        return Field(text, content);
    }
    const qsizetype start = BeginField();
    AppendNeutralised(text);
    EndField(start);
    return *this;
}

TCsvWriter& TCsvWriter::TextFormulaField(QByteArrayView text, TContent content) {
    // ="text" with the text's quotes doubled: a field that holds quotes, so it is quoted with
    // its quotes doubled once more. Written so straight away.
    BeginField();
    builder_.Append("\"=\"\"");
    if (content == TContent::Plain) {
        builder_.Append(text);
    } else {
        const qsizetype inner = builder_.Size();
        AppendNeutralised(text);
        RepeatQuotesFrom(inner, 4, false);
    }
    builder_.Append("\"\"\"");
    return *this;
}

TCsvWriter& TCsvWriter::EndRow() {
    builder_.Append("\r\n");
    rowStarted_ = false;
    return *this;
}

QByteArray TCsvWriter::Bytes() {
    builder_.Finish();
    return bytes_;
}

void TCsvWriter::EndField(qsizetype start) {
    // Added up, not searched, so that the compiler takes many bytes at a time. Blanks after
    // the field, up to a whole number of 16 bytes, spare that loop its byte-at-a-time end, which
    // would be most of a name or a number.
    const qsizetype end = builder_.Size();
    builder_.Fill(kBlock, ' ');
    const qsizetype blocks = (end - start + kBlock - 1) / kBlock;
    char special = 0;
    for (const char c : builder_.Written().sliced(start, blocks * kBlock)) {
        special |= char((c == delimiter_) + (c == kQuote) + (c == '\n') + (c == '\r'));
    }
    builder_.Truncate(end);
    if (special != 0) {
        RepeatQuotesFrom(start, 2, true);
    }
}

void TCsvWriter::AppendNeutralised(QByteArrayView text) {
    if (SpreadsheetCells::NeedsApostrophe(text)) {
        builder_.Append('\'');
    }
    builder_.Append(text);
}

void TCsvWriter::RepeatQuotesFrom(qsizetype from, qsizetype copies, bool enclose) {
    const QByteArrayView text = builder_.Written().sliced(from);
    const qsizetype length = text.size();
    // Looked for with the system's byte search before they are counted: a field seldom holds
    // one, and the search takes many bytes at a time.
    const bool any = !text.isEmpty() && std::memchr(text.data(), kQuote, text.size()) != nullptr;
    const qsizetype quotes = any ? std::count(text.begin(), text.end(), kQuote) : 0;
    const qsizetype added = quotes * (copies - 1) + (enclose ? 2 : 0);
    if (added == 0) {
        return;
    }
    // Moved back from the end into the room after it, so that every byte is copied once.
    char* const end = builder_.Room(added);
    char* const first = end - length;
    char* write = end + added;
    if (enclose) {
        *--write = kQuote;
    }
    for (char* read = end; read != first;) {
        const char c = *--read;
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
