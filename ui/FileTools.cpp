/*
 * Lets the user pick a file and shows a report on it, either the problems found in its bytes or
 * its differences from the window's configuration. Both commands ask for a path, read the file,
 * build a table from the results and hand it to the prompts. An empty path ends a command without
 * a report.
 */
#include "ui/FileTools.h"

#include <QFileInfo>

#include "file/ConfigFile.h"
#include "file/DatCheck.h"
#include "file/InputFile.h"
#include "model/Configuration.h"
#include "model/ConfigurationDifferences.h"
#include "model/Error.h"
#include "model/SlotText.h"
#include "texts/Italian.h"
#include "ui/ToolsContext.h"
#include "ui/UserPrompts.h"
#include "wording/Wording.h"

namespace {

// A slot in the comparison's table: its name and its number, as the grid shows them.
QString SlotValue(const TDirectoryEntry& entry) {
    const QString name = SlotText::Name(entry);
    const QString number = SlotText::Number(entry);
    if (name.isEmpty() || number.isEmpty()) {
        // At most one part has text here, so joining them without the blanks gives that part
        // alone.
        return name.isEmpty() && number.isEmpty() ? Italian::EmptySlot() : name + number;
    }
    return name + QStringLiteral("  ") + number;
}

TReport CheckReport(const QString& name, const QList<TDatFinding>& findings) {
    const QString title = Italian::CheckFileTitle();
    if (findings.isEmpty()) {
        // Empty column and row lists leave a report of just the title and the sentence.
        return {title, Italian::CheckFoundNothing().arg(name), {}, {}};
    }
    // One finding has its own singular wording; three put the number 3 into the plural one.
    const QString found = findings.size() == 1 ? Italian::OneProblemFound()
                                               : Italian::ProblemsFound().arg(findings.size());
    TReport report{title,
                   Italian::CheckFound().arg(name, found),
                   {Italian::LineColumn(), Italian::ProblemColumn()},
                   {}};
    for (const TDatFinding& finding : findings) {
        report.Rows.append({FindingLines(finding), Worded(Italian::Language, finding)});
    }
    return report;
}

TReport ComparisonReport(const QString& name, const TConfiguration& shown,
                         const TConfiguration& file) {
    const QString title = Italian::CompareFileTitle();
    const QList<TConfigurationDifference> differences = ConfigurationDifferences(shown, file);
    if (differences.isEmpty()) {
        return {title, Italian::CompareSame().arg(name), {}, {}};
    }
    const QString count =
        differences.size() == 1 ? Italian::OneField() : Italian::Fields().arg(differences.size());
    TReport report{
        title,
        Italian::CompareDiffer().arg(name, count),
        {Italian::FieldColumn(), Italian::WindowColumn(), Italian::FileColumn().arg(name)},
        {}};
    for (const TConfigurationDifference& difference : differences) {
        // The window's configuration goes first and the file second, as in the call to
        // ConfigurationDifferences, so that Left belongs under the window's column and Right under
        // the file's.
        const TDifferenceText text = Worded(Italian::Language, difference, shown, file, SlotValue);
        report.Rows.append({text.Field, text.Left, text.Right});
    }
    return report;
}

}  // namespace

void CheckFile(TToolsContext& context) {
    const QString path = context.Prompts.OpenFileName();
    if (path.isEmpty()) {
        return;
    }
    // The bytes are checked without LoadConfig, so a file it refuses can still get a report.
    const QList<TDatFinding> findings =
        CheckDatStart(InputFile::ReadRegular(path, TConfigFile::ReadLimit));
    context.Prompts.ShowReport(CheckReport(QFileInfo(path).fileName(), findings));
}

void CompareWithFile(TToolsContext& context) {
    const QString path = context.Prompts.OpenFileName();
    if (path.isEmpty()) {
        return;
    }
    // Loading into a local object keeps the window's configuration as it is, also when the file is
    // refused.
    TConfiguration file;
    if (!TConfigFile(file).LoadConfig(path)) {
        // The error leaves before a report is shown, and the caller has to handle it.
        throw TError(Italian::FileRejected());
    }
    context.Prompts.ShowReport(
        ComparisonReport(QFileInfo(path).fileName(), context.Configuration, file));
}
