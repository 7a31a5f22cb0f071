#include "lists/DirectoryImport.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "lists/CsvReader.h"
#include "lists/SpreadsheetCells.h"
#include "model/AnsiCodePage.h"
#include "model/DirectoryEditing.h"
#include "model/NumberDirectory.h"
#include "model/SlotText.h"
#include "texts/Italian.h"

namespace {

enum TColumn { SlotColumn, NameColumn, NumberColumn, ColumnCount };

using TKind = TImportProblem::TKind;
using TWarning = TImportWarning::TKind;

// Its name and number are views into the list (TCsvRecord) or into the checker's texts.
struct TRow {
    int Line;
    std::optional<int> Slot;  // none: the next free slot
    QStringView Name;
    QStringView Number;
};

// Of a cell quoted in a problem, no more than this is shown: a cell can be megabytes long.
constexpr qsizetype kQuotedLimit = 40;

TExcerpt Quoted(QStringView text) {
    return TExcerpt::Of(text, kQuotedLimit);
}

QString Shown(QChar c) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return QStringLiteral("\"%1\"").arg(c);
}

// The headings each column is known by: the list's own and the window's grid headings.
const std::array<QStringList, ColumnCount> kHeadings = {
    QStringList{QStringLiteral("slot"), Italian::SlotHeader().toLower()},
    QStringList{QStringLiteral("name"), Italian::NameHeader().toLower()},
    QStringList{QStringLiteral("number"), Italian::NumberHeader().toLower()},
};

struct THeader {
    std::array<int, ColumnCount> Columns{-1, -1, -1};  // field index of each column
    QList<TColumnHeading> Ignored;                     // the other columns
};

// Empty when the header does not name each of the three columns exactly once.
std::optional<THeader> HeaderOf(const TCsvRecord& record) {
    if (record.Problem != TCsvProblem::None) {
        return std::nullopt;
    }
    THeader header;
    for (int field = 0; field < int(record.Fields.size()); ++field) {
        const QString heading = record.Fields[field].trimmed().toString();
        int column = 0;
        while (column < ColumnCount && !kHeadings[column].contains(heading.toLower())) {
            ++column;
        }
        if (column == ColumnCount) {
            header.Ignored.append(
                {field + 1, heading.isEmpty() ? std::nullopt : std::optional(Quoted(heading))});
        } else if (header.Columns[column] >= 0) {
            return std::nullopt;
        } else {
            header.Columns[column] = field;
        }
    }
    if (std::find(header.Columns.begin(), header.Columns.end(), -1) != header.Columns.end()) {
        return std::nullopt;
    }
    return header;
}

// `text` without the blanks at either end. Most cells have none, which is told without a call.
inline QStringView Trimmed(QStringView text) {
    // From '!' to '~'.
    const auto printable = [](QChar c) { return char16_t(c.unicode() - u'!') <= u'~' - u'!'; };
    return text.isEmpty() || (printable(text.front()) && printable(text.back())) ? text
                                                                                 : text.trimmed();
}

// Counted without a branch per character, a loop the compiler widens: every number is looked
// at whole.
bool AllNumberCharacters(QStringView text) {
    const char16_t* const units = text.utf16();
    int others = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        others += IsNumberCharacter(QChar(units[i])) ? 0 : 1;
    }
    return others == 0;
}

class TRowChecker {
public:
    explicit TRowChecker(QList<TImportProblem>& errors) : errors_(errors) {}

    // `text`: the slot's cell trimmed.
    std::optional<int> Slot(int line, QStringView text) {
        if (text.isEmpty()) {
            return std::nullopt;
        }
        // Leading zeros are allowed; the length guard keeps the value from overflowing.
        int slot = text.size() <= 9 ? 0 : -1;
        for (qsizetype i = 0; i < text.size() && slot >= 0; ++i) {
            const char16_t c = text[i].unicode();
            slot = c >= u'0' && c <= u'9' ? slot * 10 + (c - u'0') : -1;
        }
        if (slot < 0 || slot >= TNumberDirectory::SlotCount) {
            Add(line, TKind::SlotNotNumber, {Quoted(text)});
            return std::nullopt;
        }
        if (slotLines_[slot] > 0) {
            Add(line, TKind::SlotGivenTwice, {slot, slotLines_[slot]});
        } else {
            slotLines_[slot] = line;
        }
        return slot;
    }

