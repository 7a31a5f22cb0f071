#include "lists/DirectoryImport.h"

#include <QHash>
#include <algorithm>
#include <array>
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

struct TRow {
    int Line;
    std::optional<int> Slot;  // none: the next free slot
    QString Name;
    QString Number;
};

// Of a cell quoted in a problem, no more than this is shown: a cell can be megabytes long.
constexpr qsizetype kQuotedLimit = 40;

TExcerpt Quoted(const QString& text) {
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
    for (int field = 0; field < record.Fields.size(); ++field) {
        const QString heading = record.Fields[field].trimmed();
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

bool AllNumberCharacters(const QString& text) {
    return std::all_of(text.begin(), text.end(), IsNumberCharacter);
}

class TRowChecker {
public:
    explicit TRowChecker(QList<TImportProblem>& errors) : errors_(errors) {}

    std::optional<int> Slot(int line, const QString& field) {
        const QString text = field.trimmed();
        if (text.isEmpty()) {
            return std::nullopt;
        }
        bool digits = true;
        for (QChar c : text) {
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }
        // The length guard keeps toInt() from overflowing; leading zeros are allowed.
        const int slot = digits && text.size() <= 9 ? text.toInt() : -1;
        if (slot < 0 || slot >= TNumberDirectory::SlotCount) {
            Add(line, TKind::SlotNotNumber, {Quoted(text)});
            return std::nullopt;
        }
        const auto given = slotLines_.constFind(slot);
        if (given != slotLines_.cend()) {
            Add(line, TKind::SlotGivenTwice, {slot, *given});
        } else {
            slotLines_.insert(slot, line);
        }
        return slot;
    }

    QString Name(int line, const QString& field) {
        const QString name = SlotText::WithoutTrailingBlanks(SpreadsheetCells::Restored(field));
        if (name.size() > TNumberDirectory::NameWidth) {
            Add(line, TKind::NameTooLong, {Quoted(name), TNumberDirectory::NameWidth});
        }
        for (QChar c : name) {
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

    // An empty number empties the row's slot, so it needs one.
    QString Number(int line, const QString& field, bool slotGiven) {
        const QString number = SpreadsheetCells::Restored(
            SpreadsheetCells::WithoutTextFormula(field.trimmed()).trimmed());
        if (number.isEmpty()) {
            if (!slotGiven) {
                Add(line, TKind::NumberMissing);
            }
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

    bool IsGiven(int slot) const { return slotLines_.contains(slot); }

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
    bool WrittenOtherwise(int line, const QString& number) {
        const bool plus = number.startsWith(QLatin1Char('+'));
        const bool spaces = number.contains(QLatin1Char(' '));
        QString written = number;
        written.remove(QLatin1Char(' '));
        if (plus) {
            written.replace(0, 1, QStringLiteral("00"));
        }
        if (!(plus || spaces) || !AllNumberCharacters(written)) {
            return false;
        }
        Add(line, plus ? TKind::NumberWithPlus : TKind::NumberWithSpaces,
            {Quoted(number), Quoted(written)});
        CheckNumberLength(line, written);
        return true;
    }

    void CheckNumberLength(int line, const QString& number) {
        if (number.size() > TNumberDirectory::DigitCellCount) {
            Add(line, TKind::NumberTooLong, {Quoted(number), TNumberDirectory::DigitCellCount});
        }
    }

    QList<TImportProblem>& errors_;
    QHash<int, int> slotLines_;  // slot -> the line that gives it
};

bool IsBlank(const TCsvRecord& record) {
    return record.Problem == TCsvProblem::None &&
           std::all_of(record.Fields.begin(), record.Fields.end(),
                       [](const QString& field) { return field.trimmed().isEmpty(); });
}

// Rows beyond the number of slots are only counted: a list of any length is checked, and
// reported on, in the memory of one that fits.
QList<TRow> CheckRows(TCsvReader& reader, TImportReport& report, TRowChecker& checker) {
    QList<TRow> rows;
    const std::optional<TCsvRecord> record = reader.Next();
    if (!record) {
        report.Errors.append({0, TKind::ListEmpty, {}});
        return rows;
    }
    const auto header = HeaderOf(*record);
    if (!header) {
        report.Errors.append({record->Line, TKind::HeaderMissing, {}});
        return rows;
    }
    if (!header->Ignored.isEmpty()) {
        report.Warnings.append(
            {header->Ignored.size() == 1 ? TWarning::IgnoredColumn : TWarning::IgnoredColumns,
             {header->Ignored}});
    }
    const std::array<int, ColumnCount>& columns = header->Columns;
    // Ignored columns at the end may be left out of a row.
    const qsizetype needed = *std::max_element(columns.begin(), columns.end()) + 1;
    qint64 dataRows = 0;
    int firstRowBeyond = 0;
    while (const std::optional<TCsvRecord> row = reader.Next()) {
        if (IsBlank(*row)) {
            continue;
        }
        if (++dataRows > TNumberDirectory::SlotCount) {
            firstRowBeyond = firstRowBeyond > 0 ? firstRowBeyond : row->Line;
            continue;
        }
        if (row->Problem != TCsvProblem::None) {
            checker.AddRecordProblem(row->Line, row->Problem);
            continue;
        }
        if (row->Fields.size() < needed || row->Fields.size() > record->Fields.size()) {
            checker.Add(row->Line, TKind::FieldCount, {record->Fields.size(), row->Fields.size()});
            continue;
        }
        const std::optional<int> slot = checker.Slot(row->Line, row->Fields[columns[SlotColumn]]);
        const bool slotGiven = !row->Fields[columns[SlotColumn]].trimmed().isEmpty();
        rows.append({row->Line, slot, checker.Name(row->Line, row->Fields[columns[NameColumn]]),
                     checker.Number(row->Line, row->Fields[columns[NumberColumn]], slotGiven)});
    }
    if (firstRowBeyond > 0) {
        checker.Add(firstRowBeyond, TKind::TooManyRows, {dataRows, TNumberDirectory::SlotCount});
    }
    return rows;
}

// Gives every row without a slot the next slot that is neither named by a row nor kept in use.
void AssignFreeSlots(QList<TRow>& rows, const TNumberDirectory& directory, TImportMode mode,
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

// One warning for each number that more than one slot holds, in the order in which a second slot
// with it comes. Grouped by sorting: a map from each number to its slots cost more than the rest
// of an import.
QList<TImportWarning> DuplicateNumbers(const TNumberDirectory& directory) {
    using TSlotNumber = std::pair<QString, int>;
    std::vector<TSlotNumber> numbers;
    numbers.reserve(TNumberDirectory::SlotCount);
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        QString number = SlotText::Number(directory.Entry(slot));
        if (!number.isEmpty()) {
            numbers.emplace_back(std::move(number), slot);
        }
    }
    // Each number's slots together, in the slots' order.
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const TSlotNumber& a, const TSlotNumber& b) { return a.first < b.first; });
    struct TGroup {
        qsizetype First;
        qsizetype End;
    };
    std::vector<TGroup> groups;
    for (qsizetype first = 0, end = 0; first < qsizetype(numbers.size()); first = end) {
        end = first + 1;
        while (end < qsizetype(numbers.size()) && numbers[end].first == numbers[first].first) {
            ++end;
        }
        if (end - first > 1) {
            groups.push_back({first, end});
        }
    }
    std::sort(groups.begin(), groups.end(), [&numbers](const TGroup& a, const TGroup& b) {
        return numbers[a.First + 1].second < numbers[b.First + 1].second;
    });
    QList<TImportWarning> warnings;
    for (const TGroup& group : groups) {
        QStringList shown;
        for (qsizetype i = group.First; i < group.End - 1; ++i) {
            shown << QString::number(numbers[i].second);
        }
        warnings.append({TWarning::DuplicateNumber,
                         {numbers[group.First].first, shown.join(QStringLiteral(", ")),
                          QString::number(numbers[group.End - 1].second)}});
    }
    return warnings;
}

}  // namespace

TImportReport ImportDirectory(TCsvReader& reader, TNumberDirectory& directory, TImportMode mode) {
    TImportReport report;
    TRowChecker checker(report.Errors);
    QList<TRow> rows = CheckRows(reader, report, checker);
    AssignFreeSlots(rows, directory, mode, checker);
    if (!report.Errors.isEmpty()) {
        std::stable_sort(
            report.Errors.begin(), report.Errors.end(),
            [](const TImportProblem& a, const TImportProblem& b) { return a.Line < b.Line; });
        return report;
    }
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
            report.Rows.append({row.Line, *row.Slot, row.Name, row.Number});
        }
    }
    report.Warnings.append(DuplicateNumbers(directory));
    return report;
}
