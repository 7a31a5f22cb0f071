/*
 * Writes a configuration's directory as a CSV list, to a file or to the standard output. Run loads
 * the configuration, builds the whole list in memory and then picks the destination; PrintList
 * deals with the standard output, which gets different treatment on a terminal than in a pipe.
 * Because the list is complete before anything is written, a failed load or export produces no
 * partial list.
 */
#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/Files.h"
#include "cli/commands/CheckedLoad.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SharedOptions.h"
#include "lists/CsvList.h"
#include "model/Configuration.h"

namespace {

// Shared by the option's declaration and by Run's lookup, so that the two cannot drift apart.
const QString kExcel = QStringLiteral("excel");

// On a terminal the list is for the eye: what a name holds is shown escaped there, never run.
// Into a pipe or a file it goes byte for byte, as its text: without Excel's byte-order mark.
void PrintList(const QByteArray& csv) {
    if (!Console::OutIsTerminal()) {
        const QByteArrayView mark = CsvList::ByteOrderMark();
        // Only a leading mark is cut, by a view that starts mark.size() bytes in (3 for the UTF-8
        // mark); a list without one goes out whole. The view points into csv, which outlives the
        // call.
        Console::Write(csv.startsWith(mark) ? QByteArrayView(csv).sliced(mark.size()) : csv);
        return;
    }
    QTextStream& out = Console::Out();
    // Splitting takes the CRLF line ends away before the escaping, which would otherwise meet them
    // as part of the text. A list ending in CRLF leaves an empty last part, which is skipped:
    // "a\r\nb\r\n" prints two lines, not three.
    for (const QString& line :
         QString::fromUtf8(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        out << Console::Shown(line) << '\n';
    }
    out.flush();
}

int Run(const QCommandLineParser& parser) {
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.dat")}).first();
    TConfiguration configuration;
    CheckedLoad::Load(QStringLiteral("export"), path, configuration,
                      CheckedLoad::StrictOrWarn(parser));
    const QByteArray csv =
        CsvList::Exported(configuration.Directory,
                          parser.isSet(kExcel) ? CsvList::TForm::Excel : CsvList::TForm::Plain);
    // A named file gets the bytes exactly as exported, byte-order mark included; only the standard
    // output goes through PrintList, which drops it or escapes the text.
    if (const std::optional<QString> output = SharedOptions::Output(parser)) {
        Files::WriteOutput(*output, csv);
    } else {
        PrintList(csv);
    }
    return ExitSuccess;
}

}  // namespace

TCommand ExportCommand() {
    return {
        QStringLiteral("export"),
        QStringLiteral("Write the slots in use as a CSV list (slot, name, number)."),
        [](QCommandLineParser& parser) {
            parser.setApplicationDescription(QStringLiteral(
                "Write the slots that have a name or a digit as a CSV list with the columns\n"
                "slot, name and number: UTF-8, comma-separated, with a header line.\n"
                "A cell a spreadsheet would run as a formula (starting with =, +, - or @, or\n"
                "with a tab or a line end) is written with an apostrophe in front; import takes\n"
                "it away again.\n"
                "A file the check command finds problems in is read as the window would load\n"
                "it, with the problems on stderr (--strict refuses it)."));
            parser.addOption(
                {kExcel, QStringLiteral("For Excel: semicolons, a UTF-8 byte-order mark, and "
                                        "each number as =\"0612...\" so that its leading "
                                        "zeros and all its digits stay; import reads this "
                                        "form back.")});
            SharedOptions::AddOutput(parser,
                                     QStringLiteral("Write the list to <FILE.csv> instead of the "
                                                    "standard output."),
                                     QStringLiteral("FILE.csv"));
            CheckedLoad::AddStrict(parser);
            parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                         QStringLiteral("The configuration file."));
        },
        Run,
    };
}
