/*
 * Loads a configuration file for a command and settles what becomes of a damaged one. Load raises
 * at once for a file that is unreadable or has no marker; otherwise it prints the findings on
 * stderr, and the TDamaged value then decides between an error and a warning. StrictOrWarn derives
 * that value from the option AddStrict declares, so both must be given the same parser, AddStrict
 * first.
 */
#include "cli/commands/CheckedLoad.h"

#include "cli/Console.h"
#include "file/ConfigFile.h"
#include "file/DatCheck.h"
#include "file/InputFile.h"
#include "model/Configuration.h"
#include "model/Error.h"
#include "texts/English.h"
#include "texts/Italian.h"
#include "wording/Wording.h"

namespace CheckedLoad {

namespace {

const QString kStrict = QStringLiteral("strict");

// For write the text names --force as the way on; for other commands it names --strict as the
// cause.
QString RefusedText(const QString& command) {
    return command == QLatin1String("write")
               ? QStringLiteral(
                     "nothing written (--force writes the file as the window would "
                     "load it)")
               : QStringLiteral("nothing written (--strict)");
}

// Load raises for Refuse before it gets here, so what is not Force is Warn.
QString TakenText(TDamaged damaged) {
    return damaged == TDamaged::Force
               ? QStringLiteral("written all the same (--force)")
               : QStringLiteral(
                     "read as the window would load it (--strict refuses such a "
                     "file)");
}

}  // namespace

QString FindingLine(const QString& path, const TDatFinding& finding) {
    const QString lines = FindingLines(finding);
    const QString text = Worded(English::Language, finding);
    return path + QLatin1Char(':') + (lines.isEmpty() ? text : lines + QStringLiteral(": ") + text);
}

void AddStrict(QCommandLineParser& parser) {
    parser.addOption({kStrict, QStringLiteral("Refuse a file the check command finds problems "
                                              "in (exit status 1, nothing written); without it "
                                              "such a file is taken with a warning.")});
}

TDamaged StrictOrWarn(const QCommandLineParser& parser) {
    return parser.isSet(kStrict) ? TDamaged::Refuse : TDamaged::Warn;
}

void Load(const QString& command, const QString& path, TConfiguration& into, TDamaged damaged,
          TRecordFields fields) {
    TConfigFile file(into);
    bool marked = false;
    try {
        marked = file.LoadConfigFrom(InputFile::ReadRegular(path, TConfigFile::ReadLimit), fields);
    } catch (const TError& error) {
        throw TError(QStringLiteral("%1: %2").arg(path, error.Message()));
    }
    // A file the window refuses is no configuration at all: what else is wrong with it does
    // not matter.
    if (!marked) {
        throw TError(QStringLiteral("%1: %2").arg(path, Italian::FileRejected()));
    }
    const QList<TDatFinding>& findings = file.LoadedFindings();
    if (findings.isEmpty()) {
        return;
    }
    QTextStream& err = Console::Err();
    for (const TDatFinding& finding : findings) {
        err << Console::Shown(FindingLine(path, finding)) << '\n';
    }
    // Sent out before the throw below, so the findings stand ahead of the error that sums them up.
    err.flush();
    // The loader has already worked on `into` by now, so a caller that catches this error must not
    // count on its old contents.
    if (damaged == TDamaged::Refuse) {
        // Three findings in a.dat give "a.dat: 3 problem(s) found, nothing written (--strict)".
        // One arg call fills all three places, so a percent sign in the path is not taken for a
        // placeholder.
        throw TError(QStringLiteral("%1: %2 problem(s) found, %3")
                         .arg(path, QString::number(findings.size()), RefusedText(command)));
    }
    err << "dorvanex-cli " << command << ": " << Console::Shown(path) << ": " << findings.size()
        << " problem(s) found, " << TakenText(damaged) << Qt::endl;
}

}  // namespace CheckedLoad
