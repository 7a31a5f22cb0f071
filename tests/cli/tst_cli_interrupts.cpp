// Ctrl+C and SIGTERM during the device commands of dorvanex-cli, against the simulated dialer on
// a pseudo-terminal. The dialer's own thread sends the signals as it takes a command, so each
// lands at a known step of the transfer whatever the machine's load.
#include <signal.h>
#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>

#include "file/ConfigFile.h"
#include "link/EepromImage.h"
#include "link/LinkProtocol.h"
#include "model/Configuration.h"
#include "sim/DeviceImages.h"
#include "sim/SimulatedDevice.h"
#include "tests/cli/CliProcess.h"

namespace {

const QString kSample = TestDataPath(QStringLiteral("sample.dat"));
// Slower than the other device suites: a second Ctrl+C sent by this test once the warning is
// printed must find the blocks still going out (some 10 s of them at this scale).
constexpr double kTimeScale = 0.2;
const QString kWriteUnderWay = QStringLiteral(
    "scrittura in corso: interrompere lascia il combinatore programmato a metà; "
    "premere di nuovo Ctrl+C per interrompere");

// The lock files Qt's serial port makes for the port, where they are now.
QStringList LockFiles(const QString& port) {
    QString belowDev = port.mid(QStringLiteral("/dev/").size());
    belowDev.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList found;
    for (const char* folder : {"/var/lock", "/run/lock", "/tmp", "/var/tmp"}) {
        const QString path = QDir(QString::fromLatin1(folder)).filePath("LCK.." + belowDev);
        if (QFile::exists(path)) {
            found << path;
        }
    }
    return found;
}

// What the dialer received from the first `command` on.
QByteArray ReceivedFrom(const QByteArray& received, QByteArrayView command) {
    const qsizetype at = received.indexOf(command.toByteArray());
    return at < 0 ? QByteArray() : received.mid(at);
}

struct TEnded {
    QProcess::ExitStatus Status = QProcess::CrashExit;
    int ExitCode = -1;
    QString Out;
    QStringList ErrLines;
};

}  // namespace

class TCliInterruptsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        pid_ = 0;
        lockSeen_ = false;
    }
    void cleanup() { device_.reset(); }

    // During the blocks one interrupt only warns; a second one stops the write after a block,
    // ends the link and exits with status 3, naming the backup.
    void interruptsDuringTheBlocks_data() {
        QTest::addColumn<QList<int>>("atWriteCommand");  // sent as the dialer takes it
        QTest::addColumn<bool>("againAfterWarning");     // one more SIGINT once warned
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("stopped");

        QTest::newRow("one SIGINT: every block goes out")
            << QList<int>{SIGINT} << false << false << false;
        QTest::newRow("one SIGTERM: every block goes out")
            << QList<int>{SIGTERM} << false << false << false;
        QTest::newRow("SIGINT twice: stopped after a block, the backup named")
            << QList<int>{SIGINT} << true << true << true;
        QTest::newRow("SIGINT and SIGTERM together: stopped after a block")
            << QList<int>{SIGINT, SIGTERM} << false << false << true;
    }
    void interruptsDuringTheBlocks() {
        QFETCH(QList<int>, atWriteCommand);
        QFETCH(bool, againAfterWarning);
        QFETCH(bool, backup);
        QFETCH(bool, stopped);
        const QString plan = dir_->filePath("plan.dat");
        QVERIFY(QFile::copy(kSample, plan));
        TConfiguration toWrite;
        QVERIFY(TConfigFile(toWrite).LoadConfig(plan));
        const QByteArray image = TEepromImage::Encode(toWrite);
        StartDevice("write command: storing the image", atWriteCommand);

        QStringList arguments{"write", "--port", port_, plan};
        if (!backup) {
            arguments << "--no-backup";
        }
        const TEnded ended = RunInterrupted(arguments, againAfterWarning);

        QVERIFY(lockSeen_);
        QCOMPARE(LockFiles(port_), QStringList());
        QCOMPARE(ended.Status, QProcess::NormalExit);
        QCOMPARE(ended.ErrLines.value(0), kWriteUnderWay);
        const QByteArray written =
            ReceivedFrom(device_->ReceivedData(), LinkProtocol::WriteCommand);
        if (!stopped) {
            QCOMPARE(ended.ErrLines, QStringList{kWriteUnderWay});
            QCOMPARE(ended.ExitCode, 0);
            QCOMPARE(written, LinkProtocol::WriteCommand.toByteArray() + image +
                                  LinkProtocol::DisconnectCommand.toByteArray());
            QCOMPARE(device_->StoredImage(), image);
            return;
        }
        QCOMPARE(ended.ExitCode, 3);
        QCOMPARE(ended.ErrLines.size(), 2);
        const QStringList backups = QDir(dir_->path()).entryList({"plan-backup-*"}, QDir::Files);
        const QString afterwards =
            backup ? "write the file again, or put back what the dialer held before from the "
                     "backup: dorvanex-cli write --port " +
                         QRegularExpression::escape(port_ + ' ' + dir_->filePath(backups.value(0)))
                   : QStringLiteral(R"(no backup was made \(--no-backup\): write the file again)");
        const QRegularExpression message(
            "^dorvanex-cli write: " + QRegularExpression::escape(port_) +
            R"(: write stopped after block (\d+) of 128: the dialer holds part of the new )"
            "configuration; the disconnect command was sent and the port closed; " +
            afterwards + '$');
        const QRegularExpressionMatch match = message.match(ended.ErrLines.value(1));
        QVERIFY2(match.hasMatch(), qPrintable(ended.ErrLines.value(1)));
        const int blocks = match.captured(1).toInt();
        QVERIFY2(blocks >= 1 && blocks < 128, qPrintable(match.captured(1)));
        // Whole blocks, then the disconnect command, and nothing after it.
        QCOMPARE(written, LinkProtocol::WriteCommand.toByteArray() +
                              image.left(blocks * LinkProtocol::WriteBlockSize) +
                              LinkProtocol::DisconnectCommand.toByteArray());
        QCOMPARE(device_->StoredImageCount(), 0);
        QCOMPARE(backups.size(), backup ? 1 : 0);
        if (backup) {
            TConfiguration held;
            QVERIFY(TConfigFile(held).LoadConfig(dir_->filePath(backups.first())));
            QCOMPARE(TEepromImage::Encode(held), DeviceImages::Configured());
        }
    }

    // Anywhere else an interrupt ends the command at once (the closing wait is cut short, so
    // "SCONNESSO" never comes), the program dies of the signal, and no lock file stays.
    void anInterruptOutsideTheBlocksEndsAtOnce_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("atEvent");
        QTest::addColumn<QString>("message");  // after "dorvanex-cli COMMAND: PORT: "; %1 the file

        QTest::newRow("write, in the link wait")
            << "write"
            << "connect command"
            << "interrupted; the disconnect command was sent and the port closed; nothing was "
               "written to the device";
        QTest::newRow("write, in the closing wait")
            << "write"
            << "disconnect command"
            << "interrupted; the port is closed; the whole image had been sent";
        QTest::newRow("read, in the closing wait")
            << "read"
            << "disconnect command"
            << "interrupted; the port is closed; the configuration read is saved in %1";
    }
    void anInterruptOutsideTheBlocksEndsAtOnce() {
        QFETCH(QString, command);
        QFETCH(QString, atEvent);
        QFETCH(QString, message);
        const QString out = dir_->filePath("read.dat");
        StartDevice(atEvent, {SIGINT});
        const QStringList arguments =
            command == "read" ? QStringList{"read", "--port", port_, "-o", out}
                              : QStringList{"write", "--port", port_, kSample, "--no-backup"};
        const TEnded ended = RunInterrupted(arguments, false);

        QVERIFY(lockSeen_);
        QCOMPARE(LockFiles(port_), QStringList());
        QCOMPARE(ended.Status, QProcess::CrashExit);
        QCOMPARE(ended.ErrLines, QStringList{"dorvanex-cli " + command + ": " + port_ + ": " +
                                             QString(message).replace("%1", out)});
        QVERIFY2(!ended.Out.contains("SCONNESSO"), qPrintable(ended.Out));
        const QByteArray received = device_->ReceivedData();
        TConfiguration sample;
        QVERIFY(TConfigFile(sample).LoadConfig(kSample));
        if (command == "read") {
            TConfiguration read;
            QVERIFY(TConfigFile(read).LoadConfig(out));
            QCOMPARE(TEepromImage::Encode(read), DeviceImages::Configured());
        } else if (atEvent == "connect command") {
            QCOMPARE(received, LinkProtocol::ConnectCommand.toByteArray() +
                                   LinkProtocol::DisconnectCommand.toByteArray());
        } else {
            QCOMPARE(device_->StoredImage(), TEepromImage::Encode(sample));
        }
    }

