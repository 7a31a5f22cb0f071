// "&Salva" when the disk refuses the write part-way, where the folder takes no new files and
// through a link another user planted, and "&Apri" on files that cannot be read, through the
// window with its dialogs answered.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/OtherUsers.h"
#include "tests/support/ProcessLimits.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/FormFixture.h"
#include "tests/ui/Rendered.h"
#include "ui/DirectoryGrid.h"

namespace {

// Each value selects how openUnreadable() prepares the path before "&Apri" is triggered.
enum class TUnreadable { VanishedAfterDialog, Directory, Fifo, NoReadPermission };
enum class TRefusedSave { FolderTakingNoNewFiles, LinkPlantedInSharedFolder };

}  // namespace

// Lets the enums travel through QTest's QVariant-based columns. The macro specializes a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(TUnreadable)
Q_DECLARE_METATYPE(TRefusedSave)

class TFileFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void saveRefusedPartWayKeepsOldFile();
    void saveOnFullDiskKeepsOldFile();
    void saveRefusedKeepsOldFile_data();
    void saveRefusedKeepsOldFile();
    void openUnreadable_data();
    void openUnreadable();
};

void TFileFaultsTest::saveRefusedPartWayKeepsOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.dat"));
    const QByteArray old = Fixture("sample.dat");
    // Guards the setup: the fixture has to be larger than the limit of 4096 set below for the case
    // to be about a write stopped part-way.
    QVERIFY(old.size() > 4096);
    QVERIFY(WriteBytes(path, old));

    TFormFixture fixture;
    fixture.Form->NumberDirectory().StoreEntry(0, QStringLiteral("NUOVO"), QStringLiteral("1"));
    fixture.Prompts.SaveAnswer = path;
    {
        // The limit covers the save alone; it is gone before the checks and the cleanup of the
        // folder.
        const TFileSizeLimit limit(4096);
        fixture.Form->Salva1()->trigger();
    }

    QCOMPARE(fixture.Prompts.Errors, QStringList{QStringLiteral("File too large.")});
    QCOMPARE(ReadBytes(path), old);
    // Hidden entries are listed too, so a temporary file left behind by the failed save would show
    // up even under a dot name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("config.dat")});
}

void TFileFaultsTest::saveOnFullDiskKeepsOldFile() {
    TSmallFileSystem disk(128);
    if (!disk.IsMounted()) {
        QSKIP(qPrintable(disk.Reason()));
    }
    const QString path = disk.FilePath(QStringLiteral("config.dat"));
    const QByteArray old = Fixture("sample.dat");
    QVERIFY(WriteBytes(path, old));
    // The room is cut down only after the old file is in place, so that the shortage meets the
    // save and not the setup.
    QVERIFY(disk.LeaveFree(40960));

    TFormFixture fixture;
    fixture.Form->NumberDirectory().StoreEntry(0, QStringLiteral("NUOVO"), QStringLiteral("1"));
    fixture.Prompts.SaveAnswer = path;
    fixture.Form->Salva1()->trigger();

    QCOMPARE(fixture.Prompts.Errors, QStringList{QStringLiteral("No space left on device.")});
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(disk.Entries(), QStringList{QStringLiteral("config.dat")});
}

void TFileFaultsTest::saveRefusedKeepsOldFile_data() {
    QTest::addColumn<TRefusedSave>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder that takes no new files, the file writable")
        << TRefusedSave::FolderTakingNoNewFiles
        << "la cartella non consente di creare file, e riscrivere il file sul posto lo "
           "perderebbe se la scrittura si interrompesse: salvare in un'altra cartella.";
    QTest::newRow("a link another user left in a shared folder")
        << TRefusedSave::LinkPlantedInSharedFolder
        << "il collegamento simbolico appartiene a un altro utente in una cartella condivisa: "
           "non viene seguito.";
}

