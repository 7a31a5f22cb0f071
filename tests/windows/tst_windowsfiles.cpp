// Saving and opening files on Windows, through the system's own calls: names in any letters,
// the names Windows keeps for its devices, read-only files and files other programs hold,
// the temporary files of saves that died, and backups that never replace anything.

#include <windows.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "file/AtomicFile.h"
#include "file/InputFile.h"
#include "model/Error.h"
#include "tests/support/TestFiles.h"

namespace {

const QString kTemporaryPrefix = QStringLiteral(".dorvanex-save-");

// The bytes InputFile reads and the size it was opened with, or the error it raised.
struct TOpened {
    QByteArray Bytes;
    qint64 Size = -1;
    QString Error;
};

TOpened Open(const QString& path) {
    TOpened opened;
    try {
        QFile file;
        opened.Size = InputFile::OpenRegular(file, path);
        opened.Bytes = InputFile::ReadStart(file, 1 << 20).Bytes;
    } catch (const TError& error) {
        opened.Error = error.Message();
    }
    return opened;
}

QString SystemMessage(DWORD error) {
    return qt_error_string(int(error));
}

std::wstring Wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// A file held open by another program that lets others read and write it but not replace it,
// as a spreadsheet holds the file it shows.
class THeldFile {
public:
    explicit THeldFile(const QString& path)
        : handle_(::CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr)) {}
    ~THeldFile() {
        if (IsOpen()) {
            ::CloseHandle(handle_);
        }
    }
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

}  // namespace

class TWindowsFilesTest : public QObject {
    Q_OBJECT
private slots:
    void savesAndOpensUnderAnyName_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");

