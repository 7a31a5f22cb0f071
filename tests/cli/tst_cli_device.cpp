// The device commands of dorvanex-cli against the simulated dialer on a pseudo-terminal, with
// every wait of both sides scaled down.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "file/ConfigFile.h"
#include "link/ComPort.h"
#include "link/EepromImage.h"
#include "link/LinkProtocol.h"
#include "model/Configuration.h"
#include "sim/DeviceImages.h"
#include "sim/PseudoTerminal.h"
#include "sim/SimulatedDevice.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/SmallFileSystem.h"

namespace {

const QString kSample = TestDataPath(QStringLiteral("sample.dat"));
constexpr double kTimeScale = 0.05;
const QString kHungUp = QStringLiteral(
    " - the line hung up (the device was unplugged, switched off or its cable pulled)");
const QString kTimeScaleText = QString::number(kTimeScale);

}  // namespace

class TCliDeviceTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup() { device_.reset(); }

    void readStoresTheImageAndKeepsTheNames() {
        StartDevice({});
        const QString out = dir_->filePath("read.dat");
        const TCliRun run = Cli({"read", "--port", port_, "-o", out, "--names", kSample});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(WithoutProgress(run.Out),
                 QString("CONNESSIONE\nCONNESSIONE RIUSCITA\nCONNESSO\nLETTURA\nSCONNESSO\n"));
        const QList<QList<int>> transfers = ProgressByTransfer(run.Out);
        QCOMPARE(transfers.size(), 1);
        QVERIFY2(RisesToTheWhole(transfers[0]), qPrintable(run.Out));
        QVERIFY2(run.Out.contains("\n32768/32768 bytes  100%\n"), qPrintable(run.Out));
        TConfiguration read;
        QVERIFY(TConfigFile(read).LoadConfig(out));
        QCOMPARE(TEepromImage::Encode(read), DeviceImages::Configured());
        QCOMPARE(read.Directory.Entry(2).Name, QString::fromUtf8("PERCHÈ          "));
        QCOMPARE(device_->DisconnectCount(), 1);
    }

    void readFailures_data() {
        QTest::addColumn<TSimulatedDeviceOptions>("options");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("disconnects");

        TSimulatedDeviceOptions silent;
        silent.ReplyDelay.reset();
        QTest::newRow("no answer to the handshake")
            << silent
            << "CONNESSIONE FALLITA: the device on %1 did not answer; check that the dialer is "
               "powered and its cable plugged in, and run 'dorvanex-cli ports'"
            << 1;
        // Reset ends the link the device still holds.
        TSimulatedDeviceOptions erased;
        erased.Image = DeviceImages::Erased();
        QTest::newRow("erased memory") << erased << "EEPROM NON INIZIALIZZATA!" << 1;
        TSimulatedDeviceOptions cutShort;
        cutShort.Image = DeviceImages::Configured().left(1000);
        QTest::newRow("image stops part-way")
            << cutShort << "the device stopped sending its image" << 1;
        // Far above the line's rate, so memory would show a buffer that grows.
        TSimulatedDeviceOptions nulBytes;
        nulBytes.FloodAfterSent = 0;
        nulBytes.BaudRate = 100000000;
        QTest::newRow("only NUL bytes, without end")
            << nulBytes
            << "the device sent an image's worth of bytes without answering the "
               "handshake"
            << 1;
        // Such a flood would pass for an image, not for an answer to the handshake.
        TSimulatedDeviceOptions markerBytes = nulBytes;
        markerBytes.FloodByte = 'A';
        QTest::newRow("image marks without end")
            << markerBytes
            << "the device sent an image's worth of bytes without answering the "
               "handshake"
            << 2;
        TSimulatedDeviceOptions floodForImage = nulBytes;
        floodForImage.FloodAfterSent = floodForImage.Reply.size();
        QTest::newRow("NUL bytes without end in place of the image")
            << floodForImage << "EEPROM NON INIZIALIZZATA!" << 1;
    }
    void readFailures() {
        QFETCH(TSimulatedDeviceOptions, options);
        QFETCH(QString, message);
        QFETCH(int, disconnects);
        StartDevice(options);
        const QString out = dir_->filePath("read.dat");
        const TCliRun run = Cli({"read", "--port", port_, "-o", out});
        QCOMPARE(run.ErrLines(),
                 QStringList{"dorvanex-cli read: " + port_ + ": " + message.arg(port_)});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(!QFile::exists(out));
        QCOMPARE(device_->DisconnectCount(), disconnects);
    }

    // What comes after the image is not part of it.
    void readStopsAtTheImageOfADeviceThatSendsOn() {
        TSimulatedDeviceOptions options;
        options.FloodAfterSent = options.Reply.size() + TEepromImage::Size;
        options.FloodByte = '9';
        options.BaudRate = 100000000;
        StartDevice(options);
        const QString out = dir_->filePath("read.dat");
        const TCliRun run = Cli({"read", "--port", port_, "-o", out});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        TConfiguration read;
        QVERIFY(TConfigFile(read).LoadConfig(out));
        QCOMPARE(TEepromImage::Encode(read), DeviceImages::Configured());
    }

    // A port path given by mistake fails at once, saying what the path is: a path that can
    // never be a serial port is bad usage, a device that is not there a device failure.
    void aPortThatIsNoSerialPort_data() {
        QTest::addColumn<QString>("port");  // %1: the test's folder
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("nothing there")
            << "/dev/dorvanex-none"
            << "Unable to open com port (Error: 2) - no such device" << 1;
        QTest::newRow("a regular file")
            << "%1/file"
            << "Unable to open com port (Error: 25) - not a serial port: a regular file" << 2;
        QTest::newRow("a directory")
            << "%1"
            << "Unable to open com port (Error: 21) - not a serial port: a directory" << 2;
        QTest::newRow("a FIFO") << "%1/fifo"
                                << "Unable to open com port (Error: 25) - not a serial port: a FIFO"
                                << 2;
        QTest::newRow("/dev/null") << "/dev/null"
                                   << "Unable to open com port (Error: 25) - not a serial port: a "
                                      "device that is not a terminal"
                                   << 2;
        QTest::newRow("/dev/zero") << "/dev/zero"
                                   << "Unable to open com port (Error: 25) - not a serial port: a "
                                      "device that is not a terminal"
                                   << 2;
    }
    void aPortThatIsNoSerialPort() {
        QFETCH(QString, port);
        QFETCH(QString, message);
        QFETCH(int, exitCode);
        QVERIFY(WriteBytes(dir_->filePath("file"), "AT+Connesso\r\n"));
        QCOMPARE(::mkfifo(QFile::encodeName(dir_->filePath("fifo")).constData(), 0600), 0);
        port = port.arg(dir_->path());
        const QString out = dir_->filePath("x.dat");
        const TCliRun run = Cli({"read", "--port", port, "-o", out});
        QCOMPARE(run.ErrLines(), ReadPortFailure(port, message, exitCode));
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY(!QFile::exists(out));
    }

    // Without the serial port's module every device command says where it looked, before it
    // writes anything or sends the dialer a byte; listing the ports does not need it.
    void withoutThePortsModuleTheDeviceCommandsFail_data() {
        QTest::addColumn<QStringList>("arguments");  // %1: the port, %2: the test's folder
        QTest::newRow("read") << QStringList{"read", "--port", "%1", "-o", "%2/read.dat"};
        QTest::newRow("write with its backup")
            << QStringList{"write", "--port", "%1", "%2/plan.dat"};
        QTest::newRow("write without a backup")
            << QStringList{"write", "--port", "%1", "%2/plan.dat", "--no-backup"};
        QTest::newRow("signal") << QStringList{"signal", "--port", "%1", "--count", "1"};
    }
    void withoutThePortsModuleTheDeviceCommandsFail() {
        QFETCH(QStringList, arguments);
        StartDevice({});
        QVERIFY(QFile::copy(kSample, dir_->filePath("plan.dat")));
        const QStringList before = FolderEntries(dir_->path());
        const QString program = InstalledCopy(dir_->filePath("usr"));
        QVERIFY(!program.isEmpty());
        for (QString& argument : arguments) {
            argument.replace("%1", port_).replace("%2", dir_->path());
        }
        const TCliRun run = RunProgram(program, arguments << "--time-scale" << kTimeScaleText);
        QCOMPARE(run.ErrLines(),
                 QStringList{
                     "dorvanex-cli " + arguments[0] + ": " + port_ + ": cannot open the port: " +
                     ModuleNotFound(program, QFileInfo(DORVANEX_SERIAL_MODULE_FILE).fileName())});
        QCOMPARE(run.ExitCode, 1);
        QCOMPARE(run.Out, QString());
        // No file read, no backup.
        QStringList after = FolderEntries(dir_->path());
        after.removeOne("usr");
        QCOMPARE(after, before);
        QCOMPARE(device_->ReceivedData(), QByteArray());

        const TCliRun ports = RunProgram(program, {"ports"});
        QCOMPARE(ports.ExitCode, 0);
        QCOMPARE(ports.OutBytes, RunCli({"ports"}).OutBytes);
    }

    // A module file that does not load is named, in the system loader's words.
    void aPortsModuleThatDoesNotLoadIsNamed() {
        const QString program = InstalledCopy(dir_->filePath("usr"));
        QVERIFY(!program.isEmpty());
        const QString module =
            QFileInfo(program).dir().filePath(QFileInfo(DORVANEX_SERIAL_MODULE_FILE).fileName());
        QVERIFY(WriteBytes(module, "not a library\n"));
        const QString out = dir_->filePath("read.dat");
        const TCliRun run =
            RunProgram(program, {"read", "--port", "/dev/dorvanex-none", "-o", out});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(
            run.Err.startsWith("dorvanex-cli read: /dev/dorvanex-none: cannot open the port: ") &&
                run.Err.contains(module),
            qPrintable(run.Err));
        QVERIFY(!QFile::exists(out));
    }

    // Installed, the program finds the module in its library folder.
    void thePortsModuleIsFoundWhereItIsInstalled() {
        StartDevice({});
        const QString program = InstalledCopy(dir_->filePath("usr"), DORVANEX_MODULE_FOLDER,
                                              {DORVANEX_SERIAL_MODULE_FILE});
        QVERIFY(!program.isEmpty());
        const QString out = dir_->filePath("read.dat");
        const TCliRun run = RunProgram(
            program, {"read", "--port", port_, "-o", out, "--time-scale", kTimeScaleText});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        TConfiguration read;
        QVERIFY(TConfigFile(read).LoadConfig(out));
        QCOMPARE(TEepromImage::Encode(read), DeviceImages::Configured());
    }

    void writeSavesABackupFirstAndVerifies() {
        // The dialer reads back what was written: the verify finds the file, not the image
        // the dialer started with (which is what the backup holds).
        StartDevice({});
        TConfiguration toWrite;
        QVERIFY(TConfigFile(toWrite).LoadConfig(kSample));
        toWrite.Directory.SetName(0, "BACKUP TEST");
        const QString file = dir_->filePath("plan.dat");
        TConfigFile(toWrite).SaveConfig(file);

        const TCliRun run = Cli({"write", "--port", port_, file, "--verify"});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(device_->StoredImage(), TEepromImage::Encode(toWrite));
        QVERIFY2(run.Out.endsWith("Verified: the device holds " + file + '\n'),
                 qPrintable(run.Out));
        // The backup's read, the write and the verifying read each log their tenths; the write
        // sends block after block, so it logs every one.
        const QList<QList<int>> transfers = ProgressByTransfer(run.Out);
        QCOMPARE(transfers.size(), 3);
        for (const QList<int>& transfer : transfers) {
            QVERIFY2(RisesToTheWhole(transfer), qPrintable(run.Out));
        }
        QCOMPARE(transfers[1], (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

        const QStringList backups =
            QDir(dir_->path()).entryList({"plan-backup-*.dat"}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        QVERIFY(run.Out.contains("Backup: " + dir_->filePath(backups.first()) + '\n'));
        TConfiguration backup;
        QVERIFY(TConfigFile(backup).LoadConfig(dir_->filePath(backups.first())));
        QCOMPARE(TEepromImage::Encode(backup), DeviceImages::Configured());
        // The device holds no names, so the backup has none.
        QCOMPARE(backup.Directory.Entry(0).Name, QString(16, ' '));
    }

    void verifyReportsWhatTheDeviceHoldsOtherwise() {
        // The dialer reads back sample.dat with one setting, one flag and one slot changed.
        TConfiguration held;
        QVERIFY(TConfigFile(held).LoadConfig(kSample));
        held.Settings.SetVolumeTx(4);
        held.Settings.SetOptionFlag(TDeviceSettings::DialTone, true);
        held.Directory.StoreEntry(1, "ANNA", "999");
        TSimulatedDeviceOptions options;
        options.Image = TEepromImage::Encode(held);
        options.FixedImage = true;
        StartDevice(options);

        const TCliRun run = Cli({"write", "--port", port_, kSample, "--verify", "--no-backup"});
        QCOMPARE(
            run.ErrLines(),
            (QStringList{"Volume TX: written \"9\", read \"4\"",
                         "Tono di libero: written \"0\", read \"1\"",
                         "slot 1: written \"*12\", read \"999\"",
                         "dorvanex-cli write: 3 difference(s) between the device and " + kSample}));
        QCOMPARE(run.ExitCode, 1);
        TConfiguration sample;
        QVERIFY(TConfigFile(sample).LoadConfig(kSample));
        QCOMPARE(device_->StoredImage(), TEepromImage::Encode(sample));
        QVERIFY(QDir(QFileInfo(kSample).path()).entryList({"sample-backup-*"}).isEmpty());
    }

    void aFailedBackupWritesNothing() {
        TSimulatedDeviceOptions options;
        options.Image = DeviceImages::Erased();
        StartDevice(options);
        const TCliRun run = Cli({"write", "--port", port_, kSample});
        QCOMPARE(run.ErrLines(),
                 QStringList{"dorvanex-cli write: " + port_ +
                             ": EEPROM NON INIZIALIZZATA! - the backup failed, so nothing was "
                             "written to the device (--no-backup writes without a backup)"});
        QCOMPARE(run.ExitCode, 1);
        QCOMPARE(device_->StoredImageCount(), 0);
    }

    // A backup cut short by a full disk is no backup: the device keeps what it holds.
    void aBackupThatDoesNotFitWritesNothing() {
        TSmallFileSystem disk(128);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        const QString plan = disk.FilePath("plan.dat");
        QVERIFY(QFile::copy(kSample, plan));
        QVERIFY(disk.LeaveFree(16384));
        StartDevice({});
        const TCliRun run = Cli({"write", "--port", port_, plan});
        const QRegularExpression message(
            "^dorvanex-cli write: " + QRegularExpression::escape(disk.FilePath("plan-backup-")) +
            R"(\d{8}-\d{6}\.dat: No space left on device - the backup failed, so nothing was )"
            R"(written to the device \(--no-backup writes without a backup\)$)");
        QCOMPARE(run.ErrLines().size(), 1);
        QVERIFY2(message.match(run.ErrLines().first()).hasMatch(), qPrintable(run.Err));
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(!device_->ReceivedData().contains(LinkProtocol::WriteCommand.toByteArray()));
        QCOMPARE(device_->StoredImageCount(), 0);
        QCOMPARE(disk.Entries(), QStringList{"plan.dat"});
        QCOMPARE(ReadBytes(plan), ReadBytes(kSample));
    }

    // A folder that takes no backup fails the write before a byte reaches the dialer, not
    // after a minute of reading it. Root writes into a folder of mode 0555: for root the folder
    // is a small file system mounted read-only.
    void aFolderThatTakesNoBackupFailsBeforeAnyByte() {
        TSmallFileSystem disk(128);
        QString folder = dir_->filePath("locked");
        if (disk.IsMounted()) {
            folder = disk.Path();
        } else {
            QVERIFY(QDir().mkdir(folder));
        }
        const QString plan = QDir(folder).filePath("plan.dat");
        QVERIFY(QFile::copy(kSample, plan));
        if (disk.IsMounted()) {
            QCOMPARE(::mount(nullptr, QFile::encodeName(folder).constData(), nullptr,
                             MS_REMOUNT | MS_RDONLY, nullptr),
                     0);
        } else {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        StartDevice({});
        const TCliRun run = Cli({"write", "--port", port_, plan});
        const QRegularExpression message(
            "^dorvanex-cli write: " +
            QRegularExpression::escape(QDir(folder).filePath("plan-backup-")) +
            R"(\d{8}-\d{6}\.dat: (Read-only file system|Permission denied) - the backup failed, )"
            R"(so nothing was written to the device \(--no-backup writes without a backup\)$)");
        QCOMPARE(run.ErrLines().size(), 1);
        QVERIFY2(message.match(run.ErrLines().first()).hasMatch(), qPrintable(run.Err));
        QCOMPARE(run.ExitCode, 1);
        QCOMPARE(run.Out, QString());
        QCOMPARE(device_->ReceivedData(), QByteArray());
        QCOMPARE(FolderEntries(folder), QStringList{"plan.dat"});
    }

    // On a terminal the write's bar counts the image's bytes, block by block from the first:
    // the handshake's reply before the write command is no part of it.
    void theWriteBarCountsTheImageOnly() {
        StartDevice({});
        TPseudoTerminal terminal;
        QProcess cli;
        cli.setStandardOutputFile(terminal.SlavePath());
        cli.start(CliProgram(), {"write", "--port", port_, kSample, "--no-backup", "--time-scale",
                                 kTimeScaleText});
        QVERIFY(cli.waitForStarted());
        QByteArray shown;
        char buffer[4096];
        // A guard against a hang, not a speed requirement.
        QDeadlineTimer guard(300000);
        while (!cli.waitForFinished(10) && !guard.hasExpired()) {
            for (ssize_t count;
                 (count = ::read(terminal.MasterDescriptor(), buffer, sizeof buffer)) > 0;) {
                shown.append(buffer, count);
            }
        }
        for (ssize_t count;
             (count = ::read(terminal.MasterDescriptor(), buffer, sizeof buffer)) > 0;) {
            shown.append(buffer, count);
        }
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 0);
        QList<int> positions;
        static const QRegularExpression bar(R"(^\[[#.]+\] +(\d+)/32768 bytes)");
        for (const QString& drawn : QString::fromUtf8(shown).split("\r\033[K")) {
            const QRegularExpressionMatch match = bar.match(drawn);
            if (match.hasMatch() &&
                (positions.isEmpty() || positions.last() != match.captured(1).toInt())) {
                positions << match.captured(1).toInt();
            }
        }
        QList<int> blocks;
        for (int block = 1; block <= 128; ++block) {
            blocks << block * LinkProtocol::WriteBlockSize;
        }
        QCOMPARE(positions, blocks);
    }

    // Bytes that pass for an image end the handshake of a write too; that is no write.
    void aWriteFloodedInItsHandshakeFails_data() {
        QTest::addColumn<char>("flood");
        QTest::newRow("NUL bytes") << '\0';
        QTest::newRow("image marks") << 'A';
    }
    void aWriteFloodedInItsHandshakeFails() {
        QFETCH(char, flood);
        TSimulatedDeviceOptions options;
        options.FloodAfterSent = 0;
        options.FloodByte = flood;
        options.BaudRate = 100000000;
        StartDevice(options);
        const TCliRun run = Cli({"write", "--port", port_, kSample, "--no-backup"});
        QCOMPARE(run.ErrLines(),
                 QStringList{"dorvanex-cli write: " + port_ +
                             ": the device sent an image's worth of bytes without answering the "
                             "handshake"});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(!device_->ReceivedData().contains(LinkProtocol::WriteCommand.toByteArray()));
    }

    // The dialer vanishes, as when it is unplugged, at each step of a read and of a write.
    void aDialerThatVanishes_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<TSimulatedDeviceOptions>("options");
        QTest::addColumn<QString>("message");  // empty: the command succeeds

        const QString readFailed = "ReadFile function failed (Error: 5)" + kHungUp;
        const QString writeFailed = "WriteFile function failed (Error: 5)" + kHungUp;
        const qsizetype connect = LinkProtocol::ConnectCommand.size();
        const qsizetype readCommands =
            connect + LinkProtocol::ReadPrefix.size() + LinkProtocol::ReadCommand.size();
        const qsizetype writeCommands = connect + LinkProtocol::WriteCommand.size();
        const auto vanishing = [](std::optional<qsizetype> received,
                                  std::optional<qsizetype> sent) {
            TSimulatedDeviceOptions options;
            options.VanishAfterReceived = received;
            options.VanishAfterSent = sent;
            return options;
        };
        QTest::newRow("read: on the connect command")
            << "read" << vanishing(connect, {}) << readFailed;
        QTest::newRow("read: on the read command")
            << "read" << vanishing(readCommands, {}) << readFailed;
        QTest::newRow("read: part-way through the image")
            << "read" << vanishing({}, TSimulatedDeviceOptions().Reply.size() + 10000)
            << readFailed;
        // The image came whole: what the device does after the disconnect is its own affair.
        QTest::newRow("read: on the disconnect command")
            << "read" << vanishing(readCommands + LinkProtocol::DisconnectCommand.size(), {})
            << QString();
        QTest::newRow("write: on the connect command")
            << "write" << vanishing(connect, {}) << readFailed;
        QTest::newRow("write: on the write command")
            << "write" << vanishing(writeCommands, {}) << writeFailed;
        QTest::newRow("write: between the blocks")
            << "write" << vanishing(writeCommands + 10 * LinkProtocol::WriteBlockSize, {})
            << writeFailed;
    }
    void aDialerThatVanishes() {
        QFETCH(QString, command);
        QFETCH(TSimulatedDeviceOptions, options);
        QFETCH(QString, message);
        StartDevice(options);
        const QString out = dir_->filePath("read.dat");
        const TCliRun run =
            Cli(command == "read" ? QStringList{"read", "--port", port_, "-o", out}
                                  : QStringList{"write", "--port", port_, kSample, "--no-backup"});
        QVERIFY(device_->Vanished());
        if (message.isEmpty()) {
            QCOMPARE(run.Err, QString());
            QCOMPARE(run.ExitCode, 0);
            return;
        }
        QCOMPARE(run.ErrLines(),
                 QStringList{"dorvanex-cli " + command + ": " + port_ + ": " + message});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(!QFile::exists(out));
    }

    void signalPrintsEachReading() {
        TSimulatedDeviceOptions options;
        options.SignalPeriod = std::chrono::milliseconds(1000);
        options.SignalLevel = 18;
        StartDevice(options);
        const TCliRun run = Cli({"signal", "--port", port_, "--count", "2"});
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(run.Out, QString("Livello GSM: 18  [##########..........]\n"
                                  "Livello GSM: 18  [##########..........]\n"));
    }

    // The watch ends with a message instead of running on when the device cannot give
    // readings any more.
    void signalEndsWhenNoReadingCanCome_data() {
        QTest::addColumn<TSimulatedDeviceOptions>("options");
        QTest::addColumn<QString>("message");

        QTest::newRow("no reading comes")
            << TSimulatedDeviceOptions()
            << "no signal reading came for 3 s (--timeout 60 at --time-scale 0.05)";
        // At a rate far above the line's, so memory would show a buffer that grows.
        TSimulatedDeviceOptions flood;
        flood.FloodAfterSent = 0;
        flood.FloodByte = 'x';
        flood.BaudRate = 100000000;
        QTest::newRow("a flood of bytes without a reading")
            << flood << "the device sent an image's worth of bytes without a signal reading";
        flood.FloodByte = '\0';
        QTest::newRow("only NUL bytes")
            << flood << "the device sent an image's worth of bytes without a signal reading";
    }
    void signalEndsWhenNoReadingCanCome() {
        QFETCH(TSimulatedDeviceOptions, options);
        QFETCH(QString, message);
        StartDevice(options);
        const TCliRun run = Cli({"signal", "--port", port_});
        QCOMPARE(run.ErrLines(), QStringList{"dorvanex-cli signal: " + port_ + ": " + message});
        QCOMPARE(run.ExitCode, 1);
        // Whatever the link made of the bytes is not printed as if it were a reading.
        QVERIFY2(!run.Out.contains("EEPROM") && !run.Out.contains("CONNESS"), qPrintable(run.Out));
    }

    // The dialer goes once the watch has shown a reading, as when it is unplugged.
    void signalReportsAHangUp() {
        TSimulatedDeviceOptions options;
        options.SignalPeriod = std::chrono::milliseconds(1000);
        StartDevice(options);
        QProcess cli;
        cli.start(CliProgram(), {"signal", "--port", port_, "--time-scale", kTimeScaleText});
        QVERIFY(cli.waitForStarted());
        while (!cli.canReadLine() && cli.state() == QProcess::Running) {
            cli.waitForReadyRead(1000);
        }
        QCOMPARE(cli.readLine(), QByteArray("Livello GSM: 18  [##########..........]\n"));
        device_.reset();
        // A guard against a hang, not a speed requirement.
        QVERIFY(cli.waitForFinished(300000));
        QCOMPARE(QString::fromUtf8(cli.readAllStandardError()),
                 "dorvanex-cli signal: " + port_ +
                     ": ReadFile function failed (Error: 5) - the line hung up (the device was "
                     "unplugged, switched off or its cable pulled)\n");
        QCOMPARE(cli.exitCode(), 1);
    }

    void portsTellsWhyAPortCannotBeOpened() {
        StartDevice({});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DORVANEX_COM1", port_);
        environment.insert("DORVANEX_COM2", "/dev/dorvanex-none");
        const TCliRun run = RunCli({"ports"}, environment);
        QCOMPARE(run.ExitCode, 0);
        const QStringList lines = run.Out.split('\n');
        QCOMPARE(lines.value(0), "COM1  " + port_ + " (DORVANEX_COM1)  can be opened");
        QCOMPARE(lines.value(1), QString("COM2  /dev/dorvanex-none (DORVANEX_COM2)  cannot be "
                                         "opened: no such device"));
    }

    // What the window's serial port leaves (a lock file naming it, and the line opened for
    // itself alone), and a program that only opens the line for itself alone.
    void portsNamesTheProgramHoldingAPort_data() {
        QTest::addColumn<bool>("throughSerialPort");
        QTest::newRow("the window's serial port") << true;
        QTest::newRow("opened for itself alone, no lock file") << false;
    }
    void portsNamesTheProgramHoldingAPort() {
        QFETCH(bool, throughSerialPort);
        StartDevice({});
        TComPort window;
        int descriptor = -1;
        if (throughSerialPort) {
            window.SetPortName(port_);
            window.Open();
        } else {
            descriptor = ::open(qPrintable(port_), O_RDWR | O_NOCTTY | O_NONBLOCK);
            QVERIFY(descriptor >= 0);
            QCOMPARE(::ioctl(descriptor, TIOCEXCL), 0);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DORVANEX_COM1", port_);
        const TCliRun run = RunCli({"ports"}, environment);
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        QCOMPARE(run.ExitCode, 0);
        const QString line = run.Out.split('\n').value(0);
        const QString held = "COM1  " + port_ + " (DORVANEX_COM1)  cannot be opened: held by ";
        if (throughSerialPort) {
            const QString byUs = QStringLiteral("another program: process %1 (lock file ")
                                     .arg(QCoreApplication::applicationPid());
            QVERIFY2(line.startsWith(held + byUs), qPrintable(line));
        } else {
            QCOMPARE(line, held + "another program, which opened it for itself alone");
        }
    }

    // A relative name gets the same port as its absolute path.
    void readThroughARelativePortName() {
        StartDevice({});
        const QString link = dir_->filePath("dialer");
        QVERIFY(QFile::link(port_, link));
        const QString relative = QDir::current().relativeFilePath(link);
        const QString out = dir_->filePath("read.dat");
        const TCliRun run = Cli({"read", "--port", relative, "-o", out});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        TConfiguration read;
        QVERIFY(TConfigFile(read).LoadConfig(out));
        QCOMPARE(TEepromImage::Encode(read), DeviceImages::Configured());
    }

    // A lock file is made empty and gets its process a moment later: whoever reads it in
    // between says that the port is held and that the holder cannot be named.
    void aLockFileThatNamesNoProcessYet_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("said");  // %1: the port, %2: the lock file
        QTest::newRow("read") << QStringList{"read", "--port", "%1", "-o", "%3"}
                              << "dorvanex-cli read: %1: Unable to open com port (Error: 5) - "
                                 "held by another program, which cannot be named: its lock "
                                 "file %2 names no process yet\n";
        QTest::newRow("ports") << QStringList{"ports"}
                               << "COM1  %1 (DORVANEX_COM1)  cannot be opened: held by another "
                                  "program, which cannot be named: its lock file %2 names no "
                                  "process yet\n";
    }
    void aLockFileThatNamesNoProcessYet() {
        QFETCH(QStringList, command);
        QFETCH(QString, said);
        StartDevice({});
        const QString lockFile = LockFileOf(port_);
        QVERIFY(!lockFile.isEmpty());
        QVERIFY(WriteBytes(lockFile, ""));
        const auto removeLock = qScopeGuard([&lockFile] { QFile::remove(lockFile); });
        const QString out = dir_->filePath("read.dat");
        command.replaceInStrings("%1", port_).replaceInStrings("%3", out);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DORVANEX_COM1", port_);
        const TCliRun run = RunCli(command, environment);
        const QString expected = said.arg(port_, lockFile);
        const QString shown =
            command.first() == "ports" ? run.Out.section('\n', 0, 0) + '\n' : run.Err;
        QCOMPARE(shown, expected);
        QCOMPARE(run.ExitCode, command.first() == "ports" ? 0 : 1);
        QCOMPARE(device_->ConnectCount(), 0);
    }

    // Several reads started at once on one port: one gets it, and every other names the
    // program that holds it (or says that it cannot be named), never only that it failed.
    void everyLoserOfARaceNamesTheHolder() {
        StartDevice({});
        constexpr int kRacers = 6;
        std::vector<std::unique_ptr<QProcess>> racers;
        for (int i = 0; i < kRacers; ++i) {
            racers.push_back(std::make_unique<QProcess>());
            racers.back()->start(CliProgram(), {"read", "--port", port_, "-o",
                                                dir_->filePath(QStringLiteral("%1.dat").arg(i)),
                                                "--time-scale", kTimeScaleText});
        }
        QStringList pids;
        for (const auto& racer : racers) {
            QVERIFY(racer->waitForStarted());
            pids << QString::number(racer->processId());
        }
        const QRegularExpression lost(
            "^dorvanex-cli read: " + QRegularExpression::escape(port_) +
            ": Unable to open com port \\(Error: 5\\) - (held by another program: process "
            "(\\d+) \\(lock file [^)]+\\)|held by another program, which cannot be named: its "
            "lock file .+ names no process yet|the port is free now: the program that held it "
            "has let it go \\(run the command again\\))\n$");
        int won = 0;
        for (const auto& racer : racers) {
            // A guard against a hang, not a speed requirement.
            QVERIFY(racer->waitForFinished(300000));
            const QString err = QString::fromUtf8(racer->readAllStandardError());
            if (racer->exitCode() == 0) {
                QCOMPARE(err, QString());
                ++won;
                continue;
            }
            const QRegularExpressionMatch match = lost.match(err);
            QVERIFY2(match.hasMatch(), qPrintable(err));
            if (match.hasCaptured(2)) {
                QVERIFY2(pids.contains(match.captured(2)), qPrintable(err));
            }
        }
        QVERIFY(won >= 1);
    }

private:
    // Where the serial port puts the lock file of `port`: seen while a port of this process
    // holds it.
    static QString LockFileOf(const QString& port) {
        TComPort holder;
        holder.SetPortName(port);
        holder.Open();
        const QString name = "LCK.." + port.mid(5).replace('/', '_');
        for (const char* folder : {"/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks",
                                   "/var/spool/uucp", "/tmp", "/var/tmp", "/var/lock/lockdev"}) {
            const QString path = QDir(folder).filePath(name);
            if (QFile::exists(path)) {
                return QFileInfo(path).absoluteFilePath();
            }
        }
        return {};
    }

    void StartDevice(TSimulatedDeviceOptions options) {
        options.TimeScale = kTimeScale;
        options.KeepReceived = true;
        device_ = std::make_unique<TSimulatedDevice>(options);
        device_->Start();
        port_ = device_->PortPath();
    }

    // The output without the lines that log a transfer's tenths.
    static QString WithoutProgress(const QString& out) {
        QStringList lines = out.split('\n');
        lines.removeIf([](const QString& line) { return ProgressLine().match(line).hasMatch(); });
        return lines.join('\n');
    }

    // The tenth of each progress line, in order, a list for each transfer: a transfer ends
    // with its whole.
    static QList<QList<int>> ProgressByTransfer(const QString& out) {
        QList<QList<int>> transfers;
        bool ended = true;
        for (const QString& line : out.split('\n')) {
            const QRegularExpressionMatch match = ProgressLine().match(line);
            if (!match.hasMatch()) {
                continue;
            }
            if (ended) {
                transfers.append(QList<int>());
            }
            const int tenth = match.captured(2).toInt() / 10;
            transfers.last() << tenth;
            ended = tenth == 10;
        }
        return transfers;
    }

    // A line for each tenth the transfer reached, up to the whole. A receive event that comes
    // late (on a busy machine) covers more than a tenth and logs only the one it reached.
    static bool RisesToTheWhole(const QList<int>& tenths) {
        return !tenths.isEmpty() && tenths.first() >= 1 && tenths.last() == 10 &&
               std::adjacent_find(tenths.begin(), tenths.end(), std::greater_equal<int>()) ==
                   tenths.end();
    }

    static QRegularExpression ProgressLine() {
        return QRegularExpression(R"(^ *(\d+)/32768 bytes +(\d+)%$)");
    }

    TCliRun Cli(QStringList arguments) {
        return RunCli(arguments << "--time-scale" << kTimeScaleText);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TSimulatedDevice> device_;
    QString port_;
};

QTEST_GUILESS_MAIN(TCliDeviceTest)
#include "tst_cli_device.moc"
