#include "cli/Arguments.h"
#include "cli/Columns.h"
#include "cli/Console.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "model/Configuration.h"
#include "model/ConfigurationDifferences.h"
#include "model/SlotText.h"
#include "texts/English.h"
#include "wording/Wording.h"

namespace {

QString SlotValue(const TDirectoryEntry& entry) {
    return TColumns()
        .Left(Console::Shown(SlotText::Name(entry)), TNumberDirectory::NameWidth)
        .Gap()
        .Left(Console::Shown(SlotText::Number(entry)))
        .Text();
}

QList<TDifferenceText> Differences(const TConfiguration& a, const TConfiguration& b) {
    QList<TDifferenceText> differences;
    for (const TConfigurationDifference& difference : ConfigurationDifferences(a, b)) {
        differences.append(Worded(English::Language, difference, a, b, SlotValue));
    }
    return differences;
}

void Print(const QStringList& names, const QList<TDifferenceText>& differences, QTextStream& out) {
    qsizetype whatWidth = 0;
    for (const TDifferenceText& difference : differences) {
        whatWidth = std::max(whatWidth, difference.Field.size());
    }
    const int valueWidth = TNumberDirectory::NameWidth + 2 + TNumberDirectory::DigitCellCount;
    const auto line = [&](const QString& what, const QString& left, const QString& right) {
        out << TColumns()
                   .Left(what, whatWidth)
                   .Gap()
                   .Left(left, valueWidth)
                   .Gap()
                   .Left(right)
                   .Line()
            << '\n';
    };
    line(QString(), Console::Shown(names[0]), Console::Shown(names[1]));
    for (const TDifferenceText& difference : differences) {
        line(difference.Field, difference.Left, difference.Right);
    }
}

int Run(const QCommandLineParser& parser) {
    const QStringList paths =
        Arguments::Positionals(parser, {QStringLiteral("A.dat"), QStringLiteral("B.dat")});
    TConfiguration a;
    TConfiguration b;
    Files::LoadConfiguration(paths[0], a);
    Files::LoadConfiguration(paths[1], b);
    const QList<TDifferenceText> differences = Differences(a, b);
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
