#include <algorithm>
#include <cstdint>

#include "cli/Arguments.h"
#include "cli/Columns.h"
#include "cli/Console.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "model/Configuration.h"
#include "model/ConfigurationDifferences.h"
#include "model/SlotText.h"
#include "model/TextBuilder.h"
#include "texts/English.h"
#include "wording/Wording.h"

namespace {

// Every line is written straight into one text made once, each piece into room made ahead of
// it: a text for each field, value and line, or a Qt append for each piece, cost more than the
// rest of `diff`.
class TDiffText {
public:
    TDiffText(const TConfiguration& a, const TConfiguration& b,
              const QList<TConfigurationDifference>& differences)
        : a_(a), b_(b), differences_(differences), wording_(English::Language) {
        // Slots come last, in order: the last one's is the widest of theirs.
        for (const TConfigurationDifference& difference : differences) {
            if (difference.Field != TConfigurationDifference::TField::Slot ||
                &difference == &differences.back()) {
                whatWidth_ = std::max(whatWidth_, wording_.FieldSize(difference, a));
            }
        }
        // Enough for every line unless a name or a number holds what the console escapes.
        text_.reserve((differences.size() + 1) * (whatWidth_ + 2 * (kValueWidth + 2) + 1));
    }

    QString Text(const QStringList& paths) {
        StartLine();
        Column(whatWidth_);
        builder_.Append(Console::Shown(paths[0]));
        Column(kValueWidth);
        builder_.Append(Console::Shown(paths[1]));
        EndLine();
        // Names and numbers seldom hold what the console escapes: the lines are written as
        // they are and looked over once, and written again escaped only when one needs it.
        const qsizetype start = builder_.Size();
        WriteLines(false);
        if (Console::NeedsEscapeInLines(builder_.Written().sliced(start))) {
            builder_.Truncate(start);
            WriteLines(true);
        }
        builder_.Finish();
        return std::move(text_);
    }

private:
    static constexpr qsizetype kValueWidth =
        TNumberDirectory::NameWidth + 2 + TNumberDirectory::DigitCellCount;

    // `shown`: each name and number as the console shows it.
    void WriteLines(bool shown) {
        for (const TConfigurationDifference& difference : differences_) {
            StartLine();
            wording_.AppendField(builder_, difference, a_);
            Column(whatWidth_);
            AppendValue(difference, a_, shown);
            Column(kValueWidth);
            AppendValue(difference, b_, shown);
            EndLine();
        }
    }

    // Slots, nearly every line, are laid out here straight: a call through the wording's
    // function for each cost as much as writing the slot. A setting's or a flag's value needs
    // no such function.
    void AppendValue(const TConfigurationDifference& difference, const TConfiguration& side,
                     bool shown) {
        if (difference.Field == TConfigurationDifference::TField::Slot) {
            AppendSlotValue(builder_, side.Directory.Entry(difference.Index), shown);
        } else {
            wording_.AppendValue(builder_, difference, side, {});
        }
    }

    // The slot as `show` lays it out: the name in its width, then the number.
    static void AppendSlotValue(TTextBuilder& text, const TDirectoryEntry& entry, bool shown) {
        if (!shown && AppendSlotInWidth(text, entry)) {
            return;
        }
        const qsizetype start = text.Size();
        Append(text, SlotText::NameView(entry), shown);
        PadWithGap(text, start + TNumberDirectory::NameWidth);
        Append(text, SlotText::TNumberView(entry).View(), shown);
    }

    // A slot as a file gives it, its name no longer than its width and no cell empty, written
    // at its full width, trailing blanks and all: they are the padding's, which the next column
    // or the end of the line puts back or cuts, so the slot needs no look for where they start.
    // False, and nothing written, for any other slot.
    static bool AppendSlotInWidth(TTextBuilder& text, const TDirectoryEntry& entry) {
        const TDirectoryEntry::TDigits& cells = entry.Digits;
        // Only an empty cell's code is above every code unit, so any one shows in them all
        // ORed together, which the compiler takes many cells at a time.
        uint32_t codes = 0;
        for (const TDigitCell cell : cells) {
            codes |= cell.Code();
        }
        if (entry.Name.size() > TNumberDirectory::NameWidth || codes > 0xFFFF) {
            return false;
        }
        text.Append(entry.Name);
        text.Fill(TNumberDirectory::NameWidth - entry.Name.size() + 2, QLatin1Char(' '));
        std::transform(cells.begin(), cells.end(), text.Room(cells.size()),
                       [](TDigitCell cell) { return QChar(cell.Char()); });
        return true;
    }

    static void Append(TTextBuilder& text, QStringView value, bool shown) {
        if (shown && Console::NeedsEscape(value)) {
            text.Append(Console::Shown(value.toString()));
        } else {
            text.Append(value);
        }
    }

    // Blanks up to `end`, a longer text keeping all of it, then the two between columns.
    static void PadWithGap(TTextBuilder& text, qsizetype end) {
        text.Fill(std::max(end - text.Size(), qsizetype(0)) + 2, QLatin1Char(' '));
    }

    void StartLine() {
        lineStart_ = builder_.Size();
        columnStart_ = lineStart_;
    }

    // Ends the column started last, padded to `width`, and starts the next one.
    void Column(qsizetype width) {
        PadWithGap(builder_, columnStart_ + width);
        columnStart_ = builder_.Size();
    }

    // Without its trailing blanks, as the other commands' columns end theirs.
    void EndLine() { TColumns::EndLine(builder_, lineStart_); }

    const TConfiguration& a_;
    const TConfiguration& b_;
    const QList<TConfigurationDifference>& differences_;
    const TDifferenceWording wording_;
    qsizetype whatWidth_ = 0;
    QString text_;
    TTextBuilder builder_{text_};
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
    if (differences.isEmpty()) {
        QTextStream& out = Console::Out();
        out << "no differences\n";
        out.flush();
        return ExitSuccess;
    }
    Console::Write(TDiffText(a, b, differences).Text(paths).toUtf8());
    return ExitDifferent;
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
