// The pieces of dorvanex-cli that turn progress, rows and what files hold into text.
#include <QTest>

#include "cli/Columns.h"
#include "cli/Console.h"
#include "cli/device/ProgressText.h"

namespace {

// Trims U+0020 only, so a tab or a line feed at the end stops the loop. An all-blank string ends
// up empty, and there endsWith() is false, which ends the loop. It gives columnsGrowTheirText() an
// expected value that does not come from TColumns.
QString WithoutTrailingBlanks(QString line) {
    while (line.endsWith(u' ')) {
        line.chop(1);
    }
    return line;
}

}  // namespace

// Qt Test pairs a slot with the _data() function of the same name and runs it once per row. A
// column needs the same name and type in addColumn() and QFETCH, and a row's values must follow
// the order of the addColumn() calls.
class TCliTextTest : public QObject {
    Q_OBJECT

private slots:
    void transferLine_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("line");

        // At position 0 there is no rate to extrapolate from, so the time is left out. The
        // position is padded to the five digits of 32768, which keeps the line from shifting as it
        // grows.
        QTest::newRow("start: no time left yet")
            << 0 << qint64(0) << "[..............................]      0/32768 bytes    0%";
        // The bar rounds down: 30 * 8192 / 32768 is 7.5, drawn as 7 cells. The time left is 10 s *
        // 24576 / 8192 = 30 s.
        QTest::newRow("a quarter after 10 s: 30 s left")
            << 8192 << qint64(10000)
            << "[#######.......................]   8192/32768 bytes   25%  0:30 left";
        // 32512 bytes remain at 256 bytes per 4 s: 4 s * 127 = 508 s, which is 8:28. The share
        // done, 0.78 %, rounds down to 0%.
        QTest::newRow("a few bytes after a long time: minutes")
            << 256 << qint64(4000)
            << "[..............................]    256/32768 bytes    0%  8:28 left";
        QTest::newRow("done")
            << 32768 << qint64(85000)
            << "[##############################]  32768/32768 bytes  100%  0:00 left";
    }
    void transferLine() {
        QFETCH(int, position);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, line);
        QCOMPARE(ProgressText::TransferLine(position, 32768, elapsedMs), line);
    }

    void signalBar_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("bar");
        // The level is a percentage spread over 20 cells and rounded down: 54 * 20 / 100 is 10.8,
        // so 10 cells are filled.
        QTest::newRow("18 reads as 54") << 54 << "[##########..........]";
        QTest::newRow("nothing") << 0 << "[....................]";
        // A level above 100 must be capped, since 297 * 20 / 100 would ask for 59 cells in a bar
        // of 20.
        QTest::newRow("99 (not measurable) reads as 297: a full bar")
            << 297 << "[####################]";
    }
    void signalBar() {
        QFETCH(int, level);
        QFETCH(QString, bar);
        QCOMPARE(ProgressText::SignalBar(level), bar);
    }

    void shown_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Backup: /tmp/impianto.dat"
                               << "Backup: /tmp/impianto.dat";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("letters beyond ASCII") << "CAFFÈ Żółć €"
                                              << "CAFFÈ Żółć €";
        // Shown() treats its text as part of a single line, so even a line feed is escaped.
        QTest::newRow("line end in the middle") << "new\nline"
                                                << "new\\x0Aline";
        QTest::newRow("escape first, bell last") << "\x1B]0;T\x07"
                                                 << "\\x1B]0;T\\x07";
        QTest::newRow("DEL and a C1 control") << "a\x7F\u0085b"
                                              << "a\\x7F\\x85b";
        QTest::newRow("right-to-left override") << "abc\u202Efdp.exe"
                                                << "abc\\u202Efdp.exe";
        QTest::newRow("soft hyphen and zero-width joiner") << "x\u00ADy\u200Dz"
                                                           << "x\\u00ADy\\u200Dz";
        QTest::newRow("line and paragraph separators") << "1\u20282\u20293"
                                                       << "1\\u20282\\u20293";
    }
    void shown() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(Console::Shown(text), shown);
    }

    void needsEscape_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inText");
        // The verdict when line feeds are accepted as line ends; a carriage return, a tab or
        // another control still counts.
        QTest::addColumn<bool>("inLines");
        QTest::newRow("plain") << "  12  MARIO  0612" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("line feeds between lines") << "a\nb\n" << true << false;
        QTest::newRow("a CR before a line feed") << "a\r\nb\n" << true << true;
        QTest::newRow("a tab") << "a\tb\n" << true << true;
        QTest::newRow("letters beyond ASCII, in lines") << "CAFF\u00C8 \u20AC\n\u00FF\n"
                                                        << true << false;
        // The offending unit is the last one, at index 81 (40 + 1 + 40), so a scan that stops
        // early or skips the tail would miss it.
        QTest::newRow("a C1 control after many plain characters")
            << QString(40, u'x') + "\n" + QString(40, u'y') + "\u0085" << true << true;
        QTest::newRow("a soft hyphen in the last line") << "a\nb\u00ADc" << true << true;
        QTest::newRow("DEL") << "\x7F" << true << true;
        // U+0020 and U+007E must both pass, while their outer neighbours U+001F and U+007F are
        // refused in the rows next to this one.
        QTest::newRow("blanks and tildes, the ends of printable ASCII, in long lines")
            << QString(20, u' ') + "\n" + QString(20, u'~') << true << false;
        QTest::newRow("the unit below a blank after many plain characters")
            << QString(20, u'~') + "\x1F" << true << true;
        QTest::newRow("a line separator") << "a\u2028b" << true << true;
    }
    void needsEscape() {
        QFETCH(QString, text);
        QFETCH(bool, inText);
        QFETCH(bool, inLines);
        QCOMPARE(Console::NeedsEscape(text), inText);
        // Keeps the two functions in step: NeedsEscape() must be true exactly when Shown() changes
        // the text.
        QCOMPARE(Console::NeedsEscape(text), Console::Shown(text) != text);
        QCOMPARE(Console::NeedsEscapeInLines(text), inLines);
    }

    // The columns of a slot's row as `show` prints them.
    void columns_data() {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("line");
        // A gap of 2, the slot in 3, a gap of 2, the name in 16 and a gap of 2 put the number at
        // column 25, counted from 0.
        QTest::newRow("all three") << "7"
                                   << "MARIO"
                                   << "0612"
                                   << "    7  MARIO             0612";
        QTest::newRow("no number: the name's padding is cut") << "999"
                                                              << "ANNA"
                                                              << ""
                                                              << "  999  ANNA";
        QTest::newRow("no name") << "12"
                                 << ""
                                 << "*12"
                                 << "   12                    *12";
        // Widths are minimums: the two extra digits push the rest right, and the number starts at
        // column 27 instead of 25.
        QTest::newRow("a slot wider than its column keeps all of it")
            << "12345"
            << "X"
            << "1"
            << "  12345  X                 1";
        // The name counts as the 5 characters of its escaped form, not as 2, so it gets 11 blanks
        // of padding.
        QTest::newRow("an escaped name is padded as it is printed")
            << "1"
            << "a\x1B"
            << "2"
            << "    1  a\\x1B             2";
        // Five escapes of 4 characters make 20, over the 16 of the column: nothing is cut off and
        // the gap still separates the number.
        QTest::newRow("an escaped name wider than its column")
            << "1"
            << "\x01\x02\x03\x04\x05"
            << "\x7F"
            << "    1  \\x01\\x02\\x03\\x04\\x05  \\x7F";
        // The row consists of 25 blanks and all are trimmed. In the appended case trimming must
        // stop where the row began, or it would eat the blanks of "before  ".
        QTest::newRow("nothing but blanks: an empty line, the text before it kept") << ""
                                                                                    << ""
                                                                                    << ""
                                                                                    << "";
        QTest::newRow("blanks at the number's end are cut, inside kept")
            << "3"
            << "B"
            << "1 2  "
            << "    3  B                 1 2";
    }
    void columns() {
        QFETCH(QString, slot);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, line);
        // Returns the same object it was given, so that one chain can end in Line() for a text of
        // its own and in EndLine() for an appended one.
        const auto row = [&](TColumns& columns) -> TColumns& {
            return columns.Gap().Right(slot, 3).Gap().LeftShown(name, 16).Gap().LeftShown(number);
        };
        TColumns own;
        QCOMPARE(row(own).Line(), line);
        // Appended to a text that ends in blanks of its own, which stay.
        QString text = QStringLiteral("before  ");
        {
            // The second row starts after the first one's line feed, which shows that EndLine()
            // leaves the object ready for another row. The text is compared only after this scope
            // has ended.
            TColumns lines(text);
            row(lines).EndLine();
            row(lines).EndLine();
        }
        QCOMPARE(text, "before  " + line + "\n" + line + "\n");
    }

    void columnsTextKeepsTrailingBlanks() {
        // Text() keeps the 3 blanks of padding and the 2 of the gap, whereas Line() drops all
        // five.
        QCOMPARE(TColumns().Left(u"ab", 5).Gap().Text(), QStringLiteral("ab     "));
        QCOMPARE(TColumns().Left(u"ab", 5).Gap().Line(), QStringLiteral("ab"));
        QCOMPARE(TColumns().Gap().Line(), QString());
    }

    // Lines longer than the room the columns make at once, and more of them than the text had
    // room for: every character in its place.
    void columnsGrowTheirText() {
        QString text;
        QString expected;
        {
            TColumns lines(text);
            for (int at = 0; at < 300; ++at) {
                // Cells run from 0 to 36 characters, so the left column of 40 is never overrun.
                // The right width restarts at 200, where a cell of 15 meets a width of 0 and must
                // be kept whole. Empty cells, as at 37, give an empty line.
                const QString cell = QString(at % 37, QChar(u'a' + at % 26));
                lines.Left(cell, 40).Gap().Right(cell, at % 200).EndLine();
                const QString line = cell.leftJustified(40) + "  " + cell.rightJustified(at % 200);
                expected += WithoutTrailingBlanks(line);
                expected += "\n";
            }
        }
        QCOMPARE(text, expected);
    }

    // A text with nothing to escape is printed from its own characters, not a copy.
    void shownKeepsACleanText() {
        const QString text = QStringLiteral("0612345678 MARIO ROSSI");
        // Compares addresses, not characters: QString shares its data between copies, so equal
        // pointers mean that no new text was built.
        QCOMPARE(Console::Shown(text).constData(), text.constData());
    }
};

// Runs on a QCoreApplication, enough for tests that only handle strings. The moc output is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TCliTextTest)
#include "tst_cli_text.moc"
