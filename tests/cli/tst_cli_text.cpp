// The pieces of dorvanex-cli that turn text into rows and progress into text.
#include <QTest>

#include "cli/Console.h"
#include "cli/device/ProgressText.h"
#include "cli/formats/CsvReader.h"

using TRecords = QList<std::pair<int, QStringList>>;  // line, fields

class TCliTextTest : public QObject {
    Q_OBJECT

private slots:
    void parseCsv_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("delimiter");
        QTest::addColumn<TRecords>("records");

        QTest::newRow("commas, CR LF") << "a,b\r\n1,2\r\n"
                                       << QChar(',') << TRecords{{1, {"a", "b"}}, {2, {"1", "2"}}};
        QTest::newRow("semicolons win when the first line holds more of them")
            << "a;b;c\n1,5;2;3\n"
            << QChar(';') << TRecords{{1, {"a", "b", "c"}}, {2, {"1,5", "2", "3"}}};
        QTest::newRow("lone CR line ends, no line end at the close")
            << "a,b\r1,2" << QChar(',') << TRecords{{1, {"a", "b"}}, {2, {"1", "2"}}};
        QTest::newRow("blank lines are skipped but counted")
            << "a\n\n\nb\n"
            << QChar(',') << TRecords{{1, {"a"}}, {4, {"b"}}};
        QTest::newRow("a quoted line end stays in the field and moves the next line on")
            << "a,\"x\r\ny\"\nb,c\n"
            << QChar(',') << TRecords{{1, {"a", "x\ny"}}, {3, {"b", "c"}}};
        QTest::newRow("doubled quotes and an empty quoted field")
            << "\"say \"\"hi\"\"\",\"\"\n"
            << QChar(',') << TRecords{{1, {"say \"hi\"", ""}}};
        QTest::newRow("a quote inside an unquoted field is text")
            << "ab\"c,d\n"
            << QChar(',') << TRecords{{1, {"ab\"c", "d"}}};
        QTest::newRow("empty fields") << ",,\n" << QChar(',') << TRecords{{1, {"", "", ""}}};
    }
    void parseCsv() {
        QFETCH(QString, text);
        QFETCH(QChar, delimiter);
        QFETCH(TRecords, records);
        const TCsvTable table = ParseCsv(text);
        QCOMPARE(table.Delimiter, delimiter);
        TRecords parsed;
        for (const TCsvRecord& record : table.Records) {
            QCOMPARE(record.Problem, QString());
            parsed.append({record.Line, record.Fields});
        }
        QCOMPARE(parsed, records);
    }

    void csvProblems_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("problem");

        QTest::newRow("text after a closing quote")
            << "a\n\"x\"y,z\n"
            << 2 << "text follows the closing quote of a field";
        QTest::newRow("a quote never closed") << "a\nb\n\"open,\nmore\n"
                                              << 3 << "a quoted field is not closed";
    }
    void csvProblems() {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, problem);
        const TCsvTable table = ParseCsv(text);
        QVERIFY(!table.Records.isEmpty());
        QCOMPARE(table.Records.last().Line, line);
        QCOMPARE(table.Records.last().Problem, problem);
    }

    void transferLine_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("line");

        QTest::newRow("start: no time left yet")
            << 0 << qint64(0) << "[..............................]      0/32768 bytes    0%";
        QTest::newRow("a quarter after 10 s: 30 s left")
            << 8192 << qint64(10000)
            << "[#######.......................]   8192/32768 bytes   25%  0:30 left";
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
        QTest::newRow("18 reads as 54") << 54 << "[##########..........]";
        QTest::newRow("nothing") << 0 << "[....................]";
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

    // A text with nothing to escape is printed from its own characters, not a copy.
    void shownKeepsACleanText() {
        const QString text = QStringLiteral("0612345678 MARIO ROSSI");
        QCOMPARE(Console::Shown(text).constData(), text.constData());
    }
};

QTEST_GUILESS_MAIN(TCliTextTest)
#include "tst_cli_text.moc"