// "&Salva" where writing over the old file would be the only way, and through a link that
// points the save at a file of ours: the error box says why and the file stays as it was.
void TFileFaultsTest::saveRefusedKeepsOldFile() {
    QFETCH(TRefusedSave, kind);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = folder + QStringLiteral("/config.dat");
    const QByteArray old = Fixture("sample.dat");
    QVERIFY(WriteBytes(path, old));

    TFormFixture fixture;
    fixture.Form->NumberDirectory().StoreEntry(0, QStringLiteral("NUOVO"), QStringLiteral("1"));
    fixture.Prompts.SaveAnswer = path;
    // Stays empty in the folder case, and so also tells the end of the test whether there is a
    // link to check.
    QString shared;
    if (kind == TRefusedSave::LinkPlantedInSharedFolder) {
        if (::geteuid() != 0) {
            QSKIP("Planting another user's link needs root (lchown)");
        }
        shared = dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
        // World-writable with the sticky bit, like /tmp. QFileDevice's permissions have no sticky
        // bit, and chmod(), unlike the mode given to mkdir, is not reduced by the umask.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        fixture.Prompts.SaveAnswer = shared + QStringLiteral("/config.dat");
        // The link in the shared folder leads to the old file in the other folder, so following it
        // would overwrite that file.
        QVERIFY(PlantLink(fixture.Prompts.SaveAnswer, path, kNobody));
        fixture.Form->Salva1()->trigger();
    } else {
        // Read and execute let the owner list the folder and reach its files but not create any;
        // config.dat itself keeps its own write permission.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Lives to the end of this branch, so the probe and the save run under the same
        // conditions.
        const TPermissionBitsApply permissionBits;
        // A privileged process can ignore permission bits, so the test finds out by trying to
        // create a file. If that works, the probe is removed and the folder made writable again
        // before the skip, which returns from the function.
        if (QFile probe(folder + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(
                folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("This process writes files whatever their permission bits say");
        }
        fixture.Form->Salva1()->trigger();
    }
    // Comes before the checks because a failed QCOMPARE returns at once, and QTemporaryDir cannot
    // empty a folder it may not write to.
    QVERIFY(QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    QCOMPARE(fixture.Prompts.Errors, QStringList{message});
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("config.dat")});
    if (!shared.isEmpty()) {
        // The link itself must survive: a save that replaced it by a regular file would leave the
        // old file intact and pass the checks above.
        QVERIFY(QFileInfo(fixture.Prompts.SaveAnswer).isSymLink());
    }
}

void TFileFaultsTest::openUnreadable_data() {
    QTest::addColumn<TUnreadable>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("file vanished after the dialog")
        << TUnreadable::VanishedAfterDialog << "No such file or directory.";
    QTest::newRow("a directory") << TUnreadable::Directory << "file to open is a directory.";
    // Opening a FIFO for reading normally blocks until a writer appears, so the file type has to
    // be checked without such an open, or the test would hang.
    QTest::newRow("a FIFO no one writes to")
        << TUnreadable::Fifo << "file to open is not a regular file.";
    QTest::newRow("no read permission") << TUnreadable::NoReadPermission << "Permission denied.";
}

// A failed open is not free of effects: the directory, its grid and the two editors end up empty,
// while the identification code and the status label keep their values. Each is given a value
// first, so that clearing and keeping can be told apart.
void TFileFaultsTest::openUnreadable() {
    QFETCH(TUnreadable, kind);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.dat"));
    if (kind == TUnreadable::Directory) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("config.dat")));
    } else if (kind == TUnreadable::Fifo) {
        // Mode 0600 lets the owner read it, so the refusal can only come from the file type.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QVERIFY(WriteBytes(path, Fixture("sample.dat")));
    }

    TFormFixture fixture;
    TForm1& form = *fixture.Form;
    form.DeviceSettings().SetIdCode(4);
    form.NumberDirectory().StoreEntry(4, QStringLiteral("ANNA"), QStringLiteral("555"));
    form.ENome()->setText(QStringLiteral("nome"));
    form.ENumero()->setText(QStringLiteral("123"));
    form.Label13()->setText(QStringLiteral("prima"));
    fixture.Prompts.OpenAnswer = path;
    if (kind == TUnreadable::VanishedAfterDialog) {
        // Removes the file during the dialog, so it still exists when the command starts and is
        // gone when the chosen path is opened.
        fixture.Prompts.OnDialog = [&path] { QFile::remove(path); };
    }

    if (kind == TUnreadable::NoReadPermission) {
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        // Must still be alive when the open is triggered, which is why this branch has its own
        // trigger() call. The file's permissions need no restoring, as deleting a file depends on
        // its folder.
        const TPermissionBitsApply permissionBits;
        if (QFile probe(path); probe.open(QIODevice::ReadOnly)) {
            QSKIP("This process reads files whatever their permission bits say");
        }
        form.Apri1()->trigger();
    } else {
        form.Apri1()->trigger();
    }

    QCOMPARE(fixture.Prompts.Errors, QStringList{message});
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        QCOMPARE(form.NumberDirectory().Entry(slot), TDirectoryEntry());
    }
    // Slot 4 is shown in grid row 5, with the name in column 1 and the number in column 2.
    QCOMPARE(form.StringGrid1()->Cells(1, 5), QString());
    QCOMPARE(form.StringGrid1()->Cells(2, 5), QString());
    QCOMPARE(form.ENome()->text(), QString());
    QCOMPARE(form.ENumero()->text(), QString());
    // A file that could not be read must not become the current one.
    QVERIFY(form.ConfigFile().CurrentFileName().isEmpty());
    QCOMPARE(form.DeviceSettings().IdCode(), 4);
    QCOMPARE(Rendered::Text(*form.Label13()), QStringLiteral("prima"));
}

// The form is made of widgets, which need the QApplication that this macro creates.
QTEST_MAIN(TFileFaultsTest)
#include "tst_filefaults.moc"
