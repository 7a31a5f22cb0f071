// The dorvanex-sim program as a user runs it: how signals end it, and what becomes of the
// files it writes.

#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "link/EepromImage.h"
#include "tests/sim/DialerLine.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestFiles.h"

namespace {

// How long a step may take before the program counts as hung: far beyond a slow machine.
constexpr int kPatience = 60000;

const QByteArray kOldBytes("the file as it was\n");

// dorvanex-sim started with `arguments`, in scaled time so that a write is stored at once.
class TSimProgram {
public:
    explicit TSimProgram(QStringList arguments) {
        process_.start(QStringLiteral(DORVANEX_SIM),
                       arguments << QStringLiteral("--time-scale") << QStringLiteral("0.01"));
    }
    ~TSimProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kPatience);
        }
    }

    bool Started() { return process_.waitForStarted(kPatience); }
    // Waits until the program has printed `text` on `channel`; false when it ended or hung
    // before that.
    bool WaitFor(const QByteArray& text,
                 QProcess::ProcessChannel channel = QProcess::StandardOutput) {
        process_.setReadChannel(channel);
        const QByteArray& seen = channel == QProcess::StandardOutput ? out_ : err_;
        for (Collect(); !seen.contains(text); Collect()) {
            if (!process_.waitForReadyRead(kPatience)) {
                Collect();
                return seen.contains(text);
            }
        }
        return true;
    }
    // The path of its terminal, once it says it; empty when it does not.
    QString PortPath() {
        if (!WaitFor("start the programmer with")) {
            return QString();
        }
        static const QRegularExpression said(QStringLiteral("^dorvanex-sim: dialer on (\\S+)$"),
                                             QRegularExpression::MultilineOption);
        return said.match(QString::fromUtf8(out_)).captured(1);
    }
    void Signal(int number) {
        if (process_.state() != QProcess::NotRunning) {
            ::kill(pid_t(process_.processId()), number);
        }
    }
    // Whether it ended within `wait` milliseconds.
    bool EndsWithin(int wait) {
        return process_.waitForFinished(wait) || process_.state() == QProcess::NotRunning;
    }
    // Whether it ended within the patience.
    bool Ended() {
        return process_.waitForFinished(kPatience) || process_.state() == QProcess::NotRunning;
    }
    // "status N", or "signal N" when a signal ended it.
    QString Ending() const {
        return (process_.exitStatus() == QProcess::NormalExit ? QStringLiteral("status %1")
                                                              : QStringLiteral("signal %1"))
            .arg(process_.exitCode());
    }
    QString Out() {
        Collect();
        return QString::fromUtf8(out_);
    }
    QString Err() {
        Collect();
        return QString::fromUtf8(err_);
    }

private:
    void Collect() {
        out_ += process_.readAllStandardOutput();
        err_ += process_.readAllStandardError();
    }

    QProcess process_;
    QByteArray out_;
    QByteArray err_;
};

// Checks that `written` is what `option` writes after `sent` reached the dialer: the image it
// stored, or its log, one line a byte received, "<ms since start> <hex>", in order of arrival.
void CheckOutput(const QString& option, const QByteArray& written, const QByteArray& sent) {
    if (option == "--store") {
        QCOMPARE(written, WrittenImage());
        return;
    }
    const QRegularExpression format(QStringLiteral("^(\\d+\\.\\d{3}) ([0-9a-f]{2})$"));
    QByteArray logged;
    double previous = 0;
    const QList<QByteArray> lines = written.split('\n');
    QCOMPARE(lines.last(), QByteArray());
    for (const QByteArray& text : lines.first(lines.size() - 1)) {
        const QRegularExpressionMatch match = format.match(QString::fromLatin1(text));
        QVERIFY2(match.hasMatch(), text.constData());
        const double at = match.captured(1).toDouble();
        QVERIFY(at >= previous);
        previous = at;
        logged.append(char(match.captured(2).toInt(nullptr, 16)));
    }
    QCOMPARE(logged, sent);
}

}  // namespace

class TestSimProgram : public QObject {
    Q_OBJECT
private slots:
    void endsOnASignalAtAnyMoment_data();
    void endsOnASignalAtAnyMoment();
    void refusesBadUsage_data();
    void refusesBadUsage();
    void refusesAnOutputItCannotMake_data();
    void refusesAnOutputItCannotMake();
    void writesItsFilesWholeOrSaysWhy_data();
    void writesItsFilesWholeOrSaysWhy();
};

namespace {

enum class TMoment { ReadingAFifo, WaitingForTheProgrammer, ProgrammerOnTheLine };

// An open file, closed as it goes.
struct TDescriptor {
    explicit TDescriptor(int number) : Number(number) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (Number >= 0) {
            ::close(Number);
        }
    }
    int Number;
};

