// Any bytes as a CSV list for `import`. The first byte chooses a header line put before the rest
// (none, or one with commas or semicolons), a byte-order mark and a base (none, a small one
// replaced or merged, a full one merged). Every problem names a line the list has; a list with a
// problem changes nothing; an accepted one stores each row in a slot from 0 to 999 with a name of
// at most 16 characters and a number of number characters only, empties the slots it clears
// (and, replacing, every slot it does not name) and keeps the base's others when merging; its
// export imports back to the same directory. Neutralising any cell read and taking it back gives
// the cell, and what is written never starts as a formula.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "lists/CsvList.h"
#include "lists/CsvReader.h"
#include "lists/DirectoryImport.h"
#include "lists/SpreadsheetCells.h"
#include "model/DirectoryEditing.h"
#include "model/NumberDirectory.h"
#include "model/SlotText.h"

namespace {

using TEntries = std::array<TDirectoryEntry, TNumberDirectory::SlotCount>;

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
const std::array<QByteArray, 4> kHeaders = {
    QByteArray(),
    QByteArrayLiteral("slot,name,number\r\n"),
    QByteArrayLiteral("N:;NOME;NUMERO:\r\n"),
    QByteArrayLiteral("Number;Slot;Name;Note\n"),
};

enum TBase { NoBase, SmallReplaced, SmallMerged, FullMerged, BaseCount };

void Require(bool condition) {
    if (!condition) {
        abort();
    }
}

TEntries EntriesOf(const TNumberDirectory& directory) {
    TEntries entries;
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        entries[slot] = directory.Entry(slot);
    }
    return entries;
}

// The bases, built once: what `import` starts from.
struct TBases {
    std::array<TEntries, BaseCount> Entries;

    TBases() {
        TNumberDirectory directory;
        directory.ClearAll();
        Entries[NoBase] = EntriesOf(directory);
        // Names that a spreadsheet would run, quote or split, and the longest name and number.
        const QList<std::pair<QString, QString>> small = {
            {QStringLiteral("MARIO"), QStringLiteral("0123456789")},
            {QStringLiteral("=SUM(A1)"), QStringLiteral("1")},
            {QStringLiteral("'+39"), QStringLiteral("*2")},
            {QStringLiteral("A;B,\"C\""), QStringLiteral("3")},
            {QString(), QStringLiteral("44")},
            {QStringLiteral(" PERCH\u00C8"), QStringLiteral("5551234")},
            {QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("123456789012345678901234")},
        };
        for (int i = 0; i < small.size(); ++i) {
            directory.StoreEntry(i * 3, small[i].first, small[i].second);
        }
        Entries[SmallReplaced] = Entries[SmallMerged] = EntriesOf(directory);
        for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
            directory.StoreEntry(slot, QStringLiteral("N%1").arg(slot), QString::number(slot));
        }
        Entries[FullMerged] = EntriesOf(directory);
    }
};

const TBases& Bases() {
    static const TBases bases;
    return bases;
}

// The directory an input imports into, built once and set to the base only when the base
// differs or an import changed it: setting 1000 slots cost more than checking most lists.
class TWorkingDirectory {
public:
    TNumberDirectory& StartingFrom(TBase base) {
        if (base != base_) {
            const TEntries& entries = Bases().Entries[base];
            TNumberDirectory::TUpdateScope scope(directory_);
            for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
                directory_.SetEntry(slot, entries[slot]);
            }
            base_ = base;
        }
        return directory_;
    }
    void Changed() { base_ = BaseCount; }

private:
    TNumberDirectory directory_;
    TBase base_ = BaseCount;
};

bool IsLineEnd(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The lines of a text as an editor shows them: CR LF, LF and CR each end one, and a line end
// at the very end starts no new line.
int LineCount(QStringView text) {
    int lines = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() &&
            text[i + 1] == QLatin1Char('\n')) {
            ++i;
        }
        if (IsLineEnd(text[i])) {
            ++lines;
        }
    }
    return text.isEmpty() || IsLineEnd(text.back()) ? lines : lines + 1;
}

void RequireCellsComeBack(TCsvReader& reader) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r\n");
    TCsvRecord record;
    while (reader.Next(record)) {
        for (const QStringView field : record.Fields) {
            const QString cell = field.toString();
            const QString neutralised = SpreadsheetCells::Neutralised(cell);
            Require(SpreadsheetCells::Restored(neutralised) == cell);
            Require(neutralised.isEmpty() || !formulaStarts.contains(neutralised.front()));
            QString unquoted;
            Require(SpreadsheetCells::WithoutTextFormula(SpreadsheetCells::AsTextFormula(cell),
                                                         unquoted) == cell);
        }
    }
}

