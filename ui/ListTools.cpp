#include "ui/ListTools.h"

#include <QFileInfo>

#include "file/AtomicFile.h"
#include "lists/CsvList.h"
#include "lists/CsvReader.h"
#include "lists/DirectoryImport.h"
#include "lists/ListFile.h"
#include "model/Configuration.h"
#include "model/SlotText.h"
#include "texts/Language.h"
#include "ui/ToolsContext.h"
#include "ui/UndoSlot.h"
#include "ui/UserPrompts.h"

namespace {

const QString kImportTitle = QStringLiteral("Importa elenco");

int SlotsInUse(const TNumberDirectory& directory) {
    int count = 0;
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        count += SlotText::InUse(directory.Entry(slot));
    }
    return count;
}

QString ProblemCount(qsizetype count) {
    return count == 1 ? QStringLiteral("1 problema") : QStringLiteral("%1 problemi").arg(count);
}

TReport ProblemsReport(const QString& path, const QList<TImportProblem>& problems) {
    TReport report{kImportTitle,
                   QStringLiteral("L'elenco %1 non è stato importato (%2): nessuna voce è stata "
                                  "cambiata.")
                       .arg(QFileInfo(path).fileName(), ProblemCount(problems.size())),
                   {QStringLiteral("Riga"), QStringLiteral("Problema")},
                   {}};
    for (const TImportProblem& problem : problems) {
        report.Rows.append({problem.Line > 0 ? QString::number(problem.Line) : QString(),
                            Worded(Italian(), problem)});
    }
    return report;
}

TReport WarningsReport(const QList<TImportWarning>& warnings) {
    TReport report{kImportTitle,
                   QStringLiteral("L'elenco è stato importato, con questi avvisi:"),
                   {QStringLiteral("Avviso")},
                   {}};
    for (const TImportWarning& warning : warnings) {
        report.Rows.append({Worded(Italian(), warning)});
    }
    return report;
}

// The list checked and stored aside: the directory it gives, or the problems that refuse it.
struct TTrial {
    QList<TImportProblem> Problems;
    QList<TImportWarning> Warnings;
};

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
    return QStringLiteral("L'elenco sostituirà %1 voci. Continuare?").arg(inUse);
}

void ImportList(TToolsContext& context) {
    const QString path = context.Prompts.OpenListFileName();
    if (path.isEmpty()) {
        return;
    }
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
        const TUndoSlot::TChange change(context.Undo, context.Configuration);
        TNumberDirectory::TUpdateScope scope(directory);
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
