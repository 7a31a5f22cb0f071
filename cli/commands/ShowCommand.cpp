#include "cli/Arguments.h"
#include "cli/Columns.h"
#include "cli/Console.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "model/Configuration.h"
#include "model/SettingsText.h"
#include "model/SlotText.h"
#include "texts/Italian.h"

namespace {

void PrintSettings(const TDeviceSettings& settings, QTextStream& out) {
    for (const SettingsText::TSetting& setting : SettingsText::Settings(settings)) {
        out << setting.Caption << ' ' << setting.Value << '\n';
    }
    QStringList on;
    for (int flag = 0; flag < TDeviceSettings::FlagCount; ++flag) {
        if (settings.OptionFlag(flag)) {
            on << TDeviceSettings::FlagCaption(flag);
        }
    }
    if (on.isEmpty()) {
        out << "Flags on: none\n";
        return;
    }
    out << "Flags on:\n";
    for (const QString& caption : on) {
        out << "  " << caption << '\n';
    }
}

QString SlotRow(const QString& slot, const QString& name, const QString& number) {
    return TColumns()
        .Gap()
        .Right(slot, 3)
        .Gap()
        .Left(name, TNumberDirectory::NameWidth)
        .Gap()
        .Left(number)
        .Line();
}

void PrintDirectory(const TNumberDirectory& directory, QTextStream& out) {
    out << Italian::DirectoryCaption() << '\n';
    bool any = false;
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        const TDirectoryEntry& entry = directory.Entry(slot);
        if (!SlotText::InUse(entry)) {
            continue;
        }
        if (!any) {
            out << SlotRow(Italian::SlotHeader(), Italian::NameHeader(), Italian::NumberHeader())
                << '\n';
            any = true;
        }
        out << SlotRow(QString::number(slot), Console::Shown(SlotText::Name(entry)),
                       Console::Shown(SlotText::Number(entry)))
            << '\n';
    }
    if (!any) {
        out << "  none\n";
    }
}

int Run(const QCommandLineParser& parser) {
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.dat")}).first();
    TConfiguration configuration;
    Files::LoadConfiguration(path, configuration);
    QTextStream& out = Console::Out();
    PrintSettings(configuration.Settings, out);
    PrintDirectory(configuration.Directory, out);
    out.flush();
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
