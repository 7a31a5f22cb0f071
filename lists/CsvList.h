#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class TNumberDirectory;

// The directory as a CSV list: the bytes `export` writes and the text `import` reads.
namespace CsvList {

enum class TForm {
    Plain,  // comma-separated UTF-8
    Excel,  // for Excel with Italian regional settings: semicolons, a byte-order mark, and
            // each number as a text formula
};

// The header line and a row for every slot that holds a name or a digit, each cell a
// spreadsheet would run as a formula neutralised (SpreadsheetCells).
QByteArray Exported(const TNumberDirectory& directory, TForm form);

// The UTF-8 byte-order mark the Excel form starts with.
QByteArrayView ByteOrderMark();

// The text of a list saved as UTF-8, with or without a byte-order mark.
struct TText {
    QString Text;
    int LineNotUtf8 = 0;  // the line of the first byte that is not UTF-8; 0 when there is none
};
TText Decoded(QByteArrayView bytes);

}  // namespace CsvList
