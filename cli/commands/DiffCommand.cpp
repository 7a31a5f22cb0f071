#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "model/Configuration.h"
#include "model/ConfigurationDifferences.h"
#include "model/SlotView.h"
#include "texts/English.h"
#include "wording/Wording.h"

namespace {

// Blanks up to `end`, a longer text keeping all of it, then the two between columns.
void PadWithGap(QString& text, qsizetype end) {
    text.resize(std::max(text.size(), end) + 2, QLatin1Char(' '));
}

// The slot as `show` lays it out: the name in its width, then the number.
void AppendSlotValue(QString& text, const TDirectoryEntry& entry) {
    const qsizetype start = text.size();
    Console::AppendShown(text, SlotView::Name(entry));
    PadWithGap(text, start + TNumberDirectory::NameWidth);
    Console::AppendShown(text, SlotView::TNumber(entry).View());
}

// Every line is written straight into one text: a text for each field, value and line cost
// more than the rest of `diff`.
class TDiffText {
public:
    TDiffText(const TConfiguration& a, const TConfiguration& b,
              const QList<TConfigurationDifference>& differences)
        : a_(a), b_(b), differences_(differences) {
        QString field;
        for (const TConfigurationDifference& difference : differences) {
            field.truncate(0);
            AppendField(field, English::Language, difference, a);
            whatWidth_ = std::max(whatWidth_, field.size());
        }
        text_.reserve((differences.size() + 1) * (whatWidth_ + 2 * (kValueWidth + 2) + 1));
    }

    QString Text(const QStringList& names) {
        StartLine();
        Column(whatWidth_);
        Console::AppendShown(text_, names[0]);
        Column(kValueWidth);
        Console::AppendShown(text_, names[1]);
        EndLine();
        for (const TConfigurationDifference& difference : differences_) {
            StartLine();
            AppendField(text_, English::Language, difference, a_);
            Column(whatWidth_);
            AppendValue(text_, English::Language, difference, a_, AppendSlotValue);
            Column(kValueWidth);
            AppendValue(text_, English::Language, difference, b_, AppendSlotValue);
            EndLine();
        }
        return std::move(text_);
    }

private:
    static constexpr qsizetype kValueWidth =
        TNumberDirectory::NameWidth + 2 + TNumberDirectory::DigitCellCount;

    void StartLine() {
        lineStart_ = text_.size();
        columnStart_ = lineStart_;
    }

    // Ends the column started last, padded to `width`, and starts the next one.
    void Column(qsizetype width) {
        PadWithGap(text_, columnStart_ + width);
        columnStart_ = text_.size();
    }

    // Without its trailing blanks.
    void EndLine() {
        qsizetype end = text_.size();
        while (end > lineStart_ && text_.at(end - 1) == QLatin1Char(' ')) {
            --end;
        }
        text_.truncate(end);
        text_.append(QLatin1Char('\n'));
    }

    const TConfiguration& a_;
    const TConfiguration& b_;
    const QList<TConfigurationDifference>& differences_;
    qsizetype whatWidth_ = 0;
    QString text_;
    qsizetype lineStart_ = 0;
    qsizetype columnStart_ = 0;
};

int Run(const QCommandLineParser& parser) {
    const QStringList paths =
        Arguments::Positionals(parser, {QStringLiteral("A.dat"), QStringLiteral("B.dat")});
    TConfiguration a;
    TConfiguration b;
    Files::LoadConfiguration(paths[0], a);
    Files::LoadConfiguration(paths[1], b);
    const QList<TConfigurationDifference> differences = ConfigurationDifferences(a, b);
    QTextStream& out = Console::Out();
    if (differences.isEmpty()) {
        out << "no differences\n";
    } else {
        out << TDiffText(a, b, differences).Text(paths);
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
