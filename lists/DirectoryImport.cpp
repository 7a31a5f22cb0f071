#include "lists/DirectoryImport.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "lists/CsvReader.h"
#include "lists/SpreadsheetCells.h"
#include "model/AnsiCodePage.h"
#include "model/DirectoryEditing.h"
#include "model/NumberDirectory.h"
#include "model/SlotText.h"
#include "model/WindowTexts.h"

namespace {

enum TColumn { SlotColumn, NameColumn, NumberColumn, ColumnCount };

struct TRow {
    int Line;
    std::optional<int> Slot;  // none: the next free slot
    QString Name;
    QString Number;
};

// Of a cell quoted in a problem, no more than this is shown: a cell can be megabytes long.
constexpr qsizetype kQuotedLimit = 40;

QString Quoted(const QString& text) {
    if (text.size() <= kQuotedLimit) {
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return QStringLiteral("\"%1...\" (%2 characters)")
        .arg(text.left(kQuotedLimit))
        .arg(text.size());
}

QString Shown(QChar c) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return QStringLiteral("\"%1\"").arg(c);
}

// The headings each column is known by: the list's own and the window's grid headings.
const std::array<QStringList, ColumnCount> kHeadings = {
    QStringList{QStringLiteral("slot"), WindowTexts::SlotHeader.toLower()},
    QStringList{QStringLiteral("name"), WindowTexts::NameHeader.toLower()},
    QStringList{QStringLiteral("number"), WindowTexts::NumberHeader.toLower()},
};

struct THeader {
    std::array<int, ColumnCount> Columns{-1, -1, -1};  // field index of each column
    QStringList Ignored;                               // the other headings
};

// Empty when the header does not name each of the three columns exactly once.
std::optional<THeader> HeaderOf(const TCsvRecord& record) {
    if (!record.Problem.isEmpty()) {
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
            header.Ignored << (heading.isEmpty()
                                   ? QStringLiteral("column %1 (no heading)").arg(field + 1)
                                   : Quoted(heading));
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
            Add(line,
                QStringLiteral("slot %1 is not a whole number from 0 to 999").arg(Quoted(text)));
            return std::nullopt;
        }
        const auto given = slotLines_.constFind(slot);
        if (given != slotLines_.cend()) {
            Add(line, QStringLiteral("slot %1 is already given on line %2").arg(slot).arg(*given));
        } else {
            slotLines_.insert(slot, line);
        }
        return slot;
    }

    QString Name(int line, const QString& field) {
        const QString name = SlotText::WithoutTrailingBlanks(SpreadsheetCells::Restored(field));
        if (name.size() > TNumberDirectory::NameWidth) {
            Add(line, QStringLiteral("name %1 is longer than %2 characters")
                          .arg(Quoted(name))
                          .arg(TNumberDirectory::NameWidth));
        }
        for (QChar c : name) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                Add(line, QStringLiteral("name has a control character: %1").arg(Shown(c)));
                break;
            }
            if (AnsiCodePage::ToByte(c) == '?' && c != QLatin1Char('?')) {
                Add(line,
                    QStringLiteral("name %1 has a character the file's code page cannot hold: %2")
                        .arg(Quoted(name), Shown(c)));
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
                Add(line, QStringLiteral("number is empty and no slot is given (a row with a "
                                         "slot and no number empties that slot)"));
            }
            return number;
        }
        if (WrittenOtherwise(line, number)) {
            return number;
        }
        if (number.size() > TNumberDirectory::DigitCellCount) {
            Add(line, QStringLiteral("number %1 is longer than %2 digits")
                          .arg(Quoted(number))
                          .arg(TNumberDirectory::DigitCellCount));
        }
        for (QChar c : number) {
            if (!IsNumberCharacter(c)) {
                Add(line, QStringLiteral("number %1 has a character other than 0 to 9 and *: %2")
                              .arg(Quoted(number), Shown(c)));
                break;
            }
        }
        return number;
    }

    bool IsGiven(int slot) const { return slotLines_.contains(slot); }

    void Add(int line, const QString& text) { errors_.append({line, text}); }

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
        Add(line, QStringLiteral("number %1: write it as %2 (%3)")
                      .arg(Quoted(number), Quoted(written),
                           plus ? QStringLiteral("00 in place of +, no spaces")
                                : QStringLiteral("no spaces")));
        if (written.size() > TNumberDirectory::DigitCellCount) {
            Add(line, QStringLiteral("number %1 is longer than %2 digits")
                          .arg(Quoted(written))
                          .arg(TNumberDirectory::DigitCellCount));
        }
        return true;
    }

    QList<TImportProblem>& errors_;
    QHash<int, int> slotLines_;  // slot -> the line that gives it
};

