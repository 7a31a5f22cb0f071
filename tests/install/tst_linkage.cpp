// Which of Qt's libraries each program and module is linked against (readelf's NEEDED
// entries): the command line starts on Qt Core alone, and the window without Qt PrintSupport;
// Qt Gui, SerialPort and PrintSupport come with the modules `report`, the device commands and
// "Stampa scheda..." load.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

class TLinkageTest : public QObject {
    Q_OBJECT
private slots:
    void qtLibraries_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("qt");
        QTest::newRow("command line") << DORVANEX_CLI << QStringList{"Core"};
        QTest::newRow("window") << DORVANEX_WINDOW
                                << QStringList{"Core", "Gui", "SerialPort", "Widgets"};
        QTest::newRow("simulated dialer") << DORVANEX_SIM << QStringList{"Core"};
        QTest::newRow("printable sheet's module")
            << DORVANEX_SHEET_MODULE << QStringList{"Core", "Gui"};
        QTest::newRow("serial port's module")
            << DORVANEX_SERIAL_MODULE << QStringList{"Core", "SerialPort"};
        QTest::newRow("printing module")
            << DORVANEX_PRINTING_MODULE << QStringList{"Core", "Gui", "PrintSupport", "Widgets"};
    }
    void qtLibraries() {
        QFETCH(QString, file);
        QFETCH(QStringList, qt);
        const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
        if (readelf.isEmpty()) {
            QSKIP("readelf is not installed");
        }
        QProcess process;
        process.start(readelf, {QStringLiteral("--dynamic"), file});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        static const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\).*\[libQt6(\w+)\.)"));
        QStringList linked;
        for (auto match = needed.globalMatch(QString::fromLatin1(process.readAllStandardOutput()));
             match.hasNext();) {
            linked << match.next().captured(1);
        }
        linked.sort();
        QCOMPARE(linked, qt);
    }
};

QTEST_GUILESS_MAIN(TLinkageTest)
#include "tst_linkage.moc"
