#include "ui/FileTools.h"

#include <QFileInfo>

#include "file/ConfigFile.h"
#include "file/DatCheck.h"
#include "file/InputFile.h"
#include "model/Configuration.h"
#include "model/ConfigurationDifferences.h"
#include "model/Error.h"
#include "model/SlotText.h"
#include "model/WindowTexts.h"
#include "texts/Language.h"
#include "ui/ToolsContext.h"
#include "ui/UserPrompts.h"

namespace {

// A slot in the comparison's table: its name and its number, as the grid shows them.
QString SlotValue(const TDirectoryEntry& entry) {
    const QString name = SlotText::Name(entry);
    const QString number = SlotText::Number(entry);
    if (name.isEmpty() || number.isEmpty()) {
        return name.isEmpty() && number.isEmpty() ? QStringLiteral("(vuota)") : name + number;
    }
    return name + QStringLiteral("  ") + number;
}

TReport CheckReport(const QString& name, const QList<TDatFinding>& findings) {
    const QString title = QStringLiteral("Controlla file");
    if (findings.isEmpty()) {
        return {
            title, QStringLiteral("In %1 non è stato trovato alcun problema.").arg(name), {}, {}};
    }
    const QString found =
        findings.size() == 1
            ? QStringLiteral("è stato trovato 1 problema")
            : QStringLiteral("sono stati trovati %1 problemi").arg(findings.size());
    TReport report{title,
                   QStringLiteral("In %1 %2: la finestra apre il file lo stesso, ma ciò che carica "
                                  "non è ciò che il file sembra dire.")
                       .arg(name, found),
                   {QStringLiteral("Riga"), QStringLiteral("Problema")},
                   {}};
    for (const TDatFinding& finding : findings) {
        report.Rows.append({FindingLines(finding), Worded(Italian(), finding)});
    }
    return report;
}

TReport ComparisonReport(const QString& name, const TConfiguration& shown,
                         const TConfiguration& file) {
    const QString title = QStringLiteral("Confronta con file");
    const QList<TConfigurationDifference> differences = ConfigurationDifferences(shown, file);
    if (differences.isEmpty()) {
        return {title,
                QStringLiteral("La configurazione della finestra e %1 sono uguali.").arg(name),
                {},
                {}};
    }
    const QString count = differences.size() == 1
                              ? QStringLiteral("1 campo")
                              : QStringLiteral("%1 campi").arg(differences.size());
    TReport report{
        title,
        QStringLiteral("La configurazione della finestra e %1 differiscono in %2:")
            .arg(name, count),
        {QStringLiteral("Campo"), QStringLiteral("Nella finestra"), QStringLiteral("In ") + name},
        {}};
    for (const TConfigurationDifference& difference : differences) {
        const TDifferenceText text = Worded(Italian(), difference, shown, file, SlotValue);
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
    const QList<TDatFinding> findings =
        CheckDatStart(InputFile::ReadRegular(path, TConfigFile::ReadLimit));
    context.Prompts.ShowReport(CheckReport(QFileInfo(path).fileName(), findings));
}

void CompareWithFile(TToolsContext& context) {
    const QString path = context.Prompts.OpenFileName();
    if (path.isEmpty()) {
        return;
    }
    TConfiguration file;
    if (!TConfigFile(file).LoadConfig(path)) {
        throw TError(WindowTexts::FileRejected);
    }
    context.Prompts.ShowReport(
        ComparisonReport(QFileInfo(path).fileName(), context.Configuration, file));
}
