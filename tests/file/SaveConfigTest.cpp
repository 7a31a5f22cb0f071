/*
 * Checks the byte layout that TConfigFile writes and what it reads back. The tests fill a
 * TConfiguration, save it into a temporary folder and compare the raw bytes with expected lines
 * and records; several then load the file into a second TConfiguration, so that no state of the
 * first can hide a loss. The layout is 43 header lines of one character, followed by fixed-size
 * records, one per directory slot. The last test gives SaveConfig targets it cannot write and
 * checks that nothing at or beside them has changed. The _data functions supply the rows that
 * their tests fetch by column name.
 */
#ifndef _WIN32
#include <unistd.h>
#endif

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "model/Error.h"
#include "tests/file/ConfigFileTest.h"
#include "tests/file/ConfigFileTestSupport.h"

namespace {

// 43 header lines of one character plus CR LF make 129 bytes. A record is 16 name bytes, 24 cell
// bytes and CR LF, 42 in all, so slot 2 starts at 129 + 84 = 213.
constexpr int kHeaderBytes = 43 * 3;
constexpr int kRecordBytes = 42;

// A slot beyond the end of the file gives a short or empty array instead of an error, so a
// truncated file shows up as a failed comparison.
QByteArray RecordOf(const QByteArray& file, int slot) {
    return file.mid(kHeaderBytes + kRecordBytes * slot, kRecordBytes);
}

// One cell per character; '_' stands for an empty cell.
void SetCells(TNumberDirectory& directory, int slot, const QString& cells) {
    // Covers the whole row of cells, so nothing from an earlier value stays behind: cells past the
    // end of the string become empty, as '_' does, while a space is a real blank cell. "1_2" sets
    // cell 0 to '1', cell 1 to empty, cell 2 to '2' and the rest to empty.
    for (int d = 0; d < TNumberDirectory::DigitCellCount; ++d) {
        const QChar ch = d < cells.size() ? cells[d] : QChar(u'_');
        directory.SetDigit(slot, d, ch == u'_' ? TDigitCell() : TDigitCell(ch.unicode()));
    }
}

}  // namespace

void TConfigFileTest::savesFixture() {
    TConfiguration model;
    TConfigFile file(model);
    SetSampleModel(model);
    QTemporaryDir dir;
    const QString path = dir.filePath("saved.dat");

    file.SaveConfig(path);
    QCOMPARE(ReadBytes(path), Fixture("sample.dat"));
}

void TConfigFileTest::emptyDirectoryLayout_data() {
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QByteArray>("lines");  // the first character of lines 1..27

    // The two rows differ in character 16 alone, '1' after reset and '0' after start-up. That is
    // the line eachFieldOnItsLine_data assigns to flag 4.
    QTest::newRow("after reset: names and cells empty")
        << true << QByteArray("A13311113300000100005000000");
    QTest::newRow("after start-up: cells blank")
        << false << QByteArray("A13311113300000000005000000");
}

void TConfigFileTest::emptyDirectoryLayout() {
    QFETCH(bool, reset);
    QFETCH(QByteArray, lines);

    TConfiguration model;
    TConfigFile file(model);
    if (reset) {
        model.ApplyResetDefaults();
    } else {
        model.ApplyStartupValues();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.dat");
    file.SaveConfig(path);
    const QByteArray bytes = ReadBytes(path);

    // 129 header bytes and 1000 records of 42 bytes give 42129. The total also catches bytes after
    // the last record, which the comparisons below would not see.
    QCOMPARE(bytes.size(), 42129);
    QByteArray expectedHeader;
    for (const char ch : lines) {
        expectedHeader += QByteArray(1, ch) + "\r\n";
    }
    // The 27 lines from the row and these 16 make up the 43 lines that kHeaderBytes counts.
    for (int i = 0; i < 16; ++i) {
        expectedHeader += "#\r\n";
    }
    QCOMPARE(bytes.left(kHeaderBytes), expectedHeader);
    // Empty and blank cells look the same on disk, so one expected record serves both rows. The
    // difference between them is lost by saving, as the load below shows.
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        QCOMPARE(RecordOf(bytes, s), QByteArray(40, ' ') + "\r\n");
    }

    // Loading it back gives blank names and blank cells, never empty ones.
    TConfiguration loaded;
    TConfigFile loadedFile(loaded);
    QVERIFY(loadedFile.LoadConfig(path));
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        QCOMPARE(SlotText(loaded.Directory, s), QString(16, ' ') + u'|' + QString(24, ' '));
    }
}

