#include "lists/CsvList.h"

#include <QStringDecoder>

#include "lists/CsvWriter.h"
#include "lists/SpreadsheetCells.h"
#include "model/NumberDirectory.h"
#include "model/SlotText.h"

namespace CsvList {

namespace {

// Excel takes a list as UTF-8 only after this mark; without it the accents come out wrong.
const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

QList<QStringList> Rows(const TNumberDirectory& directory, TForm form) {
    QList<QStringList> rows{
        {QStringLiteral("slot"), QStringLiteral("name"), QStringLiteral("number")}};
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        const TDirectoryEntry& entry = directory.Entry(slot);
        if (!SlotText::InUse(entry)) {
            continue;
        }
        const QString number = SpreadsheetCells::Neutralised(SlotText::Number(entry));
        rows.append({QString::number(slot), SpreadsheetCells::Neutralised(SlotText::Name(entry)),
                     form == TForm::Excel ? SpreadsheetCells::AsTextFormula(number) : number});
    }
    return rows;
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
    return form == TForm::Excel ? kByteOrderMark + WriteCsv(Rows(directory, form), QLatin1Char(';'))
                                : WriteCsv(Rows(directory, form));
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