// The writing end of `fifo`, opened as soon as the program opens it to read: a program that
// reads it then waits there for bytes that never come. -1 when the program ends first.
int WriterOnceRead(TSimProgram& program, const QString& fifo) {
    for (;;) {
        const int writer =
            ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0 || errno != ENXIO || program.EndsWithin(10)) {
            return writer;
        }
    }
}

}  // namespace

void TestSimProgram::endsOnASignalAtAnyMoment_data() {
    QTest::addColumn<int>("moment");  // a TMoment
    QTest::addColumn<int>("signal");
    QTest::addColumn<QStringList>("endings");  // the ways it may end
    // A FIFO as its state is refused at once, unless the signal comes first and ends it.
    QTest::newRow("SIGTERM reading a FIFO as its state")
        << int(TMoment::ReadingAFifo) << SIGTERM << QStringList{"status 2", "signal 15"};
    QTest::newRow("SIGINT reading a FIFO as its state")
        << int(TMoment::ReadingAFifo) << SIGINT << QStringList{"status 2", "signal 2"};
    QTest::newRow("SIGTERM waiting for the programmer")
        << int(TMoment::WaitingForTheProgrammer) << SIGTERM << QStringList{"status 0"};
    QTest::newRow("SIGINT waiting for the programmer")
        << int(TMoment::WaitingForTheProgrammer) << SIGINT << QStringList{"status 0"};
    QTest::newRow("SIGTERM with the programmer on the line")
        << int(TMoment::ProgrammerOnTheLine) << SIGTERM << QStringList{"status 0"};
}

void TestSimProgram::endsOnASignalAtAnyMoment() {
    QFETCH(int, moment);
    QFETCH(int, signal);
    QFETCH(QStringList, endings);
    const bool onFifo = TMoment(moment) == TMoment::ReadingAFifo;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath("dialer.img");
    QVERIFY(!onFifo || ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    TSimProgram program(onFifo ? QStringList{"--state", fifo} : QStringList());
    QVERIFY(program.Started());
    // Held open until the program has ended.
    const TDescriptor writer(onFifo ? WriterOnceRead(program, fifo) : -1);
    std::unique_ptr<TLine> line;
    if (!onFifo) {
        const QString port = program.PortPath();
        QVERIFY2(!port.isEmpty(), qPrintable(program.Out() + program.Err()));
        if (TMoment(moment) == TMoment::ProgrammerOnTheLine) {
            line = std::make_unique<TLine>(port);
            QVERIFY(line->IsOpen());
            line->Send("AT+PC_CONN\n\r");
            QVERIFY(program.WaitFor("dialer: connect command\n"));
        }
    }
    program.Signal(signal);

    QVERIFY2(program.Ended(), "the program did not end on the signal");
    QVERIFY2(endings.contains(program.Ending()),
             qPrintable(program.Ending() + ": " + program.Err()));
}

void TestSimProgram::refusesBadUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("an unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
    QTest::newRow("a number that is none")
        << QStringList{"--signal-level", "x"} << "--signal-level needs a whole number of 0 or more";
}

void TestSimProgram::refusesBadUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    TSimProgram program(arguments);
    QVERIFY(program.Started());
    QVERIFY2(program.Ended(), "the program did not end");
    QCOMPARE(program.Err(), "dorvanex-sim: " + message + "\n");
    QCOMPARE(program.Ending(), "status 2");
}

namespace {

enum class TOutputPlace { MissingFolder, Folder, Fifo, Device, ReadOnlyFolder };

// The path of an output at `place`, made under `dir`.
QString MakeOutputPlace(TOutputPlace place, const QTemporaryDir& dir) {
    switch (place) {
        case TOutputPlace::MissingFolder:
            return dir.filePath("missing/out");
        case TOutputPlace::Folder:
            return dir.path();
        case TOutputPlace::Fifo:
            return ::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600) == 0
                       ? dir.filePath("fifo")
                       : QString();
        case TOutputPlace::Device:
            return QStringLiteral("/dev/full");
        case TOutputPlace::ReadOnlyFolder:
            return QDir().mkdir(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner)
                       ? dir.filePath("locked/out")
                       : QString();
    }
    return QString();
}

}  // namespace

// An output that cannot be made is said before the session, not after it.
void TestSimProgram::refusesAnOutputItCannotMake_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("place");  // a TOutputPlace
    QTest::addColumn<QString>("reason");
    QTest::newRow("--log in a missing folder")
        << "--log" << int(TOutputPlace::MissingFolder) << "No such file or directory";
    QTest::newRow("--log in a read-only folder")
        << "--log" << int(TOutputPlace::ReadOnlyFolder) << "Permission denied";
    QTest::newRow("--log a folder")
        << "--log" << int(TOutputPlace::Folder) << "Filename refers to a directory";
    QTest::newRow("--log /dev/full")
        << "--log" << int(TOutputPlace::Device) << "file to save is not a regular file";
    QTest::newRow("--store a FIFO")
        << "--store" << int(TOutputPlace::Fifo) << "file to save is not a regular file";
    QTest::newRow("--store in a missing folder")
        << "--store" << int(TOutputPlace::MissingFolder) << "No such file or directory";
}

