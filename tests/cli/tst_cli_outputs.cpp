// Where dorvanex-cli writes: outputs that are no files are refused before any work, the
// standard output takes the bytes as they are, a full disk keeps the old file, and backups
// taken at once each get a name of their own.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <thread>

#include "cli/Files.h"
#include "file/ConfigFile.h"
#include "file/ConfigWriter.h"
#include "link/EepromImage.h"
#include "model/Configuration.h"
#include "model/Error.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/SmallFileSystem.h"

namespace {

// Shared by the diff row, which compares it with the full list, and by the two backup tests, which
// load it.
const QString kSample = TestDataPath(QStringLiteral("sample.dat"));

// Every slot holds a name and a number: the longest list and files export and import make.
QByteArray FullConfigurationFile() {
    // Slot 0 gets "NAME 0" and 0039333000000, slot 999 gets "NAME 999" and 0039333000999: padding
    // to six digits keeps each number at 13 characters, while no two slots hold the same entry.
    TConfiguration full;
    full.ApplyResetDefaults();
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        full.Directory.StoreEntry(slot, QStringLiteral("NAME %1").arg(slot),
                                  QStringLiteral("0039333%1").arg(slot, 6, 10, QLatin1Char('0')));
    }
    return ConfigFileBytes(full);
}

// The command line of `command` reading what it needs from `inputs` and writing `output`.
QStringList Writing(const QString& command, const QString& inputs, const QString& output) {
    // Each command reads the form it converts from: decode the image, import the CSV, the others
    // the .dat file. All three must already lie in `inputs`, where init() puts them. For read the
    // path is worked out but not used.
    const QString input = inputs + (command == QLatin1String("decode")   ? "/full.img"
                                    : command == QLatin1String("import") ? "/full.csv"
                                                                         : "/full.dat");
    // The port names no device on purpose. An expected message about the output therefore also
    // shows that the output was looked at before the port: in the other order the error would be
    // about the port.
    if (command == QLatin1String("read")) {
        return {command, "--port", "/dev/dorvanex-none", "-o", output};
    }
    if (command == QLatin1String("import")) {
        // A base gives the settings, so no warning about the defaults comes with the output.
        return {command, input, "--base", inputs + "/full.dat", "-o", output};
    }
    return {command, input, "-o", output};
}

}  // namespace