    QStringView Name(int line, QStringView field) {
        const QStringView name = SlotText::WithoutTrailingBlanks(SpreadsheetCells::Restored(field));
        if (name.size() > TNumberDirectory::NameWidth) {
            Add(line, TKind::NameTooLong, {Quoted(name), TNumberDirectory::NameWidth});
        }
        // Printable ASCII, most of every name, is in the code page: told of the whole name by
        // a count without a branch per character, which the compiler widens.
        const char16_t* const units = name.utf16();
        int others = 0;
        for (qsizetype i = 0; i < name.size(); ++i) {
            others += units[i] >= 0x20 && units[i] < 0x7f ? 0 : 1;
        }
        if (others == 0) {
            return name;
        }
        for (QChar c : name) {
            if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
                continue;
            }
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                Add(line, TKind::NameControlCharacter, {Shown(c)});
                break;
            }
            if (AnsiCodePage::ToByte(c) == '?' && c != QLatin1Char('?')) {
                Add(line, TKind::NameNotInCodePage, {Quoted(name), Shown(c)});
                break;
            }
        }
        return name;
    }

    // An empty number empties the row's slot, so it needs one. A number whose text formula
    // doubled its quotes is kept by the checker; it holds a quote, so its row is refused.
    QStringView Number(int line, QStringView field, bool slotGiven) {
        QString unquoted;
        const QStringView formula = SpreadsheetCells::WithoutTextFormula(Trimmed(field), unquoted);
        if (!unquoted.isNull()) {
            // Moved, its characters stay where `formula` sees them.
            unquoted_.push_back(std::move(unquoted));
        }
        const QStringView number = SpreadsheetCells::Restored(Trimmed(formula));
        if (number.isEmpty()) {
            if (!slotGiven) {
                Add(line, TKind::NumberMissing);
            }
            return number;
        }
        // Most numbers hold nothing else, which no other form of writing one does.
        if (AllNumberCharacters(number)) {
            CheckNumberLength(line, number);
            return number;
        }
        if (WrittenOtherwise(line, number)) {
            return number;
        }
        CheckNumberLength(line, number);
        for (QChar c : number) {
            if (!IsNumberCharacter(c)) {
                Add(line, TKind::NumberCharacter, {Quoted(number), Shown(c)});
                break;
            }
        }
        return number;
    }

    bool IsGiven(int slot) const { return slotLines_[slot] > 0; }

    void Add(int line, TKind kind, const TMessageArguments& arguments = {}) {
        errors_.append({line, kind, arguments});
    }

    void AddRecordProblem(int line, TCsvProblem problem) {
        switch (problem) {
            case TCsvProblem::QuoteNotClosed:
                Add(line, TKind::QuoteNotClosed);
                break;
            case TCsvProblem::TextAfterQuote:
                Add(line, TKind::TextAfterQuote);
                break;
            case TCsvProblem::TooManyFields:
                Add(line, TKind::TooManyFields, {TCsvReader::FieldLimit});
                break;
            case TCsvProblem::None:
                break;
        }
    }

private:
    // A number written with '+' for the international prefix or with spaces is refused with
    // the form to write instead; it is never changed behind the user's back. True when it
    // was such a number.
    bool WrittenOtherwise(int line, QStringView number) {
        const bool plus = number.startsWith(QLatin1Char('+'));
        const bool spaces = number.contains(u' ');
        if (!(plus || spaces)) {
            return false;
        }
        QString written = number.toString();
        written.remove(QLatin1Char(' '));
        if (plus) {
            written.replace(0, 1, QStringLiteral("00"));
        }
        if (!AllNumberCharacters(written)) {
            return false;
        }
        Add(line, plus ? TKind::NumberWithPlus : TKind::NumberWithSpaces,
            {Quoted(number), Quoted(written)});
        CheckNumberLength(line, written);
        return true;
    }

    void CheckNumberLength(int line, QStringView number) {
        if (number.size() > TNumberDirectory::DigitCellCount) {
            Add(line, TKind::NumberTooLong, {Quoted(number), TNumberDirectory::DigitCellCount});
        }
    }

    QList<TImportProblem>& errors_;
    std::array<int, TNumberDirectory::SlotCount> slotLines_{};  // the line giving each slot, or 0
    std::vector<QString> unquoted_;
};

