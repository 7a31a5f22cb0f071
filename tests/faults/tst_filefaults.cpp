// "&Salva" when the disk refuses the write part-way, and "&Apri" on files that cannot be
// read, through the window with its dialogs answered.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/ProcessLimits.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/FormFixture.h"
#include "tests/ui/Rendered.h"
#include "ui/DirectoryGrid.h"

namespace {

enum class TUnreadable { VanishedAfterDialog, Directory, Fifo, NoReadPermission };

}  // namespace

Q_DECLARE_METATYPE(TUnreadable)

class TFileFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void saveRefusedPartWayKeepsOldFile();
    void saveOnFullDiskKeepsOldFile();
    void openUnreadable_data();
    void openUnreadable();
};

void TFileFaultsTest::saveRefusedPartWayKeepsOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.dat"));
    const QByteArray old = Fixture("sample.dat");
    QVERIFY(old.size() > 4096);
    QVERIFY(WriteBytes(path, old));

    TFormFixture fixture;
    fixture.Form->NumberDirectory().StoreEntry(0, QStringLiteral("NUOVO"), QStringLiteral("1"));
    fixture.Prompts.SaveAnswer = path;
    {
        const TFileSizeLimit limit(4096);
        fixture.Form->Salva1()->trigger();
    }

    QCOMPARE(fixture.Prompts.Errors, QStringList{QStringLiteral("File too large.")});
    QCOMPARE(ReadBytes(path), old);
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
    QVERIFY(disk.LeaveFree(40960));

    TFormFixture fixture;
    fixture.Form->NumberDirectory().StoreEntry(0, QStringLiteral("NUOVO"), QStringLiteral("1"));
    fixture.Prompts.SaveAnswer = path;
    fixture.Form->Salva1()->trigger();

    QCOMPARE(fixture.Prompts.Errors, QStringList{QStringLiteral("No space left on device.")});
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(disk.Entries(), QStringList{QStringLiteral("config.dat")});
}

void TFileFaultsTest::openUnreadable_data() {
    QTest::addColumn<TUnreadable>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("file vanished after the dialog")
        << TUnreadable::VanishedAfterDialog << "No such file or directory.";
    QTest::newRow("a directory") << TUnreadable::Directory << "file to open is a directory.";
    QTest::newRow("a FIFO no one writes to")
        << TUnreadable::Fifo << "file to open is not a regular file.";
    QTest::newRow("no read permission") << TUnreadable::NoReadPermission << "Permission denied.";
}

void TFileFaultsTest::openUnreadable() {
    QFETCH(TUnreadable, kind);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.dat"));
    if (kind == TUnreadable::Directory) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("config.dat")));
    } else if (kind == TUnreadable::Fifo) {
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
        fixture.Prompts.OnDialog = [&path] { QFile::remove(path); };
    }

    if (kind == TUnreadable::NoReadPermission) {
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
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
    QCOMPARE(form.StringGrid1()->Cells(1, 5), QString());
    QCOMPARE(form.StringGrid1()->Cells(2, 5), QString());
    QCOMPARE(form.ENome()->text(), QString());
    QCOMPARE(form.ENumero()->text(), QString());
    QVERIFY(form.ConfigFile().CurrentFileName().isEmpty());
    QCOMPARE(form.DeviceSettings().IdCode(), 4);
    QCOMPARE(Rendered::Text(*form.Label13()), QStringLiteral("prima"));
}

QTEST_MAIN(TFileFaultsTest)
#include "tst_filefaults.moc"
