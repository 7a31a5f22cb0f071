/*
 * Builds a configuration file from a CSV list. Run settles the settings first, from a base file or
 * from the Reset defaults, then reads the list's text, imports its rows into the configuration's
 * directory and saves. Errors in the rows are all printed before the command fails, while warnings
 * are gathered along the way and printed only once the import has succeeded. The save is the last
 * step, so any earlier exception leaves the output file unwritten.
 */
#include <utility>

#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SharedOptions.h"
#include "lists/CsvReader.h"
#include "lists/DirectoryImport.h"
#include "lists/ListFile.h"
#include "model/Configuration.h"
#include "model/Error.h"
#include "model/SettingsText.h"
#include "texts/English.h"
#include "wording/Wording.h"

namespace {

const QString kBase = QStringLiteral("base");
const QString kMerge = QStringLiteral("merge");

// Where a problem is: "FILE:12", or "FILE" for the list as a whole.
QString Where(const QString& path, const TImportProblem& problem) {
    return problem.Line > 0 ? path + QLatin1Char(':') + QString::number(problem.Line) : path;
}

// The text of the list. A list that cannot be read as one (too large, not UTF-8) fails alone,
// with the line of the first byte that is not UTF-8.
QString ListText(const QString& path) {
    ListFile::TText list;
    try {
        // Reading fails in two ways: by a TError, which gets the path put in front here, or by a
        // returned Problem, which is worded below and may carry a line number.
        list = ListFile::Read(path);
    } catch (const TError& error) {
        throw TError(path + QStringLiteral(": ") + error.Message());
    }
    if (list.Problem) {
        throw TError(Where(path, *list.Problem) + QStringLiteral(": ") +
                     Worded(English::Language, *list.Problem));
    }
    // The move is spelled out because a returned member, unlike a returned local variable, is not
    // moved by itself.
    return std::move(list.Text);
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
    // Each flag goes into exactly one of the two lists, in flag order. The + binds tighter than
    // the <<, so the quoted caption is joined first and then appended as one entry.
    for (int flag = 0; flag < TDeviceSettings::FlagCount; ++flag) {
        (settings.OptionFlag(flag) ? on : off)
            << QLatin1Char('"') + TDeviceSettings::FlagCaption(flag) + QLatin1Char('"');
    }
    // All three lists go into a single arg call, which fills the places in one pass: a "%2" inside
    // a value stays plain text. An empty list joins to nothing, so with no flag on the text reads
    // "options on: ;".
    return QStringLiteral(
               "without --base the settings are the Reset defaults: %1; options on: %2; "
               "options off: %3 (give --base FILE.dat to keep a configuration's settings)")
        .arg(values.join(QStringLiteral(", ")), on.join(QStringLiteral(", ")),
             off.join(QStringLiteral(", ")));
}

void PrintProblems(const QString& path, const QList<TImportProblem>& problems) {
    QTextStream& err = Console::Err();
    for (const TImportProblem& problem : problems) {
        // The path and the wording are joined before the escaping, so whatever either quotes from
        // outside is shown escaped; the line end is added after it and stays a real one.
        err << Console::Shown(Where(path, problem) + QStringLiteral(": ") +
                              Worded(English::Language, problem))
            << '\n';
    }
    err.flush();
}

int Run(const QCommandLineParser& parser) {
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.csv")}).first();
    const QString output = SharedOptions::RequiredOutput(parser);
    const bool base = parser.isSet(kBase);
    const bool merge = parser.isSet(kMerge);
    // Checked before any file is opened. Without a base there are no slots to keep, so merging
    // would have nothing to work on.
    if (merge && !base) {
        throw TUsageError(QStringLiteral("option --merge needs --base"));
    }
    TConfiguration configuration;
    QStringList warnings;
    if (base) {
        // A replacing import keeps nothing of the base's slots.
        Files::LoadConfiguration(
            parser.value(kBase), configuration,
            merge ? TRecordFields::NamesAndNumbers : TRecordFields::SettingsOnly);
    } else {
        // The warning is built from the settings just applied, so it names what will really be
        // saved. It waits in the list for now: if the import fails, only the problems are printed.
        configuration.ApplyResetDefaults();
        warnings << DefaultSettingsWarning(configuration.Settings);
    }
    const QString text = ListText(path);
    TCsvReader reader(text);
    // The import works on the configuration's directory in place. In merge mode that directory
    // already holds the base's slots, which is why the base has to be loaded before this call.
    const TImportReport report = ImportDirectory(reader, configuration.Directory,
                                                 merge ? TImportMode::Merge : TImportMode::Replace);
    // The throw drops the configuration, whatever the import has done to it. With three errors in
    // list.csv, three lines are printed, then the command fails with "list.csv: 3 problem(s),
    // nothing written".
    if (!report.Errors.isEmpty()) {
        PrintProblems(path, report.Errors);
        throw TError(QStringLiteral("%1: %2 problem(s), nothing written")
                         .arg(path, QString::number(report.Errors.size())));
    }
    for (const TImportWarning& warning : report.Warnings) {
        warnings << Worded(English::Language, warning);
    }
    // The const view keeps the loop from detaching the Qt list, which would copy it if it were
    // shared.
    for (const QString& warning : std::as_const(warnings)) {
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
            // Run asks the parser for these same names. QCommandLineParser reports an undeclared
            // option as not set, so dropping a declaration here would turn off the matching branch
            // in Run.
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
