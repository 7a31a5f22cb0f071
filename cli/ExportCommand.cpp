/*
 * Turns the number directory of a configuration file into a CSV list. ExportCommand returns a
 * description whose lambda declares the options and whose Run loads the file, lets Rows pick the
 * slots and sends out the bytes. The whole list is built in memory before any of it is written, so
 * a file that fails to load produces no output at all.
 */
#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Configuration.h"
#include "cli/Console.h"
#include "cli/CsvWriter.h"
#include "cli/Files.h"
#include "cli/SlotText.h"

namespace {

QList<QStringList> Rows(const TNumberDirectory& directory) {
    QList<QStringList> rows{
        {QStringLiteral("slot"), QStringLiteral("name"), QStringLiteral("number")}};
    // Each row keeps the slot's own index, so gaps stay visible: with only slots 0 and 7 in use,
    // the header is followed by a row 0 and a row 7.
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        const TDirectoryEntry& entry = directory.Entry(slot);
        if (SlotText::InUse(entry)) {
            rows.append({QString::number(slot), SlotText::Name(entry), SlotText::Number(entry)});
        }
    }
    return rows;
}

int Run(const QCommandLineParser& parser) {
    // first() needs a list that is not empty, so this relies on Positionals to deal with a missing
    // FILE.dat.
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.dat")}).first();
    TConfiguration configuration;
    Files::LoadConfiguration(path, configuration);
    const QByteArray csv = WriteCsv(Rows(configuration.Directory));
    if (parser.isSet(QStringLiteral("output"))) {
        Files::WriteAtomically(parser.value(QStringLiteral("output")), csv);
    } else {
        QTextStream& out = Console::Out();
        out << QString::fromUtf8(csv);
        // Sent out before Run returns, as RunCommand asks Console::OutFailure next.
        out.flush();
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
                "slot, name and number: UTF-8, comma-separated, with a header line."));
            parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("Write the list to <FILE.csv> instead of the "
                                             "standard output."),
                              QStringLiteral("FILE.csv")});
            parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                         QStringLiteral("The configuration file."));
        },
        Run,
    };
}