// Qt Test runs init() before each row of each test, so no row sees what another left. Results go
// to dir_ and sources to inputs_; kept apart, a listing of dir_ shows just what the command under
// test did there.
class TCliOutputsTest : public QObject {
    Q_OBJECT

private slots:
    // Assigning a new QTemporaryDir destroys the one before it, which removes its folder from the
    // disk. Paths taken from an earlier row are dead after this.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        inputs_ = std::make_unique<QTemporaryDir>();
        QVERIFY(inputs_->isValid());
        // The .dat file comes first because the image and the CSV are made from it by the program
        // itself. If encode or export fails here, the check fails in init() and Qt Test does not
        // run the test function for that row.
        QVERIFY(WriteBytes(inputs_->filePath("full.dat"), FullConfigurationFile()));
        QCOMPARE(
            RunCli({"encode", inputs_->filePath("full.dat"), "-o", inputs_->filePath("full.img")})
                .ExitCode,
            0);
        // Without -o the CSV comes on standard output. The raw bytes are stored, not the decoded
        // text, so line ends and encoding reach import unchanged.
        const TCliRun csv = RunCli({"export", inputs_->filePath("full.dat")});
        QCOMPARE(csv.ExitCode, 0);
        QVERIFY(WriteBytes(inputs_->filePath("full.csv"), csv.OutBytes));
    }

    // Refused before anything is read (a read would first take a minute of the device) and left
    // as it was: never renamed over, never opened (a FIFO would hold the program).
    void outputsThatAreNoFiles_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // Kind, name in dir_ and expected message. The directory and the loop have messages of
        // their own; the other three share one. Six commands with five targets give 30 rows, such
        // as "export into a FIFO".
        const QList<std::tuple<const char*, QString, QString>> targets{
            {"a FIFO", "fifo", "file to save is not a regular file"},
            {"a symbolic link to a FIFO", "to-fifo", "file to save is not a regular file"},
            {"a directory", "folder", "Filename refers to a directory"},
            {"a device node", "null", "file to save is not a regular file"},
            {"a symbolic link loop", "loop", "Too many levels of symbolic links"},
        };
        for (const char* command : {"export", "encode", "decode", "import", "report", "read"}) {
            for (const auto& [kind, target, message] : targets) {
                QTest::addRow("%s into %s", command, kind) << command << target << message;
            }
        }
    }
    void outputsThatAreNoFiles() {
        QFETCH(QString, command);
        QFETCH(QString, target);
        QFETCH(QString, message);
        // Apart from the device node, all targets are made for each row, whichever one is tested,
        // so the listing compared below also covers the neighbours of the target.
        const QString folder = dir_->path();
        QCOMPARE(::mkfifo(QFile::encodeName(folder + "/fifo").constData(), 0600), 0);
        QVERIFY(QFile::link(folder + "/fifo", folder + "/to-fifo"));
        QVERIFY(QDir(folder).mkdir("folder"));
        // The link points at its own path, so following it never reaches a file and the system
        // gives up with the error the row expects.
        QVERIFY(QFile::link(folder + "/loop", folder + "/loop"));
        // The node is made only in its own row: the left side of && is tested first, so the other
        // rows neither need root nor get skipped. Device 1, 3 is the null device on Linux.
        if (target == "null" && ::mknod(QFile::encodeName(folder + "/null").constData(),
                                        S_IFCHR | 0666, makedev(1, 3)) != 0) {
            QSKIP("making a device node needs root");
        }
        // Taken once the targets exist and before the program runs. An equal listing afterwards
        // means that no temporary file stayed behind and no entry vanished or changed its name.
        const QStringList before = Entries();
        const QString path = folder + '/' + target;

        const TCliRun run = RunCli(Writing(command, inputs_->path(), path));
        QCOMPARE(run.ErrLines(),
                 QStringList{"dorvanex-cli " + command + ": " + path + ": " + message});
        QCOMPARE(run.ExitCode, 1);
        QCOMPARE(Entries(), before);
        // lstat looks at the entry itself. stat would follow "to-fifo" to the FIFO and fail on
        // "loop", so neither could be seen to be still a link.
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
        // The listing compares names only, and a regular file renamed over the target would keep
        // its name. The file type tells the two apart.
        const bool sameKind = target == "fifo"                          ? S_ISFIFO(status.st_mode)
                              : target == "to-fifo" || target == "loop" ? S_ISLNK(status.st_mode)
                              : target == "folder"                      ? S_ISDIR(status.st_mode)
                                                                        : S_ISCHR(status.st_mode);
        QVERIFY(sameKind);
    }

    // What the command would save into a file, byte for byte, into a pipe.
    void standardOutputTakesTheFileBytes_data() {
        QTest::addColumn<QString>("command");
        for (const char* command : {"export", "encode", "decode", "import"}) {
            QTest::newRow(command) << command;
        }
    }
    void standardOutputTakesTheFileBytes() {
        QFETCH(QString, command);
        // The same command runs twice, first into a regular file that serves as the reference,
        // then into /dev/stdout. That is no regular file either, yet it has to be accepted here.
        const QString file = dir_->filePath("out");
        QCOMPARE(RunCli(Writing(command, inputs_->path(), file)).ExitCode, 0);
        const TCliRun run = RunCli(Writing(command, inputs_->path(), "/dev/stdout"));
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(run.OutBytes, ReadBytes(file));
        // Two empty outputs would be equal too, so the comparison above proves something only
        // together with this check.
        QVERIFY(!ReadBytes(file).isEmpty());
    }

    void fullDiskKeepsTheOldFile_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<qint64>("free");
        // With 0 bytes free not even the start of the new file fits; with 16384 the writing can
        // begin and breaks off midway. The second case needs output larger than that, hence the
        // full list as input.
        for (const char* command : {"export", "encode", "decode", "import"}) {
            QTest::addRow("%s, no room at all", command) << command << qint64(0);
            QTest::addRow("%s, room for part of the file", command) << command << qint64(16384);
        }
    }
    void fullDiskKeepsTheOldFile() {
        QFETCH(QString, command);
        QFETCH(qint64, free);
        TSmallFileSystem disk(128);
        // Where the small file system cannot be mounted the row is skipped with the reason, not
        // failed.
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        const QString path = disk.FilePath("old");
        // 5 bytes 900 times, 4500 bytes in all. They have to be written before LeaveFree(), since
        // with 0 bytes left there would be no room for them.
        const QByteArray old = QByteArray("OLD\r\n").repeated(900);
        QVERIFY(WriteBytes(path, old));
        QVERIFY(disk.LeaveFree(free));

        const TCliRun run = RunCli(Writing(command, inputs_->path(), path));
        // The message names the path given with -o, not that of any temporary file, and it is the
        // only line.
        QCOMPARE(run.ErrLines(), QStringList{"dorvanex-cli " + command + ": " + path +
                                             ": No space left on device"});
        QCOMPARE(run.ExitCode, 1);
        QCOMPARE(ReadBytes(path), old);
        // Besides the old content, the folder must be as before: a partly written new file left
        // beside "old" would show up here.
        QCOMPARE(disk.Entries(), QStringList{"old"});
    }

    // Output lost behind a redirection to a full disk is a failure, not a success.
    void aFullStandardOutputFails_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("exitCode");
        // "%1" stands for the inputs folder, which cannot be named yet: Qt Test builds the rows
        // before it calls init(), and each row then gets a new folder. The test fills it in.
        const QString full = QStringLiteral("%1/full.dat");
        QTest::newRow("show") << QStringList{"show", full}
                              << "dorvanex-cli show: standard output: No space left on device" << 1;
        QTest::newRow("check") << QStringList{"check", full}
                               << "dorvanex-cli check: standard output: No space left on device"
                               << 1;
        // diff ends with 2 on this failure where the other commands end with 1, so the exit code
        // is a column of its own.
        QTest::newRow("diff") << QStringList{"diff", kSample, full}
                              << "dorvanex-cli diff: standard output: No space left on device" << 2;
        QTest::newRow("export") << QStringList{"export", full}
                                << "dorvanex-cli export: standard output: No space left on device"
                                << 1;
        // Named as a file, the output is reported under that name, not as "standard output".
        QTest::newRow("export -o /dev/stdout")
            << QStringList{"export", full, "-o", "/dev/stdout"}
            << "dorvanex-cli export: /dev/stdout: No space left on device" << 1;
    }
    void aFullStandardOutputFails() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(int, exitCode);
        arguments.replaceInStrings("%1", inputs_->path());
        // QProcess is used directly because standard output has to go to /dev/full, a device on
        // which each write fails for lack of space; RunCli() collects the output instead.
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(CliProgram(), arguments);
        // A guard against a hang, not a speed requirement.
        QVERIFY(process.waitForFinished(300000));
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), message + '\n');
        QCOMPARE(process.exitCode(), exitCode);
    }

    // Many writes of one file within the same second, at once: as many backups, none lost or
    // mixed, and a backup already there kept.
    void backupsAtOnceEachGetANameOfTheirOwn() {
        // plan.dat itself is never created: SaveBackup() takes its path and returns the name of
        // the backup written. The earlier file carries a name of the same pattern.
        const QString plan = dir_->filePath("plan.dat");
        const QString earlier = dir_->filePath("plan-backup-earlier.dat");
        QVERIFY(WriteBytes(earlier, "EARLIER"));
        TConfiguration sample;
        QVERIFY(TConfigFile(sample).LoadConfig(kSample));
        // sample.dat is as this program saves it.
        const QByteArray expected = ReadBytes(kSample);

        constexpr int kRuns = 16;
        // Each thread writes only the elements at its own index, and they are read after both
        // joins, so no lock is needed. `sample` is shared by both.
        QStringList names[2];
        QString failures[2];
        auto backups = [&](int thread) {
            // An exception that left a thread's function would end the whole test program, so the
            // message is kept and checked after the joins.
            try {
                for (int run = 0; run < kRuns; ++run) {
                    names[thread] << Files::SaveBackup(plan, sample);
                }
            } catch (const TError& error) {
                failures[thread] = error.Message();
            }
        };
        std::thread first(backups, 0);
        std::thread second(backups, 1);
        first.join();
        second.join();

        QCOMPARE(failures[0] + failures[1], QString());
        // 32 names must remain once duplicates are dropped; two calls that returned the same name
        // would leave 31.
        QStringList all = names[0] + names[1];
        all.removeDuplicates();
        QCOMPARE(all.size(), 2 * kRuns);
        for (const QString& name : all) {
            QVERIFY2(ReadBytes(name) == expected, qPrintable(name));
        }
        QCOMPARE(ReadBytes(earlier), QByteArray("EARLIER"));
        // 32 backups and the earlier file make 33 entries. One more would be a leftover, one fewer
        // a lost backup.
        QCOMPARE(Entries().size(), 2 * kRuns + 1);
    }

    void aBackupThatDoesNotFitLeavesNoFile() {
        TSmallFileSystem disk(128);
        if (!disk.IsMounted()) {
            QSKIP(qPrintable(disk.Reason()));
        }
        QVERIFY(disk.LeaveFree(16384));
        TConfiguration sample;
        QVERIFY(TConfigFile(sample).LoadConfig(kSample));
        // SaveBackup() has to throw. If it returns, QFAIL ends the test; if it throws, the message
        // must end with the system's reason and the disk must be empty again.
        try {
            Files::SaveBackup(disk.FilePath("plan.dat"), sample);
            QFAIL("the backup was saved on a full disk");
        } catch (const TError& error) {
            QVERIFY2(error.Message().endsWith(": No space left on device"),
                     qPrintable(error.Message()));
        }
        QCOMPARE(disk.Entries(), QStringList());
    }

private:
    QStringList Entries() const { return FolderEntries(dir_->path()); }

    // Held by pointer so that init() can replace the folders for each row.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QTemporaryDir> inputs_;
};

QTEST_GUILESS_MAIN(TCliOutputsTest)
#include "tst_cli_outputs.moc"
