// The Debian package, built by cpack from this tree into a temporary folder and judged by
// what dpkg-deb reads from it (the files with their modes and owners, and the control fields)
// and by lintian, and the command line is run from its files. Nothing is installed.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "Version.h"

namespace {

struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

TRun Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    TRun run;
    // A guard against a hang, not a speed requirement: cpack strips and scans every program.
    if (!process.waitForFinished(900000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        run.Err = program + QStringLiteral(" did not finish: ") + process.errorString();
        return run;
    }
    run.ExitCode = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace

class TPackageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const TRun architecture = Run("dpkg", {"--print-architecture"});
        QCOMPARE(architecture.ExitCode, 0);
        architecture_ = architecture.Out.trimmed();
        const TRun cpack = Run(DORVANEX_CPACK,
                               {"--config", DORVANEX_CPACK_CONFIG, "-G", "DEB", "-B", dir_.path()});
        QVERIFY2(cpack.ExitCode == 0, qPrintable(cpack.Out + cpack.Err));
        package_ =
            dir_.filePath(QStringLiteral("dorvanex_%1_%2.deb").arg(DorvanexVersion, architecture_));
        QVERIFY2(QFile::exists(package_),
                 qPrintable(QDir(dir_.path()).entryList(QDir::Files).join(' ')));

        // "-rwxr-xr-x root/root  123456 2025-06-02 09:00 ./usr/bin/dorvanex"
        const TRun contents = Run("dpkg-deb", {"--contents", package_});
        QCOMPARE(contents.ExitCode, 0);
        for (const QString& line : contents.Out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
            QVERIFY(columns.size() >= 6);
            files_.insert(columns.last(), columns[0] + ' ' + columns[1]);
        }
    }

