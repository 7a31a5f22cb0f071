#include <utility>

#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SharedOptions.h"
#include "lists/CsvList.h"
#include "lists/CsvReader.h"
#include "lists/DirectoryImport.h"
#include "model/Configuration.h"
#include "model/Error.h"
#include "model/SettingsText.h"

namespace {

const QString kBase = QStringLiteral("base");
const QString kMerge = QStringLiteral("merge");

// Far more than any list of 1000 slots needs, even with columns of notes beside them.
constexpr qint64 kListLimit = 16 * 1024 * 1024;

// The text of the list; anything but UTF-8 is refused with the line of the first byte that is
// not UTF-8.
QString ListText(const QString& path, QByteArrayView bytes) {
    CsvList::TText decoded = CsvList::Decoded(bytes);
    if (decoded.LineNotUtf8 > 0) {
        throw TError(QStringLiteral("%1:%2: the list is not UTF-8 text (save it as \"CSV "
                                    "UTF-8\")")
                         .arg(path)
                         .arg(decoded.LineNotUtf8));
    }
    return std::move(decoded.Text);
}

// Without a base nothing says which settings the dialer should have: the user is told which
// were taken, since a gate whose actuator option goes off stops opening.
QString DefaultSettingsWarning(const TDeviceSettings& settings) {
    QStringList values;
    for (const SettingsText::TSetting& setting : SettingsText::Settings(settings)) {
        values << QStringLiteral("%1 %2").arg(setting.Caption).arg(setting.Value);
    }
    QStringList on;
    QStringList off;
    for (int flag = 0; flag < TDeviceSettings::FlagCount; ++flag) {
        (settings.OptionFlag(flag) ? on : off)
            << QLatin1Char('"') + TDeviceSettings::FlagCaption(flag) + QLatin1Char('"');
    }
    return QStringLiteral(
               "without --base the settings are the Reset defaults: %1; options on: %2; "
               "options off: %3 (give --base FILE.dat to keep a configuration's settings)")
        .arg(values.join(QStringLiteral(", ")), on.join(QStringLiteral(", ")),
             off.join(QStringLiteral(", ")));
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
    const bool base = parser.isSet(kBase);
    const bool merge = parser.isSet(kMerge);
    if (merge && !base) {
        throw TUsageError(QStringLiteral("option --merge needs --base"));
    }
    TConfiguration configuration;
    QStringList warnings;
    if (base) {
        Files::LoadConfiguration(parser.value(kBase), configuration);
    } else {
        configuration.ApplyResetDefaults();
        warnings << DefaultSettingsWarning(configuration.Settings);
    }
    const QString text = ListText(path, Files::ReadInput(path, kListLimit, [](qint64 size) {
                                      return QStringLiteral(
                                                 "the list is %1 bytes; a list may hold at most "
                                                 "%2 (16 MiB)")
                                          .arg(size)
                                          .arg(kListLimit);
                                  }));
    TCsvReader reader(text);
    const TImportReport report = ImportDirectory(reader, configuration.Directory,
                                                 merge ? TImportMode::Merge : TImportMode::Replace);
    if (!report.Errors.isEmpty()) {
        PrintProblems(path, report.Errors);
        throw TError(QStringLiteral("%1: %2 problem(s), nothing written")
                         .arg(path)
                         .arg(report.Errors.size()));
    }
    for (const QString& warning : warnings + report.Warnings) {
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
                "nothing is written. The list is the directory: a slot it does not name is\n"
                "empty, and a row with a slot and no number empties that slot. Rows without a\n"
                "slot take the free slots in order. Names are stored upper-cased, as the\n"
                "window's \"Inserisci\" stores them; a number in more than one slot is a\n"
                "warning. Settings and flags come from --base, or are the Reset defaults, with a\n"
                "warning naming them. A list may hold at most 16 MiB and 1000 rows."));
            SharedOptions::AddOutput(parser,
                                     QStringLiteral("The configuration file to write (required)."),
                                     QStringLiteral("OUT.dat"));
            parser.addOption({kBase,
                              QStringLiteral("Take the settings and flags from this configuration "
                                             "file; its slots are replaced by the list."),
                              QStringLiteral("FILE.dat")});
            parser.addOption({kMerge, QStringLiteral("With --base: keep the base's slots that the "
                                                     "list does not name.")});
            parser.addPositionalArgument(QStringLiteral("FILE.csv"),
                                         QStringLiteral("The list to import."));
        },
        Run,
    };
}
