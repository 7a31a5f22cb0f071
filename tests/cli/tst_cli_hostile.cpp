// dorvanex-cli given what no user means to give it: inputs that are no files or far too large,
// names no program expects, and names that hold terminal control sequences.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>

#include "file/ConfigFile.h"
#include "model/Configuration.h"
#include "tests/cli/CliProcess.h"

namespace {

const QString kSample = TestDataPath(QStringLiteral("sample.dat"));
constexpr qint64 kGigabyte = qint64(1) << 30;

// The command line for `command` with `input` where it takes the file to read.
QStringList CommandOn(const QString& command, const QString& input, const QString& output) {
    // diff reads two files. The hostile input goes second, behind a good sample, so a failure
    // comes from that input; `output` has no use here.
    if (command == QLatin1String("diff")) {
        return {command, kSample, input};
    }
    if (command == QLatin1String("show") || command == QLatin1String("check")) {
        return {command, input};
    }
    // encode, decode and import get `-o`, so a result written by mistake would land in the folder
    // whose entries the caller compares.
    return {command, input, QStringLiteral("-o"), output};
}

// A run whose standard output is a terminal; what it printed there, as the terminal got it.
TCliRun RunCliOnTerminal(const QStringList& arguments) {
    TCliRun run;
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The other side of the terminal can be opened only after grantpt and unlockpt. On failure Err
    // holds the system's message, so a caller that expects an empty Err fails with the reason
    // shown.
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) {
        run.Err = QStringLiteral("no pseudo-terminal: ") + qt_error_string(errno);
        return run;
    }
    const int screen = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
    // Raw mode switches off output processing. Otherwise the terminal could turn LF into CR LF,
    // and the captured text would differ from what the program wrote.
    termios raw{};
    ::tcgetattr(screen, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(screen, TCSANOW, &raw);
    QProcess process;
    // This runs in the child after QProcess has set up its pipes and before the program starts, so
    // the terminal replaces standard output alone. Standard error stays a pipe and is read through
    // QProcess below.
    process.setChildProcessModifier([screen] { ::dup2(screen, STDOUT_FILENO); });
    process.start(CliProgram(), arguments);
    const bool finished = process.waitForFinished(300000);
    ::close(screen);
    ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    QByteArray shown;
    char buffer[4096];
    // The terminal is non-blocking by now: once nothing is left, read returns -1 instead of
    // waiting, and the loop ends.
    for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;) {
        shown.append(buffer, got);
    }
    ::close(terminal);
    // -1 marks a run that did not start or did not finish within 300000 ms, five minutes.
    run.ExitCode = finished ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(shown);
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Runs the program through the shell, so that an argument can hold bytes that are not UTF-8.
TCliRun RunCliWithRawArgument(const QString& command, const QByteArray& argument) {
    // The shell gets the program as $0, the command as $1 and the argument as $2. printf turns an
    // octal escape such as \310 into one byte, and exec makes the exit code the program's own. The
    // argument is printf's format, so percent signs and backslashes in it are interpreted.
    return RunProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$1\" \"$(printf \"$2\")\""),
         CliProgram(), command, QString::fromLatin1(argument)});
}

}  // namespace