bool IsBlank(const TCsvRecord& record) {
    return record.Problem == TCsvProblem::None &&
           std::all_of(record.Fields.cbegin(), record.Fields.cend(),
                       [](QStringView field) { return Trimmed(field).isEmpty(); });
}

// Rows beyond the number of slots are only counted: a list of any length is checked, and
// reported on, in the memory of one that fits.
std::vector<TRow> CheckRows(TCsvReader& reader, TImportReport& report, TRowChecker& checker) {
    std::vector<TRow> rows;
    TCsvRecord record;
    if (!reader.Next(record)) {
        report.Errors.append({0, TKind::ListEmpty, {}});
        return rows;
    }
    const auto header = HeaderOf(record);
    if (!header) {
        report.Errors.append({record.Line, TKind::HeaderMissing, {}});
        return rows;
    }
    if (!header->Ignored.isEmpty()) {
        report.Warnings.append(
            {header->Ignored.size() == 1 ? TWarning::IgnoredColumn : TWarning::IgnoredColumns,
             {header->Ignored}});
    }
    const std::array<int, ColumnCount>& columns = header->Columns;
    const auto headings = qsizetype(record.Fields.size());
    // Ignored columns at the end may be left out of a row.
    const qsizetype needed = *std::max_element(columns.begin(), columns.end()) + 1;
    qint64 dataRows = 0;
    int firstRowBeyond = 0;
    rows.reserve(TNumberDirectory::SlotCount);
    while (reader.Next(record)) {
        if (IsBlank(record)) {
            continue;
        }
        if (++dataRows > TNumberDirectory::SlotCount) {
            firstRowBeyond = firstRowBeyond > 0 ? firstRowBeyond : record.Line;
            continue;
        }
        if (record.Problem != TCsvProblem::None) {
            checker.AddRecordProblem(record.Line, record.Problem);
            continue;
        }
        const auto fieldCount = qsizetype(record.Fields.size());
        if (fieldCount < needed || fieldCount > headings) {
            checker.Add(record.Line, TKind::FieldCount, {headings, fieldCount});
            continue;
        }
        const std::vector<QStringView>& fields = record.Fields;
        const QStringView slotText = Trimmed(fields[columns[SlotColumn]]);
        const std::optional<int> slot = checker.Slot(record.Line, slotText);
        rows.push_back(
            {record.Line, slot, checker.Name(record.Line, fields[columns[NameColumn]]),
             checker.Number(record.Line, fields[columns[NumberColumn]], !slotText.isEmpty())});
    }
    if (firstRowBeyond > 0) {
        checker.Add(firstRowBeyond, TKind::TooManyRows, {dataRows, TNumberDirectory::SlotCount});
    }
    return rows;
}

// Gives every row without a slot the next slot that is neither named by a row nor kept in use.
void AssignFreeSlots(std::vector<TRow>& rows, const TNumberDirectory& directory, TImportMode mode,
                     TRowChecker& checker) {
    const auto kept = [&](int slot) {
        return mode == TImportMode::Merge && SlotText::InUse(directory.Entry(slot));
    };
    int candidate = 0;
    for (TRow& row : rows) {
        if (row.Slot) {
            continue;
        }
        while (candidate < TNumberDirectory::SlotCount &&
               (checker.IsGiven(candidate) || kept(candidate))) {
            ++candidate;
        }
        if (candidate == TNumberDirectory::SlotCount) {
            checker.Add(row.Line, TKind::NoFreeSlot);
            continue;
        }
        row.Slot = candidate++;
    }
}

// A number's hash, four code units at a time: a thousand numbers are hashed for each import.
quint64 NumberHash(QStringView number) {
    constexpr quint64 kMultiplier = 0x9E3779B97F4A7C15;
    constexpr qsizetype kUnits = sizeof(quint64) / sizeof(QChar);
    quint64 hash = quint64(number.size());
    qsizetype i = 0;
    for (; i + kUnits <= number.size(); i += kUnits) {
        quint64 word;
        std::memcpy(&word, number.data() + i, sizeof word);
        hash = (hash ^ word) * kMultiplier;
    }
    quint64 rest = 0;
    for (; i < number.size(); ++i) {
        rest = rest << 16 | number[i].unicode();
    }
    return (hash ^ rest) * kMultiplier;
}

