/*
 * Runs the check of a configuration file as a command of its own. Run prints the findings of
 * CheckDatFile one to a line and closes with a line that sums them up. The findings are the result
 * here, so they go to the standard output, whereas CheckedLoad prints them on stderr as warnings.
 */
#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/commands/CheckedLoad.h"
#include "cli/commands/Commands.h"
#include "file/ConfigFormat.h"
#include "file/DatCheck.h"

namespace {

int Run(const QCommandLineParser& parser) {
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.dat")}).first();
    // Nothing is caught here: a TError from the check goes up to RunCommand, which prints it on
    // stderr.
    const QList<TDatFinding> findings = CheckDatFile(path);
    QTextStream& out = Console::Out();
    for (const TDatFinding& finding : findings) {
        // CheckedLoad::Load uses the same FindingLine, so a finding reads alike in both places.
        out << Console::Shown(CheckedLoad::FindingLine(path, finding)) << '\n';
    }
    if (findings.isEmpty()) {
        out << Console::Shown(path) << ": no problems found\n";
    } else {
        out << Console::Shown(path) << ": " << findings.size() << " problem(s) found\n";
    }
    out.flush();
    // A single finding is enough for the failure status, so a script can test a file without
    // reading the text.
    return findings.isEmpty() ? ExitSuccess : ExitFailure;
}

}  // namespace

TCommand CheckCommand() {
    return {
        QStringLiteral("check"),
        QStringLiteral("Report what in a configuration file this program would never write."),
        [](QCommandLineParser& parser) {
            // The figures come from ConfigFormat, so the help follows its constants. Each arg call
            // fills the lowest placeholder left, so the calls must keep the order %1 to %4. The
            // mark is shown in base 16 with capitals: 171 would read AB.
            parser.setApplicationDescription(
                QStringLiteral(
                    "Report, with line numbers, everything in a configuration file that this\n"
                    "program would never write: line ends other than CR LF, other than %1 header\n"
                    "lines and %2 records, records not %3 characters long, end-of-file marks\n"
                    "(0x%4), header lines out of their range, and number fields holding anything\n"
                    "but digits, * and blanks. The window loads such a file without a word, but\n"
                    "not as it seems to read: with LF line ends every record is shifted, a file\n"
                    "cut short fills slots with end-of-file marks.\n"
                    "Exit status: 0 no problems, 1 problems found (or the file cannot be read).\n"
                    "The write command runs the same check first.")
                    .arg(ConfigFormat::HeaderLineCount)
                    .arg(ConfigFormat::RecordCount)
                    .arg(ConfigFormat::RecordWidth)
                    .arg(QString::number(ConfigFormat::EndOfFileMark, 16).toUpper()));
            parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                         QStringLiteral("The configuration file to check."));
        },
        Run,
    };
}