private:
    // The dialer sends `toSend` to the command line once, as it meets `event`. At the first
    // connect command it looks for the port's lock file: the port is open then.
    void StartDevice(const QString& event, const QList<int>& toSend) {
        TSimulatedDeviceOptions options;
        options.TimeScale = kTimeScale;
        options.KeepReceived = true;
        device_ = std::make_unique<TSimulatedDevice>(options);
        device_->SetEventHandler(
            [this, event, toSend, connected = false, sent = false](const QString& text) mutable {
                const pid_t pid = pid_;
                if (pid == 0) {
                    return;
                }
                if (!connected && text == "connect command") {
                    connected = true;
                    lockSeen_ = !LockFiles(port_).isEmpty();
                }
                if (sent || text != event) {
                    return;
                }
                sent = true;
                for (const int signal : toSend) {
                    ::kill(pid, signal);
                }
            });
        device_->Start();
        port_ = device_->PortPath();
    }

    // Runs the command line until it ends; with `againAfterWarning`, sends one more SIGINT
    // once it has printed the warning of a write under way.
    TEnded RunInterrupted(QStringList arguments, bool againAfterWarning) {
        QProcess cli;
        cli.start(CliProgram(), arguments << "--time-scale" << QString::number(kTimeScale));
        TEnded ended;
        if (!cli.waitForStarted()) {
            return ended;
        }
        pid_ = pid_t(cli.processId());
        QByteArray err;
        while (againAfterWarning && cli.state() == QProcess::Running) {
            cli.waitForReadyRead(1000);
            err += cli.readAllStandardError();
            if (QString::fromUtf8(err).contains(kWriteUnderWay + '\n')) {
                ::kill(pid_, SIGINT);
                break;
            }
        }
        // A guard against a hang, not a speed requirement.
        if (!cli.waitForFinished(300000)) {
            cli.kill();
            cli.waitForFinished();
            return ended;
        }
        err += cli.readAllStandardError();
        ended.Status = cli.exitStatus();
        ended.ExitCode = cli.exitCode();
        ended.Out = QString::fromUtf8(cli.readAllStandardOutput());
        ended.ErrLines = QString::fromUtf8(err).split('\n', Qt::SkipEmptyParts);
        return ended;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TSimulatedDevice> device_;
    QString port_;
    std::atomic<pid_t> pid_ = 0;
    std::atomic<bool> lockSeen_ = false;
};

QTEST_GUILESS_MAIN(TCliInterruptsTest)
#include "tst_cli_interrupts.moc"
