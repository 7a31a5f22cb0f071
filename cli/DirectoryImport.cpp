/*
 * Imports a table of slots, names and numbers into the directory, all or nothing. Every row is
 * checked first and its problems are collected, so one run reports as many as it can. Rows without
 * a slot then get free ones, which has to wait until all slots named by rows are known to the
 * checker. Entries are stored only if no error was found, and numbers that then occur in several
 * slots are returned as warnings.
 */
#include "cli/DirectoryImport.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "cli/CsvReader.h"
#include "cli/SlotText.h"
#include "model/AnsiCodePage.h"
#include "model/NumberDirectory.h"

namespace {

// These values index both the names in ColumnsOf and the array it returns, so the two orders must
// stay the same. ColumnCount is also the number of fields a row must have.
enum TColumn { SlotColumn, NameColumn, NumberColumn, ColumnCount };

// A row whose slot was rejected has none either, but its recorded error already keeps the import
// from storing anything.
struct TRow {
    int Line;
    std::optional<int> Slot;  // none: the next free slot
    QString Name;
    QString Number;
};

// Makes a character readable in a message: a tab becomes U+0009, while a letter is put in quotes.
QString Shown(QChar c) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return QStringLiteral("\"%1\"").arg(c);
}

// Maps each column to its field index; empty when the header does not name exactly the three.
std::optional<std::array<int, ColumnCount>> ColumnsOf(const TCsvRecord& header) {
    static const QStringList names = {QStringLiteral("slot"), QStringLiteral("name"),
                                      QStringLiteral("number")};
    if (!header.Problem.isEmpty() || header.Fields.size() != ColumnCount) {
        return std::nullopt;
    }
    // Here -1 means not seen yet. The header "Number,Slot,Name" gives {1, 2, 0}: the slot is in
    // field 1, the name in field 2 and the number in field 0.
    std::array<int, ColumnCount> columns{-1, -1, -1};
    for (int field = 0; field < ColumnCount; ++field) {
        const qsizetype column = names.indexOf(header.Fields[field].trimmed().toLower());
        // Refusing unknown and repeated names is enough to prove the header complete, because
        // exactly three fields are left to fill three columns.
        if (column < 0 || columns[column] >= 0) {
            return std::nullopt;
        }
        columns[column] = field;
    }
    return columns;
}

// Checks single fields and remembers which slots the rows name. A failed check adds an error to
// the caller's list and still returns, so the remaining fields are checked too. The list must
// outlive the checker.
class TRowChecker {
public:
    explicit TRowChecker(QList<TImportProblem>& errors) : errors_(errors) {}

    std::optional<int> Slot(int line, const QString& field) {
        const QString text = field.trimmed();
        // An empty field is no error; it asks for a free slot.
        if (text.isEmpty()) {
            return std::nullopt;
        }
        // Checked by hand because toInt() would also accept a sign, as in "+5".
        bool digits = true;
        for (QChar c : text) {
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }
        // The length guard keeps toInt() from overflowing; leading zeros are allowed.
        const int slot = digits && text.size() <= 9 ? text.toInt() : -1;
        if (slot < 0 || slot >= TNumberDirectory::SlotCount) {
            Add(line, QStringLiteral("slot \"%1\" is not a whole number from 0 to 999").arg(text));
            return std::nullopt;
        }
        const auto given = slotLines_.constFind(slot);
        if (given != slotLines_.cend()) {
            // The first line stays recorded, so a third row with the same slot also points to it.
            Add(line, QStringLiteral("slot %1 is already given on line %2").arg(slot).arg(*given));
        } else {
            slotLines_.insert(slot, line);
        }
        return slot;
    }

    QString Name(int line, const QString& field) {
        // Trailing blanks are cut before the length is measured and do not count; leading ones are
        // kept and do.
        const QString name = SlotText::WithoutTrailingBlanks(field);
        if (name.size() > TNumberDirectory::NameWidth) {
            Add(line, QStringLiteral("name \"%1\" is longer than %2 characters")
                          .arg(name)
                          .arg(TNumberDirectory::NameWidth));
        }
        for (QChar c : name) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                Add(line, QStringLiteral("name has a control character: %1").arg(Shown(c)));
                break;
            }
            // A '?' from ToByte is taken to mean that the code page lacks the character, so a real
            // question mark has to be let through. Only the first bad character of a name is
            // reported.
            if (AnsiCodePage::ToByte(c) == '?' && c != QLatin1Char('?')) {
                Add(line, QStringLiteral(
                              "name \"%1\" has a character the file's code page cannot hold: %2")
                              .arg(name, Shown(c)));
                break;
            }
        }
        return name;
    }

    QString Number(int line, const QString& field) {
        const QString number = field.trimmed();
        if (number.isEmpty()) {
            Add(line, QStringLiteral("number is empty"));
        } else if (number.size() > TNumberDirectory::DigitCellCount) {
            Add(line, QStringLiteral("number \"%1\" is longer than %2 digits")
                          .arg(number)
                          .arg(TNumberDirectory::DigitCellCount));
        }
        for (QChar c : number) {
            // Compared with ASCII digits, since QChar::isDigit() would accept digits of other
            // scripts.
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('*')) {
                Add(line,
                    QStringLiteral("number \"%1\" has a character other than 0 to 9 and *: %2")
                        .arg(number, Shown(c)));
                break;
            }
        }
        return number;
    }

    // Knows only slots named by rows; those handed out by AssignFreeSlots are not added.
    bool IsGiven(int slot) const { return slotLines_.contains(slot); }

    void Add(int line, const QString& text) { errors_.append({line, text}); }