void TConfigFileTest::savedFields_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QByteArray>("record");

    QTest::newRow("name filled, digits, blank cells")
        << "MARIO           "
        << "0123456789              " << QByteArray("MARIO           0123456789              ");
    QTest::newRow("short name filled up")
        << "AB"
        << "1" << QByteArray("AB              1").leftJustified(40);
    // An empty cell writes no byte and the digits after it move left: "1_2__3" becomes "123", and
    // the padding to 24 goes at the end. A blank cell, in contrast, keeps its place.
    QTest::newRow("empty cells add nothing")
        << "X"
        << "1_2__3" << QByteArray("X               123").leftJustified(40);
    QTest::newRow("empty name and empty cells: 40 blanks") << ""
                                                           << "" << QByteArray(40, ' ');
    QTest::newRow("accented letter as its code page byte")
        << QStringLiteral("PERCH\u00C8") << "5"
        << QByteArray("PERCH\xC8          5").leftJustified(40);
    // Latin-1 has no euro sign, so this row tells a Windows code page such as 1252, where it is
    // 0x80, from a plain Latin-1 conversion.
    QTest::newRow("euro sign in a cell as its code page byte")
        << "E" << QStringLiteral("\u20AC") << QByteArray("E               \x80").leftJustified(40);
    QTest::newRow("unmappable name character as '?'")
        << QStringLiteral("A\u0100B") << "1" << QByteArray("A?B             1").leftJustified(40);
    // SUB is 0x1A, which text files of the DOS tradition use as an end mark. Written as it is, it
    // could stop a reader inside this record.
    QTest::newRow("SUB in the name as '?'")
        << QStringLiteral("X\u001AY") << "1" << QByteArray("X?Y             1").leftJustified(40);
    QTest::newRow("SUB in a cell as '?'")
        << "Z" << QStringLiteral("1\u001A2") << QByteArray("Z               1?2").leftJustified(40);
}

void TConfigFileTest::savedFields() {
    QFETCH(QString, name);
    QFETCH(QString, cells);
    QFETCH(QByteArray, record);

    TConfiguration model;
    TConfigFile file(model);
    model.Directory.SetName(0, name);
    SetCells(model.Directory, 0, cells);
    // Slot 1 is the witness for the load below: its text comes back only if the reader got past
    // whatever record 0 holds.
    model.Directory.StoreEntry(1, QStringLiteral("DOPO"), QStringLiteral("42"));
    QTemporaryDir dir;
    const QString path = dir.filePath("fields.dat");
    file.SaveConfig(path);

    QCOMPARE(RecordOf(ReadBytes(path), 0), record + "\r\n");
    // Nothing written may end the file early for the reader.
    TConfiguration loaded;
    TConfigFile loadedFile(loaded);
    QVERIFY(loadedFile.LoadConfig(path));
    QCOMPARE(SlotText(loaded.Directory, 1), "DOPO            |42" + QString(22, ' '));
}

void TConfigFileTest::eachFieldOnItsLine_data() {
    using TSetting = TDeviceSettings::TSetting;
    // One of the first two columns is -1 in each row, and the test picks the setter by the sign of
    // setting.
    QTest::addColumn<int>("setting");  // a TSetting, or -1 for a flag
    QTest::addColumn<int>("flag");     // or -1 for a setting
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("IdCode 7 on line 2") << int(TSetting::IdCode) << -1 << 2 << QByteArray("7");
    QTest::newRow("VolumeRx 8 on line 3") << int(TSetting::VolumeRx) << -1 << 3 << QByteArray("8");
    QTest::newRow("VolumeTx 6 on line 4") << int(TSetting::VolumeTx) << -1 << 4 << QByteArray("6");
    QTest::newRow("CompDelay 2 on line 21")
        << int(TSetting::CompDelay) << -1 << 21 << QByteArray("2");
    const int flagLines[] = {11, 12, 14, 15, 16, 17, 19, 20, 22, 23, 27};
    for (int flag = 0; flag < TDeviceSettings::FlagCount; ++flag) {
        // Reset turns DialTone on, every other flag off: each is turned the other way.
        const QByteArray text = flag == TDeviceSettings::DialTone ? "0" : "1";
        QTest::addRow("flag %d on line %d", flag, flagLines[flag])
            << -1 << flag << flagLines[flag] << text;
    }
}

