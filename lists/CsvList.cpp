#include "lists/CsvList.h"

#include <QStringDecoder>

#include "lists/CsvWriter.h"
#include "model/NumberDirectory.h"
#include "model/SlotText.h"
#include "model/TextBuilder.h"

namespace CsvList {

namespace {

// Excel takes a list as UTF-8 only after this mark; without it the accents come out wrong.
const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// A slot's row at its widest when no cell needs quotes and every character is ASCII: its number,
// its name, its number as a text formula, the delimiters and the line end.
constexpr qsizetype kRowSize =
    3 + 1 + TNumberDirectory::NameWidth + 1 + 4 + TNumberDirectory::DigitCellCount + 3 + 2;

TCsvWriter::TContent Content(bool plain) {
    return plain ? TCsvWriter::TContent::Plain : TCsvWriter::TContent::Any;
}

bool IsLineEnd(char byte) {
    return byte == '\n' || byte == '\r';
}

bool IsUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Lines end as the reader ends them: CR LF, LF or CR. No byte of a UTF-8 sequence is a line
// end, so each line can be decoded on its own.
int FirstLineNotUtf8(QByteArrayView bytes) {
    int line = 1;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && !IsLineEnd(bytes[end])) {
            ++end;
        }
        if (!IsUtf8(bytes.sliced(start, end - start))) {
            return line;
        }
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
        ++line;
    }
    return line;
}

}  // namespace

QByteArray Exported(const TNumberDirectory& directory, TForm form) {
    // Excel with Italian (and most European) regional settings splits columns at semicolons.
    const bool excel = form == TForm::Excel;
    TCsvWriter csv(excel ? ';' : ',', (TNumberDirectory::SlotCount + 1) * kRowSize,
                   excel ? QByteArrayView(kByteOrderMark) : QByteArrayView());
    csv.Field("slot").Field("name").Field("number").EndRow();
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        const TDirectoryEntry& entry = directory.Entry(slot);
        if (!SlotText::InUse(entry)) {
            continue;
        }
        // Most names and numbers are letters, digits and blanks: known to need nothing, they are
        // not looked over again.
        const SlotText::TSlotUtf8 texts(entry);
        csv.Field(TDecimalBytes(slot).View(), TCsvWriter::TContent::Plain)
            .NeutralisedField(texts.Name(), Content(texts.NameIsPlain()));
        const TCsvWriter::TContent number = Content(texts.NumberIsPlain());
        if (excel) {
            csv.TextFormulaField(texts.Number(), number);
        } else {
            csv.NeutralisedField(texts.Number(), number);
        }
        csv.EndRow();
    }
    return csv.Bytes();
}

QByteArrayView ByteOrderMark() {
    return kByteOrderMark;
}

TText Decoded(QByteArrayView bytes) {
    if (bytes.startsWith(kByteOrderMark)) {
        bytes = bytes.sliced(kByteOrderMark.size());
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    TText decoded{decoder.decode(bytes)};
    if (decoder.hasError()) {
        decoded.Text.clear();
        decoded.LineNotUtf8 = FirstLineNotUtf8(bytes);
    }
    return decoded;
}

}  // namespace CsvList
