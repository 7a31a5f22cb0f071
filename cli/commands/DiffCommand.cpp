#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "model/Configuration.h"
#include "model/ConfigurationDifferences.h"
#include "model/SettingsText.h"
#include "model/SlotText.h"

namespace {

struct TDifference {
    QString What;
    QString Left;
    QString Right;
};

QString FlagText(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

QString SlotValue(const TDirectoryEntry& entry) {
    return QStringLiteral("%1  %2")
        .arg(Console::Shown(SlotText::Name(entry)), -TNumberDirectory::NameWidth)
        .arg(Console::Shown(SlotText::Number(entry)));
}

QList<TDifference> Differences(const TConfiguration& a, const TConfiguration& b) {
    using TField = TConfigurationDifference::TField;
    const QList<SettingsText::TSetting> settingsA = SettingsText::Settings(a.Settings);
    const QList<SettingsText::TSetting> settingsB = SettingsText::Settings(b.Settings);
    QList<TDifference> differences;
    for (const TConfigurationDifference& difference : ConfigurationDifferences(a, b)) {
        const int index = difference.Index;
        switch (difference.Field) {
            case TField::Setting:
                differences.append({settingsA[index].Caption,
                                    QString::number(settingsA[index].Value),
                                    QString::number(settingsB[index].Value)});
                break;
            case TField::Flag:
                differences.append({TDeviceSettings::FlagCaption(index),
                                    FlagText(a.Settings.OptionFlag(index)),
                                    FlagText(b.Settings.OptionFlag(index))});
                break;
            case TField::Slot:
                differences.append({QStringLiteral("slot %1").arg(index),
                                    SlotValue(a.Directory.Entry(index)),
                                    SlotValue(b.Directory.Entry(index))});
                break;
        }
    }
    return differences;
}

void Print(const QStringList& names, const QList<TDifference>& differences, QTextStream& out) {
    qsizetype whatWidth = 0;
    for (const TDifference& difference : differences) {
        whatWidth = std::max(whatWidth, difference.What.size());
    }
    const int valueWidth = TNumberDirectory::NameWidth + 2 + TNumberDirectory::DigitCellCount;
    const auto line = [&](const QString& what, const QString& left, const QString& right) {
        out << SlotText::WithoutTrailingBlanks(QStringLiteral("%1  %2  %3")
                                                   .arg(what, -int(whatWidth))
                                                   .arg(left, -valueWidth)
                                                   .arg(right))
            << '\n';
    };
    line(QString(), Console::Shown(names[0]), Console::Shown(names[1]));
    for (const TDifference& difference : differences) {
        line(difference.What, difference.Left, difference.Right);
    }
}

int Run(const QCommandLineParser& parser) {
    const QStringList paths =
        Arguments::Positionals(parser, {QStringLiteral("A.dat"), QStringLiteral("B.dat")});
    TConfiguration a;
    TConfiguration b;
    Files::LoadConfiguration(paths[0], a);
    Files::LoadConfiguration(paths[1], b);
    const QList<TDifference> differences = Differences(a, b);
    QTextStream& out = Console::Out();
    if (differences.isEmpty()) {
        out << "no differences\n";
    } else {
        Print(paths, differences, out);
    }
    out.flush();
    return differences.isEmpty() ? ExitSuccess : ExitDifferent;
}

}  // namespace

TCommand DiffCommand() {
    return {
        QStringLiteral("diff"),
        QStringLiteral("List the settings, flags and slots in which two configuration files "
                       "differ."),
        [](QCommandLineParser& parser) {
            parser.setApplicationDescription(QStringLiteral(
                "List the settings, flags and slots in which two configuration files differ,\n"
                "side by side (names and numbers without their trailing blanks).\n"
                "The exit status follows diff(1) and cmp(1), not the other commands: 0 when\n"
                "the two are the same, 1 when they differ, 2 on trouble (bad usage, or a file\n"
                "that cannot be read or is no configuration file)."));
            parser.addPositionalArgument(QStringLiteral("A.dat"),
                                         QStringLiteral("The first configuration file."));
            parser.addPositionalArgument(QStringLiteral("B.dat"),
                                         QStringLiteral("The second configuration file."));
        },
        Run,
        ExitTrouble,
    };
}
