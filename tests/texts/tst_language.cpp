// What the checks find, worded in English for the command line and in Italian for the window.
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <set>

#include "model/Configuration.h"
#include "model/SlotText.h"
#include "model/TextBuilder.h"
#include "texts/English.h"
#include "texts/Italian.h"
#include "wording/FilledPattern.h"
#include "wording/Wording.h"

namespace {

// The placeholders a pattern names.
std::set<QString> Placeholders(const QString& pattern) {
    // A set drops order and repeats, so a translation may move or repeat an argument: "%2 of %1"
    // and "%1: %2, %1" both give {%1, %2}.
    std::set<QString> found;
    // One digit from 1 to 9, so "%0" and a lone "%" are not matched, and "%12" counts as "%1"
    // followed by a plain 2.
    const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(pattern)) {
        found.insert(match.captured());
    }
    return found;
}

// Every kind of each family with its pattern in both languages.
struct TPatterns {
    // Printed when a check fails, such as "import problem 3"; the figure is the enumerator's
    // value.
    QString Kind;
    QString English;
    QString Italian;
};

// Walks each enum by casting the integers from 0 up to the enumerator named in the loop's bound.
// This needs values without gaps; an enumerator added after that one is reached only once the
// bound names it.
QList<TPatterns> AllPatterns() {
    QList<TPatterns> all;
    for (int kind = 0; kind <= int(TDatProblem::OnlyStartChecked); ++kind) {
        all.append({QStringLiteral("finding %1").arg(kind),
                    English::Language.Finding(TDatProblem(kind)),
                    Italian::Language.Finding(TDatProblem(kind))});
    }
    using TProblem = TImportProblem::TKind;
    for (int kind = 0; kind <= int(TProblem::NoFreeSlot); ++kind) {
        all.append({QStringLiteral("import problem %1").arg(kind),
                    English::Language.ImportProblem(TProblem(kind)),
                    Italian::Language.ImportProblem(TProblem(kind))});
    }
    using TWarning = TImportWarning::TKind;
    for (int kind = 0; kind <= int(TWarning::DuplicateNumber); ++kind) {
        all.append({QStringLiteral("import warning %1").arg(kind),
                    English::Language.ImportWarning(TWarning(kind)),
                    Italian::Language.ImportWarning(TWarning(kind))});
    }
    // These three wordings belong to none of the enums above, so they are listed by hand, and a
    // further one needs its own entry here to be compared.
    all.append({QStringLiteral("cut excerpt"), English::Language.CutExcerpt.toString(),
                Italian::Language.CutExcerpt.toString()});
    all.append({QStringLiteral("column without heading"),
                English::Language.ColumnWithoutHeading.toString(),
                Italian::Language.ColumnWithoutHeading.toString()});
    all.append({QStringLiteral("slot field"), English::Language.SlotField.toString(),
                Italian::Language.SlotField.toString()});
    return all;
}

// A finding, a problem or a warning, worded in a language.
using TWorded = std::function<QString(const TLanguage&)>;

// Turns a finding of some type into one callable type, so that a single test column can hold
// findings, problems and warnings alike. The overload of Worded() is picked here, at compile time,
// from TFound.
template <typename TFound>
TWorded Of(const TFound& found) {
    // Captured by copy: the rows pass temporaries, which are gone by the time wording() calls the
    // function.
    return [found](const TLanguage& language) { return Worded(language, found); };
}

}  // namespace

// Lets QTest keep these types in data columns and hand them back through QFETCH.
Q_DECLARE_METATYPE(TWorded)
Q_DECLARE_METATYPE(TConfigurationDifference)

class TLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // A translation that dropped or added an argument would misreport the finding.
    void bothLanguagesWordEveryKindWithTheSameArguments() {
        for (const TPatterns& patterns : AllPatterns()) {
            // An empty pattern beside one without placeholders would pass the two comparisons
            // below, so emptiness is checked on its own.
            QVERIFY2(!patterns.English.isEmpty(), qPrintable(patterns.Kind));
            QVERIFY2(!patterns.Italian.isEmpty(), qPrintable(patterns.Kind));
            // Equal texts are taken as a pattern left untranslated, so a wording that is rightly
            // the same in both languages would fail here.
            QVERIFY2(patterns.English != patterns.Italian, qPrintable(patterns.Kind));
            // For instance {%1, %2} against {%1} fails, whichever of the languages lacks the
            // second argument.
            QVERIFY2(Placeholders(patterns.English) == Placeholders(patterns.Italian),
                     qPrintable(patterns.Kind));
        }
    }

    void wording_data() {
        using TProblem = TImportProblem::TKind;
        using TWarning = TImportWarning::TKind;
        QTest::addColumn<TWorded>("worded");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("italian");

        // The two leading figures of the finding, 1 and 1043, do not show in the sentence:
        // Worded() gives the text of the problem alone.
        QTest::newRow("a finding without arguments")
            << Of(TDatFinding{1, 1043, TDatProblem::LineFeedAlone, {}})
            << "the line ends with LF alone, not CR LF"
            << "la riga termina con il solo LF, non con CR LF";
        // Arguments fill the placeholders by position: 1044 lines found, 1043 wanted, which is the
        // sum of the 43 and 1000 that follow.
        QTest::newRow("figures")
            << Of(TDatFinding{0, 0, TDatProblem::LineCount, {1044, 1043, 43, 1000}})
            << "the file has 1044 lines, not 1043 (43 header lines and 1000 records)"
            << "il file ha 1044 righe, non 1043 (43 righe di intestazione e 1000 record)";
        // An excerpt carries a text and the length of the whole it was taken from. Here both are
        // one character, so it is quoted without dots or a length.
        QTest::newRow("a short line quoted whole, a caption, a range")
            << Of(TDatFinding{3,
                              3,
                              TDatProblem::SettingOutOfRange,
                              {TExcerpt{"x", 1}, QStringLiteral("Volume RX"), 1, 9}})
            << "\"x\" where \"Volume RX\" is a digit from 1 to 9"
            << "\"x\" dove \"Volume RX\" è una cifra da 1 a 9";
        // Four characters are held out of 70. The difference makes the wording add "..." and the
        // full length, through the CutExcerpt pattern of the language.
        QTest::newRow("a long line cut to its start, with its length")
            << Of(TDatFinding{1, 1, TDatProblem::MarkerNotAlone, {TExcerpt{"ABCD", 70}}})
            << "\"ABCD...\" (70 characters) where this program writes \"A\" alone"
            << "\"ABCD...\" (70 caratteri) dove questo programma scrive soltanto \"A\"";
        // Filling the arguments one after another would turn the quoted %3 into 1 and %4 into 9.
        // The quoted text must come out untouched, so the pattern has to be read only once.
        QTest::newRow("placeholders in the file's text stay as they are")
            << Of(TDatFinding{3,
                              3,
                              TDatProblem::SettingOutOfRange,
                              {TExcerpt{"%3%4%1", 6}, QStringLiteral("Volume RX"), 1, 9}})
            << "\"%3%4%1\" where \"Volume RX\" is a digit from 1 to 9"
            << "\"%3%4%1\" dove \"Volume RX\" è una cifra da 1 a 9";
        // The excerpt is whole at 4 characters, while 16 is a separate argument, the limit. A
        // second reading of the result would put 16 in place of the "%2" inside the name.
        QTest::newRow("a name and its limit")
            << Of(TImportProblem{4, TProblem::NameTooLong, {TExcerpt{"%2 X", 4}, 16}})
            << "name \"%2 X\" is longer than 16 characters"
            << "il nome \"%2 X\" supera i 16 caratteri";
        // Both the number as found and the form to write are excerpts, so both are quoted by the
        // same rule.
        QTest::newRow("a number and how to write it")
            << Of(TImportProblem{
                   2, TProblem::NumberWithPlus, {TExcerpt{"+39 347", 7}, TExcerpt{"0039347", 7}}})
            << "number \"+39 347\": write it as \"0039347\" (00 in place of +, no spaces)"
            << "numero \"+39 347\": scriverlo come \"0039347\" (00 al posto di +, senza spazi)";
        // The character arrives already spelt as a code, since a raw tab would not be visible in a
        // message.
        QTest::newRow("a character shown")
            << Of(TImportProblem{7, TProblem::NameControlCharacter, {QStringLiteral("U+0009")}})
            << "name has a control character: U+0009"
            << "il nome contiene un carattere di controllo: U+0009";
        // Column 4 has a heading and is named by it; column 5 has an empty excerpt, so it is named
        // by its place. One argument holds the whole list, and the wording joins its items with
        // commas.
        const QList<TColumnHeading> columns{{4, TExcerpt{"Note", 4}}, {5, {}}};
        QTest::newRow("columns by heading and by place")
            << Of(TImportWarning{TWarning::IgnoredColumns, {columns}})
            << "ignoring the columns \"Note\", column 5 (no heading)"
            << "colonne ignorate: \"Note\", colonna 5 (senza intestazione)";
        // The last slot is an argument of its own, apart from "1, 4", so that each language can
        // put its own "and" or "e" before it.
        QTest::newRow("a number in three slots")
            << Of(TImportWarning{
                   TWarning::DuplicateNumber,
                   {QStringLiteral("123"), QStringLiteral("1, 4"), QStringLiteral("8")}})
            << "number 123 is in slots 1, 4 and 8"
            << "il numero 123 è nelle voci 1, 4 e 8";
    }
    void wording() {
        QFETCH(TWorded, worded);
        QFETCH(QString, english);
        QFETCH(QString, italian);
        // The same function is called for both languages, so the two sentences are built from
        // identical arguments.
        QCOMPARE(worded(English::Language), english);
        QCOMPARE(worded(Italian::Language), italian);
    }

    void filledPattern_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("filled");
        // Shows that a value may be used more than once, and that text before, between and after
        // placeholders needs no special form.
        QTest::newRow("at the start, inside and at the end, one twice")
            << "%1 is %2, not %1" << QStringList{"A", "BC"} << "A is BC, not A";
        QTest::newRow("without placeholders") << "plain" << QStringList{"A"} << "plain";
        QTest::newRow("an empty pattern") << "" << QStringList{"A"} << "";
        QTest::newRow("only a placeholder") << "%1" << QStringList{"A"} << "A";
        // With two values, %3 has nothing to stand for and is kept as text instead of becoming
        // empty.
        QTest::newRow("a placeholder beyond the values stays")
            << "%1 %2 %3" << QStringList{"A", "B"} << "A B %3";
        QTest::newRow("no placeholder without values") << "%1" << QStringList{} << "%1";
        // In "%%1" the first % is plain text and "%1" is the placeholder, giving "%A". There is no
        // escape by doubling, and %0 is not a placeholder.
        QTest::newRow("a % not before a digit, and one at the end")
            << "%%1 100% %x %0 %" << QStringList{"A"} << "%A 100% %x %0 %";
        // Each value is written once and not scanned: the %2 that comes from the first value
        // stays, although a second value exists.
        QTest::newRow("values holding placeholders are not read again")
            << "%1-%2" << QStringList{"%2", "%1"} << "%2-%1";
        QTest::newRow("empty values") << "<%1|%2>" << QStringList{"", ""} << "<|>";
        // The digit picks the value, not the place in the pattern: %2%1%2 with A and B gives B, A,
        // B.
        QTest::newRow("placeholders side by side") << "%2%1%2" << QStringList{"A", "B"} << "BAB";
    }
    // Written on after what the text holds, as long as Size() says.
    void filledPattern() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, values);
        QFETCH(QString, filled);
        // The views point into the strings of `values`, which must stay unchanged while they are
        // in use.
        const QList<QStringView> views(values.cbegin(), values.cend());
        QList<qsizetype> sizes;
        for (const QString& value : values) {
            sizes.append(value.size());
        }
        // Splitting needs the number of values only, to tell placeholders from plain text; the
        // values themselves come later, with each call.
        const TFilledPattern split(pattern, values.size());
        // Text that is there beforehand must survive, which tells appending from overwriting.
        QString text = QStringLiteral("> ");
        {
            // The block ends the builder's life before `text` is read below.
            TTextBuilder builder(text);
            split.Append(builder, {views.data(), size_t(views.size())});
            // The second call shows that a split pattern is not used up and can be filled again.
            split.Append(builder, {views.data(), size_t(views.size())});
        }
        QCOMPARE(text, "> " + filled + filled);
        // Size() gets lengths alone. For "%1 is %2, not %1" with lengths 1 and 2 that is 10
        // characters of plain text plus 1 + 2 + 1, so 14.
        QCOMPARE(split.Size({sizes.data(), size_t(sizes.size())}), filled.size());
    }

    void differenceWording_data() {
        using TField = TConfigurationDifference::TField;
        QTest::addColumn<TConfigurationDifference>("difference");
        QTest::addColumn<QStringList>("english");  // the field, the value in a, in b
        QTest::addColumn<QStringList>("italian");
        // The reset default of 3 is on the left and the 9 set in `b` on the right. The caption is
        // the same in both languages.
        QTest::newRow("a setting")
            << TConfigurationDifference{TField::Setting, 1} << QStringList{"Volume RX:", "3", "9"}
            << QStringList{"Volume RX:", "3", "9"};
        QTest::newRow("a flag") << TConfigurationDifference{TField::Flag, TDeviceSettings::RingTone}
                                << QStringList{"Tono chiamata", "off", "on"}
                                << QStringList{"Tono chiamata", "no", "sì"};
        // Slot 0 is equal on both sides: the wording describes the place it is given and does not
        // check that the values differ. The lone bar is an empty name and an empty number.
        QTest::newRow("the first slot")
            << TConfigurationDifference{TField::Slot, 0} << QStringList{"slot 0", "|", "|"}
            << QStringList{"Voce 0", "|", "|"};
        QTest::newRow("the last slot")
            << TConfigurationDifference{TField::Slot, 999}
            << QStringList{"slot 999", "|", "ANNA|12"} << QStringList{"Voce 999", "|", "ANNA|12"};
    }
    // The field's width is worked out without wording it: the command line's columns rely
    // on the two being alike.
    void differenceWording() {
        QFETCH(TConfigurationDifference, difference);
        QFETCH(QStringList, english);
        QFETCH(QStringList, italian);
        // Both sides start from the same defaults, so they differ just in the volume, the flag and
        // slot 999 set below.
        TConfiguration a;
        a.ApplyResetDefaults();
        TConfiguration b;
        b.ApplyResetDefaults();
        b.Settings.SetVolumeRx(9);
        b.Settings.SetOptionFlag(TDeviceSettings::RingTone, true);
        b.Directory.StoreEntry(999, QStringLiteral("anna"), QStringLiteral("12"));
        // The caller decides how a slot's content is shown. The bar keeps an empty name apart from
        // an empty number, and the padding blanks of a stored entry do not appear.
        const auto slotValue = [](const TDirectoryEntry& entry) {
            return SlotText::Name(entry) + QLatin1Char('|') + SlotText::Number(entry);
        };
        // The pairs hold the languages by address, because the elements of a braced list are
        // copies.
        for (const auto& [language, expected] :
             {std::pair{&English::Language, english}, std::pair{&Italian::Language, italian}}) {
            const TDifferenceText worded = Worded(*language, difference, a, b, slotValue);
            QCOMPARE((QStringList{worded.Field, worded.Left, worded.Right}), expected);
            QCOMPARE(TDifferenceWording(*language).FieldSize(difference, a), expected[0].size());
        }
    }
};

// Wording needs no window, so the test runs on a core application, without a display.
QTEST_GUILESS_MAIN(TLanguageTest)
#include "tst_language.moc"
