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

// Far more than any list of 1000 slots needs, even with columns of notes beside them.
constexpr qint64 kListLimit = 16 * 1024 * 1024;

// The line of the first byte that is not UTF-8.
qsizetype FirstLineNotUtf8(QByteArrayView bytes) {
    qsizetype line = 1;
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] const QString text = decoder.decode(bytes.sliced(start, end - start));
        if (decoder.hasError()) {
            return line;
        }
        start = end + 1;
    }
    return line;
}

// Spreadsheets save UTF-8 with or without a byte-order mark; anything else is refused with the
// line of the first byte that is not UTF-8.
QString DecodeUtf8(const QString& path, QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw TError(QStringLiteral("%1:%2: the list is not UTF-8 text (save it as \"CSV "
                                    "UTF-8\")")
                         .arg(path)
                         .arg(FirstLineNotUtf8(bytes)));
    }
    return text;
}

void PrintProblems(const QString& path, const QList<TImportProblem>& problems) {
    QTextStream& err = Console::Err();
    for (const TImportProblem& problem : problems) {
        const QString where =
            problem.Line > 0 ? QStringLiteral("%1:%2").arg(path).arg(problem.Line) : path;
        err << Console::Shown(where + QStringLiteral(": ") + problem.Text) << '\n';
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
    const QString text = DecodeUtf8(path, Files::ReadInput(path, kListLimit, [](qint64 size) {
                                        return QStringLiteral(
                                                   "the list is %1 bytes; a list may hold at most "
                                                   "%2 (16 MiB)")
                                            .arg(size)
                                            .arg(kListLimit);
                                    }));
    TCsvReader reader(text);
    const TImportReport report = ImportDirectory(reader, configuration.Directory);
    if (!report.Errors.isEmpty()) {
        PrintProblems(path, report.Errors);
        throw TError(QStringLiteral("%1: %2 problem(s), nothing written")
                         .arg(path)
                         .arg(report.Errors.size()));
    }
    for (const QString& warning : report.Warnings) {
        Console::Err() << "warning: " << Console::Shown(warning) << '\n';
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
                "Reset defaults. A list may hold at most 16 MiB and 1000 rows."));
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
