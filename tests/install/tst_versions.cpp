// --version on the three programs: the version of the build, and no display needed.
#include <QProcess>
#include <QTest>

#include "Version.h"

// Runs each program with `--version` in an environment stripped of its display variables and
// judges what it prints. Qt Test calls the check once for each row of the data function, which
// pairs a program's path with the name its output must start with. For the row "dorvanex-cli" the
// whole output must be that name, a space, the build's version and a newline.
class TVersionsTest : public QObject {
    Q_OBJECT
private slots:
    void version_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::newRow("window") << DORVANEX_WINDOW << "dorvanex";
        QTest::newRow("command line") << DORVANEX_CLI << "dorvanex-cli";
        QTest::newRow("simulated dialer") << DORVANEX_SIM << "dorvanex-sim";
    }
    void version() {
        QFETCH(QString, program);
        QFETCH(QString, name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too, so that a platform chosen by the caller cannot stand in for
        // the missing display.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(variable);
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, {QStringLiteral("--version")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 name + ' ' + DorvanexVersion + '\n');
        QCOMPARE(process.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TVersionsTest)
#include "tst_versions.moc"