void TestSimProgram::refusesAnOutputItCannotMake() {
    QFETCH(QString, option);
    QFETCH(int, place);
    QFETCH(QString, reason);
    if (TOutputPlace(place) == TOutputPlace::ReadOnlyFolder && ::geteuid() == 0) {
        QSKIP("This process writes into folders whatever their permission bits say");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = MakeOutputPlace(TOutputPlace(place), dir);
    QVERIFY(!path.isEmpty());

    TSimProgram program({option, path});
    QVERIFY(program.Started());
    QVERIFY2(program.Ended(), "the program did not end");
    QCOMPARE(program.Err(), "dorvanex-sim: cannot write " + path + ": " + reason + "\n");
    QCOMPARE(program.Ending(), "status 2");
    QVERIFY(!program.Out().contains("dialer on"));
}

// The stored image and the log are replaced whole on SIGUSR1 and once the session ends, or the
// old file stays byte for byte and the failure is said; at the end with an exit status of its
// own.
void TestSimProgram::writesItsFilesWholeOrSaysWhy_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<bool>("askedFirst");  // SIGUSR1 before the end
    QTest::newRow("--store") << "--store" << false << false;
    QTest::newRow("--log") << "--log" << false << false;
    QTest::newRow("--store on SIGUSR1") << "--store" << false << true;
    QTest::newRow("--log on SIGUSR1") << "--log" << false << true;
    QTest::newRow("--store on a full disk") << "--store" << true << false;
    QTest::newRow("--log on a full disk") << "--log" << true << false;
    QTest::newRow("--log on a full disk, on SIGUSR1") << "--log" << true << true;
}

void TestSimProgram::writesItsFilesWholeOrSaysWhy() {
    QFETCH(QString, option);
    QFETCH(bool, fullDisk);
    QFETCH(bool, askedFirst);
    TSmallFileSystem disk(128);
    QTemporaryDir roomy;
    if (fullDisk && !disk.IsMounted()) {
        QSKIP(qPrintable(disk.Reason()));
    }
    QVERIFY(roomy.isValid());
    const QString path = fullDisk ? disk.FilePath("out") : roomy.filePath("out");
    QVERIFY(WriteBytes(path, kOldBytes));
    // Less room than either file needs: an image is 32 KiB, its log ten times that.
    QVERIFY(!fullDisk || disk.LeaveFree(16384));
    const QByteArray failure =
        "dorvanex-sim: cannot write " + QFile::encodeName(path) + ": No space left on device\n";
    const QByteArray done =
        (option == "--store" ? "stored image written to " : "received bytes logged to ") +
        QFile::encodeName(path) + "\n";

    TSimProgram program({option, path});
    QVERIFY(program.Started());
    const QString port = program.PortPath();
    QVERIFY2(!port.isEmpty(), qPrintable(program.Out() + program.Err()));
    TLine line(port);
    QVERIFY(line.IsOpen());
    const QByteArray sent = kWriteCommand + WrittenImage();
    line.Send(sent);
    QVERIFY(program.WaitFor("dialer: image stored\n"));
    if (askedFirst) {
        program.Signal(SIGUSR1);
        if (fullDisk) {
            QVERIFY(program.WaitFor(failure, QProcess::StandardError));
            QCOMPARE(ReadBytes(path), kOldBytes);
        } else {
            QVERIFY(program.WaitFor(done));
            CheckOutput(option, ReadBytes(path), sent);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        QVERIFY2(!program.EndsWithin(0), "SIGUSR1 ended the program");
    }
    program.Signal(SIGTERM);
    QVERIFY2(program.Ended(), "the program did not end on SIGTERM");

    if (fullDisk) {
        QCOMPARE(program.Err(), QString(failure.repeated(askedFirst ? 2 : 1)));
        QCOMPARE(program.Ending(), "status 1");
        QCOMPARE(ReadBytes(path), kOldBytes);
        QCOMPARE(disk.Entries(), QStringList{"out"});
        return;
    }
    QCOMPARE(program.Err(), QString());
    QCOMPARE(program.Ending(), "status 0");
    QCOMPARE(program.Out().count(QString::fromUtf8(done)), askedFirst ? 2 : 1);
    CheckOutput(option, ReadBytes(path), sent);
}

QTEST_GUILESS_MAIN(TestSimProgram)
#include "tst_simprogram.moc"