// Runs the real program as a child process and compares its output, error lines and exit code with
// exact expectations. The `_data` functions supply the rows, and files are made in a temporary
// folder that `init` renews.
class TCliHostileTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. Replacing the
    // pointer removes the previous folder, so mkfifo, mkdir and link below never meet a name left
    // by an earlier row.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    // Each input fails at once with the system's word for it; nothing is read beyond a format's
    // size and nothing is written.
    void inputsThatAreNoFiles_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("input");  // %1: the test's folder
        QTest::addColumn<QString>("message");

        const QList<std::pair<const char*, QString>> notFiles{
            {"a FIFO", QStringLiteral("%1/fifo: file to open is not a regular file")},
            {"a directory", QStringLiteral("%1/folder: file to open is a directory")},
            {"/dev/zero", QStringLiteral("/dev/zero: file to open is not a regular file")},
            {"/dev/urandom", QStringLiteral("/dev/urandom: file to open is not a regular file")},
            {"a symbolic link loop", QStringLiteral("%1/loop: Too many levels of symbolic links")},
            {"a missing name with a line end",
             QStringLiteral("%1/no\\x0Asuch.dat: No such file or directory")},
        };
        // Runs parallel to `notFiles`: entry n here must produce message n there, so both lists
        // have to change together. The last input holds a real line end, which its message shows
        // as \x0A.
        const QStringList inputs{"%1/fifo",      "%1/folder", "/dev/zero",
                                 "/dev/urandom", "%1/loop",   "%1/no\nsuch.dat"};
        for (const char* command : {"show", "check", "encode", "decode", "import", "diff"}) {
            for (qsizetype kind = 0; kind < notFiles.size(); ++kind) {
                QTest::addRow("%s, %s", command, notFiles[kind].first)
                    << command << inputs[kind] << notFiles[kind].second;
            }
        }
        QTest::newRow("show, a gigabyte of zeros") << "show"
                                                   << "%1/huge"
                                                   << "%1/huge: File non corretto";
        QTest::newRow("encode, a gigabyte of zeros") << "encode"
                                                     << "%1/huge"
                                                     << "%1/huge: File non corretto";
        QTest::newRow("decode, a gigabyte of zeros")
            << "decode"
            << "%1/huge"
            << "%1/huge: a device image is 32768 bytes, this file is 1073741824";
        QTest::newRow("import, a gigabyte of zeros")
            << "import"
            << "%1/huge"
            << "%1/huge: the list is 1073741824 bytes; a list may hold at most 16777216 (16 MiB)";
        // 32767 and 32769 bytes lie one on either side of the 32768 an image must have, so an
        // off-by-one in the length check shows.
        QTest::newRow("decode, an image one byte short")
            << "decode"
            << "%1/short.img"
            << "%1/short.img: a device image is 32768 bytes, this file is 32767";
        QTest::newRow("decode, an image one byte long")
            << "decode"
            << "%1/long.img"
            << "%1/long.img: a device image is 32768 bytes, this file is 32769";
    }
    void inputsThatAreNoFiles() {
        QFETCH(QString, command);
        QFETCH(QString, input);
        QFETCH(QString, message);
        const QString folder = dir_->path();
        // Opening a FIFO for reading normally waits for a writer, and none exists here. A program
        // that opened it without looking first would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(folder + "/fifo").constData(), 0600), 0);
        QVERIFY(QDir(folder).mkdir("folder"));
        // The link points at itself, so resolving it can never reach a file.
        QVERIFY(QFile::link(folder + "/loop", folder + "/loop"));
        MakeSparse(folder + "/huge", QByteArray(), kGigabyte);
        QVERIFY(WriteBytes(folder + "/short.img", QByteArray(32767, 'A')));
        QVERIFY(WriteBytes(folder + "/long.img", QByteArray(32769, 'A')));
        // Taken after the inputs are made and before the run, so a result or a temporary file left
        // behind makes the later comparison fail.
        const QStringList before = Entries();

        const TCliRun run =
            RunCli(CommandOn(command, input.replace("%1", folder), folder + "/out"));
        // Exactly one line is expected. A line end from the file's name printed as it is would
        // split the message in two.
        QCOMPARE(run.ErrLines(),
                 QStringList{"dorvanex-cli " + command + ": " + message.replace("%1", folder)});
        // diff reports trouble as 2, since its status 1 conventionally means that the files
        // differ.
        QCOMPARE(run.ExitCode, command == "diff" ? 2 : 1);
        QCOMPARE(run.Out, QString());
        QCOMPARE(Entries(), before);
    }

    // The reading rules end at the last record, so what follows it is never read.
    void aConfigurationFollowedByAGigabyteIsReadToItsLastRecord() {
        const QString path = dir_->filePath("long.dat");
        // The sample's bytes come first and the rest of the gigabyte reads as zeros, so the output
        // must equal that of the plain sample.
        MakeSparse(path, ReadBytes(kSample), kGigabyte);
        const TCliRun sample = RunCli({"show", kSample});
        const TCliRun run = RunCli({"show", path});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(run.Out, sample.Out);
    }

    void aNameWithALineEndWorksAndIsShownEscaped() {
        const QString path = dir_->filePath("new\nline.dat");
        QVERIFY(QFile::copy(kSample, path));
        const TCliRun run = RunCli({"check", path});
        QCOMPARE(run.Out, dir_->path() + "/new\\x0Aline.dat: no problems found\n");
        QCOMPARE(run.ExitCode, 0);
    }

    // Qt would take such bytes for other characters and open another file, or none.
    void anArgumentThatIsNotUtf8IsAUsageError_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("show") << "show";
        QTest::newRow("import") << "import";
    }
    void anArgumentThatIsNotUtf8IsAUsageError() {
        QFETCH(QString, command);
        // The doubled backslash keeps \310 as four plain characters until the shell's printf makes
        // them the byte 0xC8. A full stop follows it, so it cannot begin a valid UTF-8 sequence;
        // the message shows U+FFFD in its place.
        const QByteArray name = QFile::encodeName(dir_->path()) + "/perch\\310.dat";
        const QString shown = dir_->path() + QString::fromUtf8("/perch\uFFFD.dat");
        const TCliRun run = RunCliWithRawArgument(command, name);
        QCOMPARE(run.ErrLines(),
                 (QStringList{"dorvanex-cli " + command + ": argument \"" + shown +
                                  "\" is not UTF-8 text (rename the file: names must be UTF-8)",
                              "Run 'dorvanex-cli " + command + " --help' for usage."}));
        QCOMPARE(run.ExitCode, 2);
    }

    // A name can hold bytes a terminal obeys (retitle, clear, bell). What is printed for a
    // person shows them escaped; a file or a pipe gets the data as it is.
    void controlCharactersInNames_data() {
        QTest::addColumn<QStringList>("arguments");  // %1: the file with such names
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<bool>("escaped");

        // show and diff escape even into a pipe, as their output is for reading. export decides by
        // where its output goes, also when `-o` names /dev/stdout.
        QTest::newRow("show") << QStringList{"show", "%1"} << false << true;
        QTest::newRow("diff") << QStringList{"diff", kSample, "%1"} << false << true;
        QTest::newRow("export to a terminal") << QStringList{"export", "%1"} << true << true;
        QTest::newRow("export into a pipe") << QStringList{"export", "%1"} << false << false;
        QTest::newRow("export to /dev/stdout, a pipe")
            << QStringList{"export", "%1", "-o", "/dev/stdout"} << false << false;
    }
    void controlCharactersInNames() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, terminal);
        QFETCH(bool, escaped);
        const QString path = dir_->filePath("odd.dat");
        TConfiguration odd;
        TConfigFile file(odd);
        QVERIFY(file.LoadConfig(kSample));
        odd.Directory.StoreEntry(5, QStringLiteral("\x1B]0;T\x07\x7F"), "12");
        odd.Directory.StoreEntry(6, QStringLiteral("\x1B[2J\x08"), "13");
        // `file` works on `odd`, so this saves the loaded sample together with the two entries
        // stored after loading.
        file.SaveConfig(path);

        arguments.replaceInStrings("%1", path);
        const TCliRun run = terminal ? RunCliOnTerminal(arguments) : RunCli(arguments);
        QCOMPARE(run.Err, QString());
        // The odd file differs from the sample in slots 5 and 6, so diff may end with a code other
        // than 0.
        QVERIFY2(run.ExitCode == 0 || arguments[0] == "diff", qPrintable(run.Out));
        for (const QString& name :
             {QStringLiteral("\x1B]0;T\x07\x7F"), QStringLiteral("\x1B[2J\x08")}) {
            QString shown = name;
            shown.replace("\x1B", "\\x1B")
                .replace("\x07", "\\x07")
                .replace("\x7F", "\\x7F")
                .replace("\x08", "\\x08");
            QVERIFY2(run.Out.contains(escaped ? shown : name), qPrintable(run.Out));
        }
        if (escaped) {
            // Looks at the whole output, so a raw escape character outside the two names is found
            // as well.
            QVERIFY2(!run.Out.contains(QChar(0x1B)), qPrintable(run.Out));
        }
    }

private:
    QStringList Entries() const { return FolderEntries(dir_->path()); }

    // A file of `size` bytes that starts with `start` and holds nothing on disk after it.
    static void MakeSparse(const QString& path, const QByteArray& start, qint64 size) {
        // Growing the file by resize leaves a hole that reads as zeros, so the gigabyte costs
        // almost no disk space. `size` must not be below the length of `start`, or resize would
        // cut it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(start), start.size());
        QVERIFY(file.resize(size));
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(TCliHostileTest)
#include "tst_cli_hostile.moc"