// The slots of each number, in the slots' order: each slot's number looked up in a table of the
// first slot of every number, by its hash. The slots are seen in order, so a number's second
// slot comes when its slot does, and the repeated numbers come out in the order of their
// second slots without a sort.
class TNumberSlots {
public:
    explicit TNumberSlots(const TNumberDirectory& directory) {
        numbers_.reserve(TNumberDirectory::SlotCount);
        for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
            Add(slot, numbers_.emplace_back(directory.Entry(slot)).View());
        }
    }

    // The first slot of each number more than one slot holds, in the order of their second.
    const std::vector<int>& Repeated() const { return repeated_; }
    QStringView Number(int slot) const { return numbers_[slot].View(); }
    // The next slot after `slot` with its number, or -1.
    int Next(int slot) const { return next_[slot]; }

private:
    // Twice the slots, so that the probes stay short.
    static constexpr int kTableBits = 11;
    static_assert(1 << kTableBits >= 2 * TNumberDirectory::SlotCount);

    struct TEntry {
        quint64 Hash = 0;
        int First = -1;  // -1: unused
        int Last = -1;
    };

    void Add(int slot, QStringView number) {
        next_[slot] = -1;
        if (number.isEmpty()) {
            return;
        }
        const quint64 hash = NumberHash(number);
        constexpr quint64 mask = (1 << kTableBits) - 1;
        for (quint64 index = hash >> (64 - kTableBits);; index = (index + 1) & mask) {
            TEntry& entry = table_[index];
            if (entry.First < 0) {
                entry = {hash, slot, slot};
                return;
            }
            if (entry.Hash == hash && Number(entry.First) == number) {
                if (entry.Last == entry.First) {
                    repeated_.push_back(entry.First);
                }
                next_[entry.Last] = slot;
                entry.Last = slot;
                return;
            }
        }
    }

    std::vector<SlotText::TNumberView> numbers_;
    std::array<TEntry, 1 << kTableBits> table_{};
    std::array<int, TNumberDirectory::SlotCount> next_;
    std::vector<int> repeated_;
};

// One warning for each number that more than one slot holds, in the order in which a second slot
// with it comes. A map from each number to its slots, and then sorting, cost more than the rest
// of an import.
QList<TImportWarning> DuplicateNumbers(const TNumberDirectory& directory) {
    const auto numbers = std::make_unique<TNumberSlots>(directory);
    QList<TImportWarning> warnings;
    for (const int first : numbers->Repeated()) {
        QStringList shown;
        int slot = first;
        for (; numbers->Next(slot) >= 0; slot = numbers->Next(slot)) {
            shown << QString::number(slot);
        }
        warnings.append({TWarning::DuplicateNumber,
                         {numbers->Number(first).toString(), shown.join(QStringLiteral(", ")),
                          QString::number(slot)}});
    }
    return warnings;
}

}  // namespace

TImportReport ImportDirectory(TCsvReader& reader, TNumberDirectory& directory, TImportMode mode) {
    TImportReport report;
    TRowChecker checker(report.Errors);
    std::vector<TRow> rows = CheckRows(reader, report, checker);
    AssignFreeSlots(rows, directory, mode, checker);
    if (!report.Errors.isEmpty()) {
        std::stable_sort(
            report.Errors.begin(), report.Errors.end(),
            [](const TImportProblem& a, const TImportProblem& b) { return a.Line < b.Line; });
        return report;
    }
    report.Rows.reserve(rows.size());
    {
        TNumberDirectory::TUpdateScope scope(directory);
        if (mode == TImportMode::Replace) {
            directory.ClearAll();
        }
        for (const TRow& row : rows) {
            if (row.Number.isEmpty()) {
                directory.SetEntry(*row.Slot, TDirectoryEntry());
            } else {
                directory.StoreEntry(*row.Slot, row.Name, row.Number);
            }
            report.Rows.push_back({row.Line, *row.Slot, row.Name, row.Number});
        }
    }
    report.Warnings.append(DuplicateNumbers(directory));
    return report;
}
