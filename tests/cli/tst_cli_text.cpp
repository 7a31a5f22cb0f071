// The pieces of dorvanex-cli that turn progress into text.
#include <QTest>

#include "cli/Console.h"
#include "cli/device/ProgressText.h"

class TCliTextTest : public QObject {
    Q_OBJECT

private slots:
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