        QTest::newRow("plain") << "dati"
                               << "impianto.dat";
        QTest::newRow("Italian letters")
            << QStringLiteral("Citt\u00E0") << QStringLiteral("perch\u00E8.dat");
        // Letters no Western code page holds: only wide names reach them.
        QTest::newRow("Greek and Polish letters")
            << QStringLiteral("\u0391\u03B8\u03AE\u03BD\u03B1")
            << QStringLiteral("\u0141\u00F3d\u017A.dat");
        QTest::newRow("Chinese letters")
            << QStringLiteral("\u6587\u4EF6") << QStringLiteral("\u62E8\u53F7\u5668.dat");
        QTest::newRow("a blank in both") << "i miei dati"
                                         << "casa mare.dat";
        // Past the system's old limit of 260 characters for a whole path.
        QTest::newRow("a path of over 300 characters")
            << QStringList(8, QStringLiteral("una-cartella-di-quaranta-caratteri-circa")).join(u'/')
            << "impianto.dat";
    }
    void savesAndOpensUnderAnyName() {
        QFETCH(QString, folder);
        QFETCH(QString, name);

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(folder));
        const QString path = dir.filePath(folder + u'/' + name);
        const QByteArray sample = Fixture("sample.dat");

        QCOMPARE(SaveError(path, "old"), QString());
        QCOMPARE(SaveError(path, sample), QString());
        QCOMPARE(ReadBytes(path), sample);
        const TOpened opened = Open(path);
        QCOMPARE(opened.Error, QString());
        QCOMPARE(opened.Size, sample.size());
        QCOMPARE(opened.Bytes, sample);
        // With the other separator, as a user may type it.
        QCOMPARE(Open(QDir::toNativeSeparators(path)).Bytes, sample);
        QCOMPARE(Entries(dir.filePath(folder)), QStringList{name});
    }

    // The names Windows keeps for devices, anywhere in a path, reach the device: a save or an
    // open there would hang on a port or write to the console, so both refuse without opening.
    void deviceNamesRefused_data() {
        QTest::addColumn<QString>("path");

        QTest::newRow("NUL") << "NUL";
        QTest::newRow("the first serial port") << "COM1";
        QTest::newRow("the console in a folder") << "%1/CON";
        QTest::newRow("a serial port in the device space") << "\\\\.\\COM1";
        QTest::newRow("a pipe") << "\\\\.\\pipe\\dorvanex-none";
    }
    void deviceNamesRefused() {
        QFETCH(QString, path);

        QTemporaryDir dir;
        const QString target = path.contains("%1") ? path.arg(dir.path()) : path;
        QCOMPARE(SaveError(target, "bytes"), QStringLiteral("file to save is not a regular file"));
        QCOMPARE(SaveCheckError(target), QStringLiteral("file to save is not a regular file"));
        QCOMPARE(Open(target).Error, QStringLiteral("file to open is not a regular file"));
        QCOMPARE(Entries(dir.path()), QStringList());
    }

    void foldersAndMissingFiles_data() {
        QTest::addColumn<QString>("path");  // %1 stands for a folder holding "folder.dat"
        QTest::addColumn<QString>("saveError");
        QTest::addColumn<QString>("openError");

        QTest::newRow("a folder") << "%1/folder.dat"
                                  << "Filename refers to a directory"
                                  << "file to open is a directory";
        QTest::newRow("a name ending with a separator") << "%1/folder.dat\\"
                                                        << "Filename refers to a directory"
                                                        << "file to open is a directory";
        QTest::newRow("inside a missing folder")
            << "%1/missing/config.dat" << SystemMessage(ERROR_PATH_NOT_FOUND)
            << SystemMessage(ERROR_PATH_NOT_FOUND);
        QTest::newRow("a missing file")
            << "%1/missing.dat" << QString() << SystemMessage(ERROR_FILE_NOT_FOUND);
    }
    void foldersAndMissingFiles() {
        QFETCH(QString, path);
        QFETCH(QString, saveError);
        QFETCH(QString, openError);

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.dat"));
        const QString target = path.arg(dir.path());
        QCOMPARE(Open(target).Error, openError);
        QCOMPARE(SaveCheckError(target), saveError);
        QCOMPARE(Entries(dir.path()), QStringList{"folder.dat"});
    }

    // What a replacement would be refused, the save refuses before any work, and the file
    // stays as it was.
    void filesThatMayNotBeReplaced_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("message");

        QTest::newRow("read-only") << true << SystemMessage(ERROR_ACCESS_DENIED);
        QTest::newRow("held open by another program")
            << false << SystemMessage(ERROR_SHARING_VIOLATION);
    }
    void filesThatMayNotBeReplaced() {
        QFETCH(bool, readOnly);
        QFETCH(QString, message);

        QTemporaryDir dir;
        const QString path = dir.filePath("config.dat");
        QVERIFY(WriteBytes(path, "old"));
        if (readOnly) {
            QVERIFY(::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
        }
        {
            std::optional<THeldFile> held;
            if (!readOnly) {
                held.emplace(path);
                QVERIFY(held->IsOpen());
            }
            QCOMPARE(SaveCheckError(path), message);
            QCOMPARE(SaveError(path, "new"), message);
        }
        QCOMPARE(ReadBytes(path), QByteArray("old"));
        QCOMPARE(Entries(dir.path()), QStringList{"config.dat"});
        ::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    // A file shown hidden stays hidden when it is replaced.
    void hiddenFileStaysHidden() {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.dat");
        QVERIFY(WriteBytes(path, "old"));
        QVERIFY(::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN));

        QCOMPARE(SaveError(path, "new"), QString());
        QCOMPARE(ReadBytes(path), QByteArray("new"));
        QVERIFY(::GetFileAttributesW(Wide(path).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    }

    // A save's temporary file that nothing holds open is a leftover of a save that died, and
    // the next save in that folder removes it; one still open is a save under way and stays.
    void leftoversOfDeadSaves() {
        QTemporaryDir dir;
        const QString left = dir.filePath(kTemporaryPrefix + "deadsave01");
        const QString underWay = dir.filePath(kTemporaryPrefix + "underway01");
        QVERIFY(WriteBytes(left, "half a file"));
        QVERIFY(WriteBytes(underWay, "a file in the making"));
        const HANDLE held = ::CreateFileW(Wide(underWay).c_str(), GENERIC_WRITE | DELETE,
                                          FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);

        QCOMPARE(SaveError(dir.filePath("config.dat"), "new"), QString());
        QStringList expected{kTemporaryPrefix + "underway01", "config.dat"};
        expected.sort();
        QStringList entries = Entries(dir.path());
        entries.sort();
        QCOMPARE(entries, expected);
        ::CloseHandle(held);
    }

    // A check makes nothing that stays.
    void checkLeavesNothing() {
        QTemporaryDir dir;
        QCOMPARE(SaveCheckError(dir.filePath("new.dat")), QString());
        QCOMPARE(Entries(dir.path()), QStringList());
    }

    // A backup takes the first free name and never replaces a file.
    void newFilesNeverReplace() {
        QTemporaryDir dir;
        const QStringList names{dir.filePath("b.dat"), dir.filePath("b-2.dat"),
                                dir.filePath("b-3.dat")};
        QVERIFY(WriteBytes(names[0], "first"));

        QString placed;
        try {
            placed = WriteNewFile(names, "second", names[0]);
        } catch (const TError& error) {
            QFAIL(qPrintable(error.Message()));
        }
        QCOMPARE(placed, names[1]);
        QCOMPARE(ReadBytes(names[0]), QByteArray("first"));
        QCOMPARE(ReadBytes(names[1]), QByteArray("second"));

        QVERIFY(WriteBytes(names[2], "third"));
        QCOMPARE(WriteNewFile(names, "fourth", QString()), QString());
        QCOMPARE(ReadBytes(names[2]), QByteArray("third"));
        QCOMPARE(Entries(dir.path()), QStringList({"b-2.dat", "b-3.dat", "b.dat"}));
    }
};

QTEST_GUILESS_MAIN(TWindowsFilesTest)
#include "tst_windowsfiles.moc"