// Each setting and each flag has a line of its own: changing one field from the Reset values
// changes that line alone, and reading the file back gives that field alone changed.
void TConfigFileTest::eachFieldOnItsLine() {
    QFETCH(int, setting);
    QFETCH(int, flag);
    QFETCH(int, line);
    QFETCH(QByteArray, text);

    TConfiguration model;
    TConfigFile file(model);
    model.ApplyResetDefaults();
    QTemporaryDir dir;
    file.SaveConfig(dir.filePath("reset.dat"));
    // Splitting at LF leaves the CR on each line and an empty last element after the final line
    // end, hence the '\r' added to the expected text below.
    const QByteArrayList before = ReadBytes(dir.filePath("reset.dat")).split('\n');

    if (setting >= 0) {
        model.Settings.SetValue(TDeviceSettings::TSetting(setting), text.toInt());
    } else {
        model.Settings.SetOptionFlag(flag, text == "1");
    }
    const QString path = dir.filePath("changed.dat");
    file.SaveConfig(path);
    const QByteArrayList after = ReadBytes(path).split('\n');

    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i], i == line - 1 ? text + '\r' : before[i]);
    }
    TConfiguration loaded;
    QVERIFY(TConfigFile(loaded).LoadConfig(path));
    QCOMPARE(SettingsText(loaded.Settings), SettingsText(model.Settings));
    QCOMPARE(FlagsText(loaded.Settings), FlagsText(model.Settings));
}

void TConfigFileTest::saveAndLoadRestoresModel() {
    // The fixed seed gives the same names and cells in each run, so a failure can be repeated.
    QRandomGenerator random(5);
    TConfiguration model;
    TConfigFile file(model);
    model.Settings.SetIdCode(8);
    model.Settings.SetVolumeRx(1);
    model.Settings.SetVolumeTx(9);
    model.Settings.SetCompDelay(0);
    static const char16_t nameChars[] = {u'A', u'z', u' ', u'9', u'\u00E0', u'\u00FF', u'#'};
    static const char16_t cellChars[] = {u'0', u'7', u'*', u' ', u'_'};
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        QString name;
        QString cells;
        // bounded(17) yields 0 to 16, which covers the empty name and one that fills the field
        // exactly.
        for (int i = random.bounded(17); i > 0; --i) {
            name.append(QChar(nameChars[random.bounded(int(std::size(nameChars)))]));
        }
        for (int d = 0; d < TNumberDirectory::DigitCellCount; ++d) {
            cells.append(QChar(cellChars[random.bounded(int(std::size(cellChars)))]));
        }
        model.Directory.SetName(s, name);
        SetCells(model.Directory, s, cells);
    }
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        // Turns off flags 1, 4, 7 and 10 and turns on the others, so that two neighbouring flags
        // swapped by the reader would mostly show.
        model.Settings.SetOptionFlag(i, i % 3 != 1);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("round.dat");
    file.SaveConfig(path);

    TConfiguration loaded;
    TConfigFile loadedFile(loaded);
    QVERIFY(loadedFile.LoadConfig(path));
    QCOMPARE(SettingsText(loaded.Settings), SettingsText(model.Settings));
    QCOMPARE(FlagsText(loaded.Settings), FlagsText(model.Settings));
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        // Padding is the one loss allowed: names come back filled to 16 characters and numbers to
        // 24, so the originals are padded before comparing.
        QCOMPARE(loaded.Directory.Entry(s).Name, model.Directory.Entry(s).Name.leftJustified(16));
        QCOMPARE(loaded.Directory.Entry(s).NumberText(),
                 model.Directory.Entry(s).NumberText().leftJustified(24));
    }
    // Loading from an explicit path must not make that path the current file name.
    QVERIFY(loadedFile.CurrentFileName().isEmpty());
}

void TConfigFileTest::saveFailureLeavesTarget_data() {
    QTest::addColumn<QString>("target");  // %1 stands for a fresh empty directory
    QTest::addColumn<QString>("message");

    QTest::newRow("target is a directory") << "%1/folder.dat"
                                           << "Filename refers to a directory";
    QTest::newRow("inside a missing directory")
        << "%1/missing/config.dat" << MissingFolderMessage();
#ifndef Q_OS_WIN
    // Only root may write the file; /proc then refuses the new file beside it.
    QTest::newRow("beside a file in a directory that takes no new files")
        << "/proc/version"
        << (::geteuid() == 0 ? "No such file or directory" : "Permission denied");
#endif
}

void TConfigFileTest::saveFailureLeavesTarget() {
    QFETCH(QString, target);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.dat"));
    // QString::arg warns when the text has no place marker, so a fixed path such as /proc/version
    // is left alone.
    const QString path = target.contains("%1") ? target.arg(dir.path()) : target;
    const QFileInfo before(path);
    const QByteArray contentBefore = before.isFile() ? ReadBytes(path) : QByteArray();

    TConfiguration model;
    QCOMPARE(SaveFailure(model, path), message);

    // QFileInfo caches what it has read, so the state after the save needs an object of its own.
    const QFileInfo after(path);
    QCOMPARE(after.exists(), before.exists());
    QCOMPARE(after.isDir(), before.isDir());
    if (after.isFile()) {
        QCOMPARE(ReadBytes(path), contentBefore);
    }
    // Hidden entries are included so that a temporary file with a leading dot cannot go unnoticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"folder.dat"});
}
