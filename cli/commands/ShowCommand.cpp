#include "cli/Arguments.h"
#include "cli/Columns.h"
#include "cli/Console.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "model/Configuration.h"
#include "model/SettingsText.h"
#include "model/SlotText.h"
#include "model/TextBuilder.h"
#include "texts/Italian.h"

namespace {

void WriteSettings(const TDeviceSettings& settings, QString& text) {
    for (const SettingsText::TSetting& setting : SettingsText::Settings(settings)) {
        text += setting.Caption;
        text += QLatin1Char(' ');
        text += QString::number(setting.Value);
        text += QLatin1Char('\n');
    }
    QStringList on;
    for (int flag = 0; flag < TDeviceSettings::FlagCount; ++flag) {
        if (settings.OptionFlag(flag)) {
            on << TDeviceSettings::FlagCaption(flag);
        }
    }
    if (on.isEmpty()) {
        text += QLatin1String("Flags on: none\n");
        return;
    }
    text += QLatin1String("Flags on:\n");
    for (const QString& caption : on) {
        text += QLatin1String("  ");
        text += caption;
        text += QLatin1Char('\n');
    }
}

// Every row straight into the output, from views into the slots: a text for each cell, row
// and escaped form cost more than the rest of the command. `shown`: each name and number as
// the console shows it.
void WriteRows(const TNumberDirectory& directory, bool shown, QString& text) {
    TColumns rows(text);
    const auto cell = [&rows, shown](QStringView value, qsizetype width) {
        if (shown) {
            rows.LeftShown(value, width);
        } else {
            rows.Left(value, width);
        }
    };
    bool any = false;
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        const TDirectoryEntry& entry = directory.Entry(slot);
        if (!SlotText::InUse(entry)) {
            continue;
        }
        if (!any) {
            rows.Gap()
                .Right(Italian::SlotHeader(), 3)
                .Gap()
                .Left(Italian::NameHeader(), TNumberDirectory::NameWidth)
                .Gap()
                .Left(Italian::NumberHeader())
                .EndLine();
            any = true;
        }
        rows.Gap().Right(TDecimal(slot).View(), 3).Gap();
        cell(SlotText::NameView(entry), TNumberDirectory::NameWidth);
        rows.Gap();
        cell(SlotText::TNumberView(entry).View(), 0);
        rows.EndLine();
    }
    if (!any) {
        rows.Gap().Left(u"none").EndLine();
    }
}

void WriteDirectory(const TNumberDirectory& directory, QString& text) {
    text += Italian::DirectoryCaption();
    text += QLatin1Char('\n');
    // Names and numbers seldom hold what the console escapes: the rows are written as they
    // are and looked over once, and written again escaped only when something needs it.
    const qsizetype start = text.size();
    WriteRows(directory, false, text);
    if (Console::NeedsEscapeInLines(QStringView(text).sliced(start))) {
        text.truncate(start);
        WriteRows(directory, true, text);
    }
}

// A slot's row is at most this long unless its name or number holds characters the console
// escapes: the output is made without growing its text.
constexpr qsizetype kRowSize =
    2 + 3 + 2 + TNumberDirectory::NameWidth + 2 + TNumberDirectory::DigitCellCount + 1;

int Run(const QCommandLineParser& parser) {
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.dat")}).first();
    TConfiguration configuration;
    Files::LoadConfiguration(path, configuration);
    QString text;
    text.reserve(1024 + TNumberDirectory::SlotCount * kRowSize);
    WriteSettings(configuration.Settings, text);
    WriteDirectory(configuration.Directory, text);
    Console::Write(text.toUtf8());
    return ExitSuccess;
}

}  // namespace

TCommand ShowCommand() {
    return {
        QStringLiteral("show"),
        QStringLiteral("Print the settings, the flags that are on and the slots in use."),
        [](QCommandLineParser& parser) {
            parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                         QStringLiteral("The configuration file to print."));
        },
        Run,
    };
}
