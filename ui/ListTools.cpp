/*
 * Moves the number directory in from and out to a CSV list the user picks. An import is parsed
 * into a scratch directory first; its problems end the operation with a report, and only a list
 * without problems is copied over the live directory, after a question if that one is in use.
 * Warnings do not stop an import and are shown once it is done. An empty path from either file
 * dialog ends the operation with nothing changed.
 */
#include "ui/ListTools.h"

#include <QFileInfo>

#include "file/AtomicFile.h"
#include "lists/CsvList.h"
#include "lists/CsvReader.h"
#include "lists/DirectoryImport.h"
#include "lists/ListFile.h"
#include "model/Configuration.h"
#include "model/SlotText.h"
#include "texts/Italian.h"
#include "ui/ToolsContext.h"
#include "ui/UndoSlot.h"
#include "ui/UserPrompts.h"
#include "wording/Wording.h"

namespace {

int SlotsInUse(const TNumberDirectory& directory) {
    int count = 0;
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        count += SlotText::InUse(directory.Entry(slot));
    }
    return count;
}

QString ProblemCount(qsizetype count) {
    return count == 1 ? Italian::OneProblem() : Italian::Problems().arg(count);
}

TReport ProblemsReport(const QString& path, const QList<TImportProblem>& problems) {
    TReport report{
        Italian::ImportListTitle(),
        Italian::ImportRefused().arg(QFileInfo(path).fileName(), ProblemCount(problems.size())),
        {Italian::LineColumn(), Italian::ProblemColumn()},
        {}};
    for (const TImportProblem& problem : problems) {
        // A line number of 0 or less leaves the first column blank, so a problem tied to no line
        // still gets its row.
        report.Rows.append({problem.Line > 0 ? QString::number(problem.Line) : QString(),
                            Worded(Italian::Language, problem)});
    }
    return report;
}

TReport WarningsReport(const QList<TImportWarning>& warnings) {
    TReport report{
        Italian::ImportListTitle(), Italian::ImportWarned(), {Italian::WarningColumn()}, {}};
    for (const TImportWarning& warning : warnings) {
        report.Rows.append({Worded(Italian::Language, warning)});
    }
    return report;
}

// The list checked and stored aside: the directory it gives, or the problems that refuse it.
struct TTrial {
    QList<TImportProblem> Problems;
    QList<TImportWarning> Warnings;
};

// A file that cannot be read gives one problem and no warnings, and `into` is then never touched.
TTrial TryImport(const QString& path, TNumberDirectory& into) {
    const ListFile::TText list = ListFile::Read(path);
    if (list.Problem) {
        return {{*list.Problem}, {}};
    }
    TCsvReader reader(list.Text);
    const TImportReport report = ImportDirectory(reader, into, TImportMode::Replace);
    return {report.Errors, report.Warnings};
}

}  // namespace

QString ReplaceQuestion(int inUse) {
    return Italian::ImportReplaceQuestion().arg(inUse);
}

void ImportList(TToolsContext& context) {
    const QString path = context.Prompts.OpenListFileName();
    if (path.isEmpty()) {
        return;
    }
    // The parser writes here, so a refused list cannot leave the live directory half replaced.
    TNumberDirectory imported;
    const TTrial trial = TryImport(path, imported);
    if (!trial.Problems.isEmpty()) {
        context.Prompts.ShowReport(ProblemsReport(path, trial.Problems));
        return;
    }
    TNumberDirectory& directory = context.Configuration.Directory;
    const int inUse = SlotsInUse(directory);
    if (inUse > 0 && !context.Prompts.AskYesNo(ReplaceQuestion(inUse))) {
        return;
    }
    {
        // The scope is declared after the change and so ends before it: the directory's update is
        // complete when the undo record closes. The block closes both before the warnings dialog
        // opens.
        const TUndoSlot::TChange change(context.Undo, context.Configuration);
        TNumberDirectory::TUpdateScope scope(directory);
        // All slots are copied, the empty ones too, so no old entry stays among the imported ones.
        for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
            directory.SetEntry(slot, imported.Entry(slot));
        }
    }
    if (!trial.Warnings.isEmpty()) {
        context.Prompts.ShowReport(WarningsReport(trial.Warnings));
    }
}

void ExportList(TToolsContext& context) {
    const TListFileChoice choice = context.Prompts.SaveListFileName();
    if (choice.Path.isEmpty()) {
        return;
    }
    WriteFileAtomically(choice.Path, CsvList::Exported(context.Configuration.Directory,
                                                       choice.Excel ? CsvList::TForm::Excel
                                                                    : CsvList::TForm::Plain));
}
