#include <QStringDecoder>

#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SharedOptions.h"
#include "cli/formats/CsvReader.h"
#include "cli/formats/DirectoryImport.h"
#include "model/Configuration.h"
#include "model/Error.h"

namespace {

// Spreadsheets save UTF-8 with or without a byte-order mark; anything else is refused with the
// line of the first byte that is not UTF-8.
QString DecodeUtf8(const QString& path, QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype line = 0; line < lines.size(); ++line) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(lines[line]);
        if (decoder.hasError()) {
            throw TError(QStringLiteral("%1:%2: the list is not UTF-8 text (save it as \"CSV "
                                        "UTF-8\")")
                             .arg(path)
                             .arg(line + 1));
        }
    }
    return QString::fromUtf8(bytes);
}

void PrintProblems(const QString& path, const QList<TImportProblem>& problems) {
    QTextStream& err = Console::Err();
    for (const TImportProblem& problem : problems) {
        err << path;
        if (problem.Line > 0) {
            err << ':' << problem.Line;
        }
        err << ": " << problem.Text << '\n';
    }
    err.flush();
}

int Run(const QCommandLineParser& parser) {
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.csv")}).first();
    const QString output = SharedOptions::RequiredOutput(parser);
    TConfiguration configuration;
    if (parser.isSet(QStringLiteral("base"))) {
        Files::LoadConfiguration(parser.value(QStringLiteral("base")), configuration);
    } else {
        configuration.ApplyResetDefaults();
    }
    const TCsvTable table = ParseCsv(DecodeUtf8(path, Files::ReadAll(path)));
    const TImportReport report = ImportDirectory(table, configuration.Directory);
    if (!report.Errors.isEmpty()) {
        PrintProblems(path, report.Errors);
        throw TError(QStringLiteral("%1: %2 problem(s), nothing written")
                         .arg(path)
                         .arg(report.Errors.size()));
    }
    for (const QString& warning : report.Warnings) {
        Console::Err() << "warning: " << warning << '\n';
    }
    Console::Err().flush();
    Files::SaveConfiguration(output, configuration);
    return ExitSuccess;
}

}  // namespace

TCommand ImportCommand() {
    return {
        QStringLiteral("import"),
        QStringLiteral("Make a configuration file from a CSV list (slot, name, number)."),
        [](QCommandLineParser& parser) {
            parser.setApplicationDescription(QStringLiteral(
                "Make a configuration file from a CSV list with a header line naming the columns\n"
                "slot, name and number (comma or semicolon; UTF-8, with or without a byte-order\n"
                "mark). Every row is checked first; any problem is reported with its line and\n"
                "nothing is written. Rows without a slot take the free slots in order. Names are\n"
                "stored upper-cased, as the window's \"Inserisci\" stores them; a number in more\n"
                "than one slot is a warning. Settings and flags come from --base, or are the\n"
                "Reset defaults."));
            SharedOptions::AddOutput(parser,
                                     QStringLiteral("The configuration file to write (required)."),
                                     QStringLiteral("OUT.dat"));
            parser.addOption({QStringLiteral("base"),
                              QStringLiteral("Start from this configuration file: its settings, "
                                             "flags and slots stay unless a row replaces them."),
                              QStringLiteral("FILE.dat")});
            parser.addPositionalArgument(QStringLiteral("FILE.csv"),
                                         QStringLiteral("The list to import."));
        },
        Run,
    };
}
