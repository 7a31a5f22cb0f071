// dorvanex-cli check: what a damaged configuration file holds that this program never
// writes, with its lines; write, which runs the same check before it touches the device; and
// the commands that make something of a configuration, which warn.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "file/ConfigFile.h"
#include "link/EepromImage.h"
#include "model/Configuration.h"
#include "tests/cli/CliProcess.h"

namespace {

// Initialised before main(), so TestDataPath() runs before there is an application object.
const QString kSample = TestDataPath(QStringLiteral("sample.dat"));

// sample.dat's lines without their line ends.
QList<QByteArray> SampleLines() {
    QList<QByteArray> lines = ReadBytes(kSample).split('\n');
    lines.removeLast();  // after the last line end
    for (QByteArray& line : lines) {
        // Splitting at LF leaves the CR at the end of each line.
        line.chop(1);
    }
    return lines;
}

// The last line gets an end too, so joining SampleLines() with the default gives back the bytes of
// sample.dat.
QByteArray Joined(const QList<QByteArray>& lines, const QByteArray& lineEnd = "\r\n") {
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += line + lineEnd;
    }
    return bytes;
}

// sample.dat with line `number` (counted from 1) replaced.
QByteArray WithLine(int number, const QByteArray& text, QList<QByteArray> lines = SampleLines()) {
    // `lines` is the function's own copy, so the caller's list keeps its text.
    lines[number - 1] = text;
    return Joined(lines);
}

}  // namespace