bool IsBlank(const TCsvRecord& record) {
    return record.Problem.isEmpty() &&
           std::all_of(record.Fields.begin(), record.Fields.end(),
                       [](const QString& field) { return field.trimmed().isEmpty(); });
}

// Rows beyond the number of slots are only counted: a list of any length is checked, and
// reported on, in the memory of one that fits.
QList<TRow> CheckRows(TCsvReader& reader, TImportReport& report, TRowChecker& checker) {
    QList<TRow> rows;
    const std::optional<TCsvRecord> record = reader.Next();
    if (!record) {
        report.Errors.append({0, QStringLiteral("the list is empty; its first line must name the "
                                                "columns slot, name and number")});
        return rows;
    }
    const auto header = HeaderOf(*record);
    if (!header) {
        report.Errors.append(
            {record->Line, QStringLiteral("the first line must name the columns slot, name and "
                                          "number (or N:, NOME and NUMERO:, as the window does)")});
        return rows;
    }
    if (!header->Ignored.isEmpty()) {
        report.Warnings << QStringLiteral("ignoring the column%1 %2")
                               .arg(header->Ignored.size() == 1 ? "" : "s",
                                    header->Ignored.join(QStringLiteral(", ")));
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
        if (!row->Problem.isEmpty()) {
            checker.Add(row->Line, row->Problem);
            continue;
        }
        if (row->Fields.size() < needed || row->Fields.size() > record->Fields.size()) {
            checker.Add(row->Line, QStringLiteral("expected %1 fields, found %2")
                                       .arg(record->Fields.size())
                                       .arg(row->Fields.size()));
            continue;
        }
        const std::optional<int> slot = checker.Slot(row->Line, row->Fields[columns[SlotColumn]]);
        const bool slotGiven = !row->Fields[columns[SlotColumn]].trimmed().isEmpty();
        rows.append({row->Line, slot, checker.Name(row->Line, row->Fields[columns[NameColumn]]),
                     checker.Number(row->Line, row->Fields[columns[NumberColumn]], slotGiven)});
    }
    if (firstRowBeyond > 0) {
        checker.Add(firstRowBeyond,
                    QStringLiteral("the list has %1 rows, more than the %2 slots: from this row "
                                   "on nothing is checked")
                        .arg(dataRows)
                        .arg(TNumberDirectory::SlotCount));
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
            checker.Add(row.Line, QStringLiteral("no free slot is left for this row"));
            continue;
        }
        row.Slot = candidate++;
    }
}

QStringList DuplicateNumbers(const TNumberDirectory& directory) {
    std::map<QString, QList<int>> slotsOf;
    QStringList order;
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        const QString number = SlotText::Number(directory.Entry(slot));
        if (number.isEmpty()) {
            continue;
        }
        QList<int>& found = slotsOf[number];
        if (found.size() == 1) {
            order << number;
        }
        found << slot;
    }
    QStringList warnings;
    for (const QString& number : order) {
        QStringList shown;
        for (int slot : slotsOf[number]) {
            shown << QString::number(slot);
        }
        const QString last = shown.takeLast();
        warnings << QStringLiteral("number %1 is in slots %2 and %3")
                        .arg(number, shown.join(QStringLiteral(", ")), last);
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
    report.Warnings << DuplicateNumbers(directory);
    return report;
}