    void files_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("modeAndOwner");
        const QString program = "-rwxr-xr-x root/root";
        const QString data = "-rw-r--r-- root/root";
        QTest::newRow("window") << "./usr/bin/dorvanex" << program;
        QTest::newRow("command line") << "./usr/bin/dorvanex-cli" << program;
        QTest::newRow("simulated dialer") << "./usr/bin/dorvanex-sim" << program;
        // What the command line loads for `report` and its device commands and the window for
        // "Stampa scheda...", found from their own folder.
        QTest::newRow("printable sheet's module")
            << "./usr/lib/" DORVANEX_MULTIARCH "/dorvanex/dorvanex-sheet.so" << data;
        QTest::newRow("serial port's module")
            << "./usr/lib/" DORVANEX_MULTIARCH "/dorvanex/dorvanex-serial.so" << data;
        QTest::newRow("printing module")
            << "./usr/lib/" DORVANEX_MULTIARCH "/dorvanex/dorvanex-printing.so" << data;
        QTest::newRow("desktop entry") << "./usr/share/applications/dorvanex.desktop" << data;
        QTest::newRow("icon") << "./usr/share/icons/hicolor/128x128/apps/dorvanex.png" << data;
        QTest::newRow("window's manual") << "./usr/share/man/man1/dorvanex.1.gz" << data;
        QTest::newRow("command line's manual") << "./usr/share/man/man1/dorvanex-cli.1.gz" << data;
        QTest::newRow("simulator's manual") << "./usr/share/man/man1/dorvanex-sim.1.gz" << data;
        QTest::newRow("copyright") << "./usr/share/doc/dorvanex/copyright" << data;
        QTest::newRow("changelog") << "./usr/share/doc/dorvanex/changelog.gz" << data;
    }
    void files() {
        QFETCH(QString, path);
        QFETCH(QString, modeAndOwner);
        QVERIFY2(files_.contains(path), qPrintable(files_.keys().join('\n')));
        QCOMPARE(files_.value(path), modeAndOwner);
    }

    void nothingOutsideUsr() {
        for (const QString& path : files_.keys()) {
            QVERIFY2(path == "./" || path == "./usr/" || path.startsWith("./usr/"),
                     qPrintable(path));
        }
    }

    void controlFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");  // the first line
        QTest::newRow("package") << "Package"
                                 << "dorvanex";
        QTest::newRow("version") << "Version" << DorvanexVersion;
        QTest::newRow("architecture") << "Architecture" << QString();
        QTest::newRow("summary") << "Description"
                                 << "programmer for the Dorvanex GSM dialer";
    }
    void controlFields() {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QCOMPARE(Field(field).section('\n', 0, 0),
                 field == "Architecture" ? architecture_ : expected);
    }

    // The libraries through dpkg-shlibdeps, with their versions; what is loaded at run time,
    // named by hand.
    void dependencies_data() {
        QTest::addColumn<QString>("dependency");
        for (const char* library :
             {"libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6serialport6"}) {
            QTest::newRow(library) << QString::fromLatin1(library) + " (>= ";
        }
        QTest::newRow("platform plugins") << "qt6-qpa-plugins";
        QTest::newRow("the window's font") << "fonts-liberation2";
        QTest::newRow("Qt's texts in Italian") << "qt6-translations-l10n";
    }
    void dependencies() {
        QFETCH(QString, dependency);
        const QString depends = Field("Depends");
        QVERIFY2(depends.contains(dependency), qPrintable(depends));
    }

    // Debian's own checks of the package (scripts/package runs the same, and shows the
    // warnings and notes too).
    void lintianFindsNoError() {
        const TRun lintian = Run("lintian", {"--fail-on", "error", package_});
        QVERIFY2(lintian.ExitCode == 0, qPrintable(lintian.Out + lintian.Err));
    }

    // The command line as the package lays it out finds the sheet's module it loads for
    // `report`, and only there.
    void theReportRunsFromThePackage() {
        const QString root = dir_.filePath(QStringLiteral("root"));
        QCOMPARE(Run("dpkg-deb", {"--extract", package_, root}).ExitCode, 0);
        const QString pdf = dir_.filePath(QStringLiteral("sheet.pdf"));
        const TRun report =
            Run(root + "/usr/bin/dorvanex-cli", {"report", DORVANEX_SAMPLE_DAT, "-o", pdf});
        QVERIFY2(report.ExitCode == 0, qPrintable(report.Err));
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith("%PDF-"));
    }

    // And the serial port's module its device commands load: only the port itself says that a
    // device that is not there cannot be opened.
    void theDeviceCommandsRunFromThePackage() {
        const QString root = dir_.filePath(QStringLiteral("device-root"));
        QCOMPARE(Run("dpkg-deb", {"--extract", package_, root}).ExitCode, 0);
        const QString out = dir_.filePath(QStringLiteral("read.dat"));
        const TRun read = Run(root + "/usr/bin/dorvanex-cli",
                              {"read", "--port", "/dev/dorvanex-none", "-o", out});
        QCOMPARE(read.ExitCode, 1);
        QCOMPARE(read.Err, QStringLiteral("dorvanex-cli read: /dev/dorvanex-none: Unable to open "
                                          "com port (Error: 2) - no such device\n"));
        QVERIFY(!QFile::exists(out));
    }

    void maintainerIsNamed() {
        const QString maintainer = Field("Maintainer");
        QVERIFY2(QRegularExpression(R"(^\S.* <[^<>@\s]+@[^<>@\s]+>$)").match(maintainer).hasMatch(),
                 qPrintable(maintainer));
    }

private:
    QString Field(const QString& name) const {
        const TRun run = Run("dpkg-deb", {"--field", package_, name});
        return run.ExitCode == 0 ? run.Out.trimmed() : run.Err;
    }

    QTemporaryDir dir_;
    QString architecture_;
    QString package_;
    QMap<QString, QString> files_;  // path -> "mode owner/group"
};

QTEST_GUILESS_MAIN(TPackageTest)
#include "tst_package.moc"