void RequireProblemsOnLines(const QList<TImportProblem>& problems, QStringView text) {
    const int lines = LineCount(text);
    const bool onlyLineEnds = std::all_of(text.begin(), text.end(), IsLineEnd);
    int previous = 0;
    for (const TImportProblem& problem : problems) {
        Require(problem.Line == 0 ? onlyLineEnds : problem.Line >= 1 && problem.Line <= lines);
        Require(problem.Line >= previous);
        previous = problem.Line;
    }
}

QString UpperAsciiOnly(QString text) {
    for (QChar& c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return text;
}

// Stored rows are as the window's Insert stores them; slots a replacing list does not name are
// as an emptied directory holds them.
void RequireStored(const TNumberDirectory& directory, const TImportReport& report, QStringView text,
                   const TEntries& before, TImportMode mode) {
    static const TDirectoryEntry empty = Bases().Entries[NoBase][0];
    const int lines = LineCount(text);
    std::array<bool, TNumberDirectory::SlotCount> named{};
    for (const TImportedRow& row : report.Rows) {
        Require(row.Line >= 1 && row.Line <= lines);
        Require(row.Slot >= 0 && row.Slot < TNumberDirectory::SlotCount && !named[row.Slot]);
        named[row.Slot] = true;
        const TDirectoryEntry& entry = directory.Entry(row.Slot);
        if (row.Number.isEmpty()) {
            Require(entry == empty);
            continue;
        }
        Require(row.Name.size() <= TNumberDirectory::NameWidth);
        Require(row.Number.size() <= TNumberDirectory::DigitCellCount);
        Require(std::all_of(row.Number.begin(), row.Number.end(), IsNumberCharacter));
        Require(SlotText::Name(entry) ==
                SlotText::WithoutTrailingBlanks(UpperAsciiOnly(row.Name.toString())));
        Require(SlotText::Number(entry) == row.Number);
    }
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        if (!named[slot]) {
            Require(directory.Entry(slot) == (mode == TImportMode::Merge ? before[slot] : empty));
        }
    }
}

// What `export` writes imports back, into an empty directory, to the same slots. Every slot
// of an imported directory and of the bases holds what a store or emptying gives, so they
// compare whole.
void RequireRoundTrip(const TNumberDirectory& directory, CsvList::TForm form) {
    static TNumberDirectory reimported;
    reimported.ClearAll();
    const CsvList::TText decoded = CsvList::Decoded(CsvList::Exported(directory, form));
    Require(decoded.LineNotUtf8 == 0);
    TCsvReader reader(decoded.Text);
    Require(ImportDirectory(reader, reimported, TImportMode::Replace).Errors.isEmpty());
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        Require(directory.Entry(slot) == reimported.Entry(slot));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t choice = data[0];
    const QByteArray& header = kHeaders[choice & 3];
    const bool byteOrderMark = choice & 4;
    const TBase base = TBase((choice >> 3) & 3);
    const TImportMode mode =
        base == SmallMerged || base == FullMerged ? TImportMode::Merge : TImportMode::Replace;

    const QByteArray list =
        (byteOrderMark ? kByteOrderMark : QByteArray()) + header +
        QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const CsvList::TText decoded = CsvList::Decoded(list);
    if (decoded.LineNotUtf8 > 0) {
        const QString bytesAsText = QString::fromLatin1(list);
        Require(decoded.LineNotUtf8 <= LineCount(bytesAsText));
        return 0;
    }

    {
        TCsvReader cells(decoded.Text);
        RequireCellsComeBack(cells);
    }

    static TWorkingDirectory working;
    TNumberDirectory& directory = working.StartingFrom(base);
    const TEntries& before = Bases().Entries[base];
    TCsvReader reader(decoded.Text);
    const TImportReport report = ImportDirectory(reader, directory, mode);
    if (!report.Errors.isEmpty()) {
        RequireProblemsOnLines(report.Errors, decoded.Text);
        Require(report.Rows.empty());
        for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
            Require(directory.Entry(slot) == before[slot]);
        }
        return 0;
    }
    working.Changed();
    RequireStored(directory, report, decoded.Text, before, mode);
    RequireRoundTrip(directory, reader.Delimiter() == QLatin1Char(';') ? CsvList::TForm::Excel
                                                                       : CsvList::TForm::Plain);
    return 0;
}
