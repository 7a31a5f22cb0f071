// Saves that fail part-way, on a full disk, where the folder takes no new files, or onto a FIFO:
// the old file stays whole. Linux only: the Windows saves have their own suite (tests/windows).

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "file/AtomicFile.h"
#include "tests/file/ConfigFileTest.h"
#include "tests/file/ConfigFileTestSupport.h"
#include "tests/support/ProcessLimits.h"
#include "tests/support/SmallFileSystem.h"

// The save runs in a forked child, because a file size limit holds for the whole process and would
// also hit the test program's own output. The child sends the error text through a pipe, and the
// parent then checks the folder.
void TConfigFileTest::saveFailurePartWayKeepsOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    const QByteArray old = Fixture("sample.dat");
    QVERIFY(WriteBytes(path, old));

    int pipeFds[2];
    QVERIFY(pipe(pipeFds) == 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // A file size limit stops the write part-way, as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft and the hard limit are both 4096 bytes, far less than a saved file. With
        // SIGXFSZ ignored, the write that crosses the limit fails with an error instead of ending
        // the child.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        TConfiguration model;
        const QByteArray message = SaveFailure(model, path).toUtf8();
        const bool written =
            write(pipeFds[1], message.constData(), message.size()) == message.size();
        // Leaves without running destructors or exit handlers. A return would destroy the child's
        // copy of the QTemporaryDir and delete the folder the parent is about to check. The exit
        // code only tells whether the message was sent.
        _exit(written ? 0 : 1);
    }
    // With its own write end open, the parent would wait in read for ever if the child ended
    // without writing.
    close(pipeFds[1]);
    QByteArray message(256, '\0');
    const ssize_t length = read(pipeFds[0], message.data(), message.size());
    close(pipeFds[0]);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    // A failed read gives -1, which counts as an empty message here. "File too large" has 14
    // bytes, so the other 242 zeros of the buffer are dropped.
    QCOMPARE(QString::fromUtf8(message.left(std::max<ssize_t>(length, 0))),
             QStringLiteral("File too large"));
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"config.dat"});
}

void TConfigFileTest::saveOnFullDiskKeepsOldFile_data() {
    // Bytes left once the old file is in place. The 1000 records alone take 42000 bytes with their
    // line ends, so even 40960 is too little.
    QTest::addColumn<qint64>("free");

    // The short write leaves a remainder small enough for Qt to buffer it.
    QTest::newRow("room for all but the last kilobyte") << qint64(40960);
    QTest::newRow("room for part of the file") << qint64(16384);
    QTest::newRow("no room at all") << qint64(0);
}

void TConfigFileTest::saveOnFullDiskKeepsOldFile() {
    QFETCH(qint64, free);

    TSmallFileSystem disk(128);
    if (!disk.IsMounted()) {
        QSKIP(qPrintable(disk.Reason()));
    }
    const QString path = disk.FilePath("config.dat");
    const QByteArray old = Fixture("sample.dat");
    QVERIFY(WriteBytes(path, old));
    // Comes after the old file is written, so that the free space is what the new file can use.
    QVERIFY(disk.LeaveFree(free));

    TConfiguration model;
    model.Directory.StoreEntry(0, "NUOVO", "1");
    QCOMPARE(SaveFailure(model, path), "No space left on device");
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(disk.Entries(), QStringList{"config.dat"});
}

void TConfigFileTest::saveWhereFolderTakesNoNewFiles_data() {
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("message");

    // Writing a writable file in place would lose it to a full disk or a kill part-way.
    QTest::newRow("a writable file is refused, not written in place")
        << true << NoNewFilesMessage();
    QTest::newRow("a read-only file is refused") << false << "Permission denied";
}

void TConfigFileTest::saveWhereFolderTakesNoNewFiles() {
    QFETCH(bool, writable);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    const QByteArray old = QByteArray("A\r\n") + QByteArray(100, '#');
    QVERIFY(WriteBytes(path, old));
    QVERIFY(QFile::setPermissions(path, writable ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 : QFileDevice::ReadOwner));
    const QFileDevice::Permissions openFolder = QFile::permissions(dir.path());
    // The folder can still be listed and entered but takes no new entries. The file keeps its own
    // permission bits, which is what the two rows vary.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    TConfiguration model;
    SetSampleModel(model);
    QString error;
    {
        const TPermissionBitsApply permissionBits;
        // Some processes, such as those run by root, can write here all the same, and then the
        // case cannot be set up. The probe finds out by creating a file; it is removed and the
        // folder opened again before the skip.
        if (QFile probe(dir.filePath("probe")); probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(dir.path(), openFolder);
            QSKIP("This process writes files whatever their permission bits say");
        }
        error = SaveFailure(model, path);
    }
    // Restored before the comparisons, since a failing one leaves the method at once and
    // QTemporaryDir could then not delete what the folder holds.
    QVERIFY(QFile::setPermissions(dir.path(), openFolder));

    QCOMPARE(error, message);
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"config.dat"});
}

void TConfigFileTest::saveRefusesWhatIsNotAFile_data() {
    QTest::addColumn<QString>("name");

    QTest::newRow("a FIFO") << "fifo.dat";
    QTest::newRow("a symbolic link to a FIFO") << "link.dat";
}

void TConfigFileTest::saveRefusesWhatIsNotAFile() {
    QFETCH(QString, name);

    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.dat");
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(QFile::link(fifo, dir.filePath("link.dat")));

    TConfiguration model;
    QCOMPARE(SaveFailure(model, dir.filePath(name)), "file to save is not a regular file");
    const QFileInfo after(fifo);
    // Still there and still not a regular file: the save did not put a new file in the FIFO's
    // place.
    QVERIFY(after.exists() && !after.isFile());
    QVERIFY(QFileInfo(dir.filePath("link.dat")).isSymLink());
    // QDir lists a FIFO only when QDir::System is given. Both entries exist in both rows, so one
    // list serves for either name.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"fifo.dat", "link.dat"}));
}