// Each test writes or names an input file, runs the real program on it in a process of its own,
// and compares the messages and exit status exactly. The expected texts are therefore part of the
// contract: a changed word in the program fails here. Status 1 stands for problems found as well
// as for a file or port that cannot be used, so the messages are what tells those cases apart.
class TCliCheckTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Runs before every data row. Replacing the pointer deletes the previous folder with its
        // contents, so no row meets a file, FIFO or output left by another.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // Only a name so far: the row for a missing file relies on nothing being created here.
        file_ = dir_->filePath("in.dat");
    }

    void findings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("findings");  // each after "<file>:"

        QTest::newRow("as this program writes it") << ReadBytes(kSample) << QStringList{};
        // Neighbouring lines with the same fault are reported as one range, here 43 header lines
        // and 1000 records. It counts as 1 problem, which the tests of the other commands below
        // rely on.
        QTest::newRow("LF line ends")
            << Joined(SampleLines(), "\n")
            << QStringList{"1-1043: the line ends with LF alone, not CR LF"};
        QTest::newRow("cut short inside the third record")
            << ReadBytes(kSample).left(43 * 3 + 2 * 42 + 20)
            << QStringList{"46: the last line has no line end (the file is cut short)",
                           "46: a record of 20 characters, not 40: every later record is read "
                           "shifted",
                           "the file has 46 lines, not 1043 (43 header lines and 1000 records)"};
        QList<QByteArray> header = SampleLines();
        header[1] = "9";
        header[4] = "x";
        header[10] = "2";
        header[20] = "";
        header[29] = "#!";
        QTest::newRow("header lines out of their range")
            << Joined(header)
            << QStringList{"2: \"9\" where \"Codice identificativo\" is a digit from 1 to 8",
                           "5: \"x\" where this program writes \"1\"",
                           "11: \"2\" where the flag \"Allarme rete/batteria\" is 0 or 1",
                           "21: \"\" where \"Ritardo Comp.\" is a digit from 0 to 9",
                           "30: \"#!\" where this program writes \"#\""};
        QList<QByteArray> records = SampleLines();
        records[44].chop(1);
        records[45].replace(18, 1, "X");
        QTest::newRow("a record one character short, a letter in a number")
            << Joined(records)
            << QStringList{
                   "45: a record of 39 characters, not 40: every later record is read shifted",
                   "46: the number field \"55X1234\" holds more than digits, * and blanks"};
        // 3 bytes and 37 blanks make a full record of 40, so no finding about the length joins the
        // expected one.
        QTest::newRow("an end-of-file mark")
            << WithLine(50, QByteArray("AB\x1A") + QByteArray(37, ' '))
            << QStringList{
                   "50: an end-of-file mark (byte 0x1A): the window reads nothing after "
                   "it"};
        // Again 40 characters in all. The line still ends with CR LF, so only the CR in the middle
        // is reported.
        QTest::newRow("a CR inside a line")
            << WithLine(60, QByteArray("A\rB") + QByteArray(37, ' '))
            << QStringList{"60: a CR that does not end the line"};
        // The marker is case-sensitive: "a" is not "A". The surplus line is one character long,
        // yet it is reported only through the line count, not as a short record.
        QTest::newRow("no marker, a line too many")
            << WithLine(1, "a") + "X\r\n"
            << QStringList{
                   "1: \"a\" where the marker \"A\" belongs: the window refuses the file "
                   "(\"File non corretto\")",
                   "the file has 1044 lines, not 1043 (43 header lines and 1000 "
                   "records)"};
        // With no first line there is no finding about the marker, only the count.
        QTest::newRow("empty")
            << QByteArray()
            << QStringList{"the file has 0 lines, not 1043 (43 header lines and 1000 records)"};
    }
    void findings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, findings);
        QVERIFY(WriteBytes(file_, bytes));
        const TCliRun run = RunCli({"check", file_});
        QStringList expected;
        for (const QString& finding : findings) {
            expected << file_ + ':' + finding;
        }
        // The summary comes last and is printed for a clean file too; its number is the count of
        // findings above it, not of damaged lines.
        expected
            << (findings.isEmpty()
                    ? file_ + ": no problems found"
                    : QStringLiteral("%1: %2 problem(s) found").arg(file_).arg(findings.size()));
        // For this command the findings are its result and go to standard output, while the other
        // commands send theirs to standard error.
        QCOMPARE(run.Out.split('\n', Qt::SkipEmptyParts), expected);
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, findings.isEmpty() ? 0 : 1);
    }

    // A FIFO would hold a reader that waits for its writer: refused, never waited for.
    void aFileThatCannotBeRead_data() {
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << false << MissingFileMessage();
#ifndef Q_OS_WIN
        QTest::newRow("a FIFO") << true << "file to open is not a regular file";
#endif
    }
    void aFileThatCannotBeRead() {
        QFETCH(bool, fifo);
        QFETCH(QString, message);
#ifdef Q_OS_WIN
        Q_UNUSED(fifo);
#else
        if (fifo) {
            // The mode lets the owner read it, so the refusal comes from the kind of file and not
            // from its permissions.
            QCOMPARE(::mkfifo(QFile::encodeName(file_).constData(), 0600), 0);
        }
#endif
        const TCliRun run = RunCli({"check", file_});
        QCOMPARE(run.ErrLines(), QStringList{"dorvanex-cli check: " + file_ + ": " + message});
        QCOMPARE(run.ExitCode, 1);
    }

    // The port does not exist: a write that gets past the check fails there.
    void writeChecksFirst_data() {
        QTest::addColumn<bool>("force");
        QTest::newRow("refused") << false;
        QTest::newRow("forced") << true;
    }
    void writeChecksFirst() {
        QFETCH(bool, force);
        QVERIFY(WriteBytes(file_, Joined(SampleLines(), "\n")));
        // With --no-backup the write itself is the first step to need the port.
        QStringList arguments{"write", "--port", "/dev/dorvanex-none", "--no-backup", file_};
        if (force) {
            arguments << "--force";
        }
        const TCliRun run = RunCli(arguments);
        const QString finding = file_ + ":1-1043: the line ends with LF alone, not CR LF";
        // Both runs end with status 1, so the lines must tell them apart: a refused write stops
        // after two, and a forced one adds a third that comes from opening the port.
        const QStringList expected =
            force ? QStringList{finding,
                                "dorvanex-cli write: " + file_ +
                                    ": 1 problem(s) found, written all the same (--force)",
                                "dorvanex-cli write: /dev/dorvanex-none: Unable to open com port "
                                "(Error: 2) - no such device"}
                  : QStringList{finding, "dorvanex-cli write: " + file_ +
                                             ": 1 problem(s) found, nothing written (--force "
                                             "writes the file as the window would load it)"};
        QCOMPARE(run.ErrLines(), expected);
        QCOMPARE(run.ExitCode, 1);
    }

    // The commands that read a configuration to make something else take a damaged file as the
    // window would load it and say so; --strict refuses it and writes nothing.
    void damagedFileWarns_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("strict");
        // Gives six rows, each command with and without --strict.
        for (const char* command : {"export", "encode", "report"}) {
            QTest::addRow("%s", command) << command << false;
            QTest::addRow("%s --strict", command) << command << true;
        }
    }
    void damagedFileWarns() {
        QFETCH(QString, command);
        QFETCH(bool, strict);
        QVERIFY(WriteBytes(file_, Joined(SampleLines(), "\n")));
        // The folder is new for each row, so a file of this name at the end can only come from the
        // command.
        const QString out = dir_->filePath("out");
        QStringList arguments{command, file_, "-o", out};
        if (strict) {
            arguments << "--strict";
        }
        const TCliRun run = RunCli(arguments);
        const QString finding = file_ + ":1-1043: the line ends with LF alone, not CR LF";
        const QString verdict =
            strict ? ": 1 problem(s) found, nothing written (--strict)"
                   : ": 1 problem(s) found, read as the window would load it (--strict refuses "
                     "such a file)";
        QCOMPARE(run.ErrLines(),
                 (QStringList{finding, "dorvanex-cli " + command + ": " + file_ + verdict}));
        // A warning alone does not change the status: without --strict the command succeeds.
        QCOMPARE(run.ExitCode, strict ? 1 : 0);
        QCOMPARE(QFile::exists(out), !strict);
    }

    // What a damaged file gives is what the window loads from it: the records shifted by the LF
    // line ends, not the configuration the file seems to hold.
    void aDamagedFileIsTakenAsTheWindowLoadsIt() {
        const QByteArray damaged = Joined(SampleLines(), "\n");
        QVERIFY(WriteBytes(file_, damaged));
        const QString image = dir_->filePath("image");
        QCOMPARE(RunCli({"encode", file_, "-o", image}).ExitCode, 0);
        TConfiguration loaded;
        // Loading succeeds although the line ends are wrong, and what it yields is the reference
        // for the command's output.
        QVERIFY(TConfigFile(loaded).LoadConfig(file_));
        QCOMPARE(ReadBytes(image), TEepromImage::Encode(loaded));
        TConfiguration sample;
        QVERIFY(TConfigFile(sample).LoadConfig(kSample));
        // Shows that the damage matters. If both files gave the same image, the comparison above
        // would also pass for a command that quietly repaired the line ends.
        QVERIFY(ReadBytes(image) != TEepromImage::Encode(sample));
    }

    // A clean file is taken without a word, with --strict too.
    void aCleanFileIsTakenSilently_data() {
        QTest::addColumn<QString>("command");
        for (const char* command : {"export", "encode", "report"}) {
            QTest::newRow(command) << command;
        }
    }
    void aCleanFileIsTakenSilently() {
        QFETCH(QString, command);
        const QString out = dir_->filePath("out");
        // --strict makes this the harder case: a single false finding would end the command with
        // status 1 and leave no output.
        const TCliRun run = RunCli({command, kSample, "-o", out, "--strict"});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        QVERIFY(!ReadBytes(out).isEmpty());
    }

private:
    // Held by pointer so that init() can swap in a new folder for each row; the last one is
    // removed with the test object.
    std::unique_ptr<QTemporaryDir> dir_;
    QString file_;
};

// Makes a core application without a window system, so these tests run where there is no display.
QTEST_GUILESS_MAIN(TCliCheckTest)
#include "tst_cli_check.moc"