private:
    QList<TImportProblem>& errors_;
    QHash<int, int> slotLines_;  // slot -> the line that gives it
};

QList<TRow> CheckRows(const TCsvTable& table, QList<TImportProblem>& errors, TRowChecker& checker) {
    QList<TRow> rows;
    if (table.Records.isEmpty()) {
        errors.append({0, QStringLiteral("the list is empty; its first line must name the "
                                         "columns slot, name and number")});
        return rows;
    }
    const TCsvRecord& header = table.Records.first();
    const auto columns = ColumnsOf(header);
    if (!columns) {
        errors.append({header.Line, QStringLiteral("the first line must name the columns slot, "
                                                   "name and number")});
        return rows;
    }
    for (qsizetype index = 1; index < table.Records.size(); ++index) {
        const TCsvRecord& record = table.Records[index];
        if (!record.Problem.isEmpty()) {
            checker.Add(record.Line, record.Problem);
            continue;
        }
        // Tested before the field count, so an empty line or one like ",," is skipped and not
        // reported as having the wrong number of fields.
        bool blank = true;
        for (const QString& field : record.Fields) {
            blank = blank && field.trimmed().isEmpty();
        }
        if (blank) {
            continue;
        }
        if (record.Fields.size() != ColumnCount) {
            checker.Add(record.Line, QStringLiteral("expected %1 fields, found %2")
                                         .arg(ColumnCount)
                                         .arg(record.Fields.size()));
            continue;
        }
        // Braces evaluate their parts from left to right, so a row's errors are added in the order
        // slot, name, number, whatever the column order in the file.
        TRow row{record.Line, checker.Slot(record.Line, record.Fields[(*columns)[SlotColumn]]),
                 checker.Name(record.Line, record.Fields[(*columns)[NameColumn]]),
                 checker.Number(record.Line, record.Fields[(*columns)[NumberColumn]])};
        rows.append(row);
    }
    return rows;
}

// Gives every row without a slot the next slot that is neither named by a row nor in use.
void AssignFreeSlots(QList<TRow>& rows, const TNumberDirectory& directory, TRowChecker& checker) {
    // Kept across rows and only ever raised, so no slot is handed out twice. With slot 0 in use
    // and slot 1 named by any row, even a later one, the first row without a slot gets 2 and the
    // search goes on from 3.
    int candidate = 0;
    for (TRow& row : rows) {
        if (row.Slot) {
            continue;
        }
        // The bound is tested first, so Entry() is never asked for a slot past the last.
        while (candidate < TNumberDirectory::SlotCount &&
               (checker.IsGiven(candidate) || SlotText::InUse(directory.Entry(candidate)))) {
            ++candidate;
        }
        // The candidate stays at the end, so each further row without a slot gets this error too.
        if (candidate == TNumberDirectory::SlotCount) {
            checker.Add(row.Line, QStringLiteral("no free slot is left for this row"));
            continue;
        }
        row.Slot = candidate++;
    }
}

// Looks through the whole directory, so a number already stored before the import can be reported
// as well.
QStringList DuplicateNumbers(const TNumberDirectory& directory) {
    std::map<QString, QList<int>> slotsOf;
    QStringList order;
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        const QString number = SlotText::Number(directory.Entry(slot));
        if (number.isEmpty()) {
            continue;
        }
        QList<int>& found = slotsOf[number];
        // True only at the second slot found, so a number is listed once however often it occurs.
        // For slots 3, 7 and 9 it is listed at 7, and the warning reads "3, 7 and 9".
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
        // Listed numbers have at least two slots, so something is left to join after the last is
        // taken.
        const QString last = shown.takeLast();
        warnings << QStringLiteral("number %1 is in slots %2 and %3")
                        .arg(number, shown.join(QStringLiteral(", ")), last);
    }
    return warnings;
}

}  // namespace

TImportReport ImportDirectory(const TCsvTable& table, TNumberDirectory& directory) {
    TImportReport report;
    TRowChecker checker(report.Errors);
    QList<TRow> rows = CheckRows(table, report.Errors, checker);
    AssignFreeSlots(rows, directory, checker);
    // Past this check every row has a slot, since AssignFreeSlots either sets one or adds an
    // error; the dereference below relies on it.
    if (!report.Errors.isEmpty()) {
        // Errors about free slots are added after those of all rows, hence the sort. Being stable,
        // it keeps the field order within a line.
        std::stable_sort(
            report.Errors.begin(), report.Errors.end(),
            [](const TImportProblem& a, const TImportProblem& b) { return a.Line < b.Line; });
        return report;
    }
    {
        // The braces end the update scope before DuplicateNumbers reads the directory.
        TNumberDirectory::TUpdateScope scope(directory);
        for (const TRow& row : rows) {
            directory.StoreEntry(*row.Slot, row.Name, row.Number);
        }
    }
    report.Warnings = DuplicateNumbers(directory);
    return report;
}
