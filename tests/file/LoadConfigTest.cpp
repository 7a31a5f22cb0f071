/*
 * Loads ".dat" files through TConfigFile and checks the settings, flags, slots and findings the
 * load leaves behind. Several tests build their bytes from HeaderLines and Record, write them to a
 * temporary folder and load them into a model that SetEarlierModel has filled, so that kept,
 * cleared and loaded values can be told apart. A test with a _data method runs once for each of
 * its rows. Taken together the expectations describe the reader: 43 header lines found by their
 * line ends, then records found by position alone, with 0x1A or the end of the bytes ending either
 * part.
 */
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "file/DatCheck.h"
#include "file/InputFile.h"
#include "model/AnsiCodePage.h"
#include "model/Error.h"
#include "tests/file/ConfigFileTest.h"
#include "tests/file/ConfigFileTestSupport.h"
#include "texts/English.h"
#include "wording/Wording.h"

namespace {

// What a field holds for each position past the end of the input: a name cut off after LUIGI reads
// as those five characters and eleven of these.
const QChar kSub(0x1A);
// A record of blanks read back in full width, 16 characters of name and 24 of number. A slot that
// no record reached is compared with TDirectoryEntry() instead.
const QString kBlankSlot = QString(16, ' ') + u'|' + QString(24, ' ');

// The header of sample.dat: settings 7 2 9 4, flags 0, 2, 5, 6, 8 and 10 set.
const QString kSampleSettings = QStringLiteral("7294");
const QString kSampleFlags = QStringLiteral("10100110101");
// What a load that is refused leaves: the values set before it.
const QString kEarlierSettings = QStringLiteral("6666");
const QString kEarlierFlags = QStringLiteral("11111111111");

QByteArrayList HeaderLines() {
    QByteArrayList lines =
        QByteArray("A 7 2 9 1 1 1 1 3 3 1 0 0 1 0 0 1 0 1 0 4 1 0 0 0 0 1").split(' ');
    for (int i = 0; i < 16; ++i) {
        lines.append("#");
    }
    return lines;
}

// The last line gets its line end too, so a record appended to a joined header starts in the right
// place. The 43 one-character lines with CR LF come to 129 bytes.
QByteArray Joined(const QByteArrayList& lines, const QByteArray& lineEnd = "\r\n") {
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += line + lineEnd;
    }
    return bytes;
}

QByteArray Header() {
    return Joined(HeaderLines());
}

// Line numbers count from 1, as in the row names, and must lie within 1 to 43. The text may have
// any length, since the reader finds header lines by their ends and not by position.
QByteArray HeaderWith(int lineNumber, const QByteArray& text) {
    QByteArrayList lines = HeaderLines();
    lines[lineNumber - 1] = text;
    return Joined(lines);
}

// Pads but does not cut: a longer name or number would push everything after it out of place.
// MARIO gets 11 blanks and 0123456789 gets 14, for 40 characters; the line end is left to the
// caller, so that tests can vary it.
QByteArray Record(const QByteArray& name, const QByteArray& number) {
    return name.leftJustified(16) + number.leftJustified(24);
}

const QByteArray kMario = Record("MARIO", "0123456789") + "\r\n";
const QString kMarioSlot = QStringLiteral("MARIO           |0123456789              ");

// A file of `size` bytes that begins with `start`, the rest zeros; sparse, so the size costs no
// disk. Empty when it could not be made.
QString SparseFile(const QTemporaryDir& dir, const QByteArray& start, qint64 size) {
    const QString path = dir.filePath("large.dat");
    // The order matters: the write sets the beginning, then resize extends the file with zeros. A
    // size below the length of `start` would cut it, so callers pass at least that length.
    if (!WriteBytes(path, start) || !QFile::resize(path, size)) {
        return QString();
    }
    return path;
}

QString Subs(int count) {
    return QString(count, kSub);
}

// Every value differs from what a load could leave by accident: 6666 is neither the sample's 7294
// nor the minimums, and flags that are all set show any that get cleared. The entry in slot 5
// shows whether the directory was emptied. The tests expect a refused or failed load to keep the
// settings and flags but to empty the directory.
void SetEarlierModel(TConfiguration& model) {
    model.Settings.SetIdCode(6);
    model.Settings.SetVolumeRx(6);
    model.Settings.SetVolumeTx(6);
    model.Settings.SetCompDelay(6);
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        model.Settings.SetOptionFlag(i, true);
    }
    model.Directory.StoreEntry(5, QStringLiteral("VECCHIO"), QStringLiteral("1"));
}

}  // namespace

void TConfigFileTest::loadsFixture() {
    TConfiguration model;
    TConfigFile file(model);
    QVERIFY(file.LoadConfig(TestDataPath(QStringLiteral("sample.dat"))));

    QCOMPARE(SettingsText(model.Settings), kSampleSettings);
    QCOMPARE(FlagsText(model.Settings), kSampleFlags);
    QCOMPARE(SlotText(model.Directory, 0), kMarioSlot);
    QCOMPARE(SlotText(model.Directory, 1),
             QStringLiteral("ANNA            |*12                     "));
    QCOMPARE(SlotText(model.Directory, 2),
             QStringLiteral("PERCH\u00C8          |5551234                 "));
    QCOMPARE(SlotText(model.Directory, 999),
             QStringLiteral("ULTIMO          |123456789012345678901234"));
    // The fixture has a record for every slot, so the 996 unused ones come back as full-width
    // blanks and not as empty entries.
    for (int s = 3; s < 999; ++s) {
        QCOMPARE(SlotText(model.Directory, s), kBlankSlot);
    }
    // Loading does not make the file the current one: the name stays empty after a success, as
    // here, and after a refusal.
    QVERIFY(file.CurrentFileName().isEmpty());
}

// Rows that are refused expect the values of SetEarlierModel and no leading slots; accepted rows
// expect what the bytes give, with nothing left from before.
void TConfigFileTest::readerEdgeCases_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("leading");  // the leading slots; every later one stays empty

    const QByteArray sample = Header() + kMario;
    QTest::newRow("sample header and one record")
        << sample << true << kSampleSettings << kSampleFlags << QStringList{kMarioSlot};
    QTest::newRow("first line ABC: only its first character counts")
        << HeaderWith(1, "ABC") + kMario << true << kSampleSettings << kSampleFlags
        << QStringList{kMarioSlot};
    QTest::newRow("small a rejected") << HeaderWith(1, "abc") + kMario << false << kEarlierSettings
                                      << kEarlierFlags << QStringList{};
    // The mark's first byte stands where the A belongs, so the file fails on its very first
    // character although the rest is a valid sample.
    QTest::newRow("byte-order mark rejected")
        << "\xEF\xBB\xBF" + sample << false << kEarlierSettings << kEarlierFlags << QStringList{};
    QTest::newRow("empty file rejected")
        << QByteArray() << false << kEarlierSettings << kEarlierFlags << QStringList{};

    // A setting is the first character's distance from '0', brought into the setting's range.
    // IdCode runs from 1 to 8, so '0' becomes 1 and '9' becomes 8. ':' follows '9' and counts as
    // 10, which CompDelay cuts to 9. A line with no character gives the minimum, 1 for VolumeRx.
    QTest::newRow("'0' on line 2 gives IdCode 1")
        << HeaderWith(2, "0") << true << "1294" << kSampleFlags << QStringList{};
    QTest::newRow("'9' on line 2 gives IdCode 8")
        << HeaderWith(2, "9") << true << "8294" << kSampleFlags << QStringList{};
    QTest::newRow("'10' on line 2 reads its first digit")
        << HeaderWith(2, "10") << true << "1294" << kSampleFlags << QStringList{};
    QTest::newRow("':' on line 21 gives CompDelay 9")
        << HeaderWith(21, ":") << true << "7299" << kSampleFlags << QStringList{};
    QTest::newRow("empty line 3 gives VolumeRx 1")
        << HeaderWith(3, "") << true << "7194" << kSampleFlags << QStringList{};
    QByteArrayList flagLines = HeaderLines();
    flagLines[10] = "2";
    flagLines[13] = "Y";
    flagLines[16] = " ";
    QTest::newRow("flag lines '2', 'Y' and blank clear their flags")
        << Joined(flagLines) << true << kSampleSettings << "00000010101" << QStringList{};
    // These are the lines up to 26 that hold no marker, setting or flag, and three of the filler
    // lines. X1 is neither a digit nor one character long, so a reader that used the value or
    // relied on the length would give other results.
    QByteArrayList fixedLines = HeaderLines();
    for (const int line : {5, 6, 7, 8, 9, 10, 13, 18, 24, 25, 26, 28, 35, 43}) {
        fixedLines[line - 1] = "X1";
    }
    QTest::newRow("fixed and filler lines ignored whatever they hold")
        << Joined(fixedLines) + kMario << true << kSampleSettings << kSampleFlags
        << QStringList{kMarioSlot};
    QTest::newRow("header alone leaves every slot empty")
        << Header() << true << kSampleSettings << kSampleFlags << QStringList{};

    // The reader takes 40 characters and then skips two for the line end, 42 a record, but with LF
    // alone a record has 41. Record 0 fits. Record 1 is read from offset 42 while CD starts at 41,
    // so its name begins with D and takes in the 3. Record 2 is two characters late: its name ends
    // in 56, and its number takes the final LF as a blank and then runs past the end, which gives
    // one 0x1A.
    const QByteArrayList lfRecords = {Record("AB", "12"), Record("CD", "34"), Record("EF", "56")};
    QTest::newRow("LF line ends: record k read k characters late")
        << Joined(HeaderLines() + lfRecords, "\n") << true << kSampleSettings << kSampleFlags
        << QStringList{"AB              |12" + QString(22, ' '),
                       "D              3|4" + QString(23, ' '),
                       QString(14, ' ') + "56|" + QString(23, ' ') + kSub};
    // The number has 23 digits, so its 24th character is the CR, read as a blank. The two
    // characters skipped after the record are then the LF and the Z of ZETA. The next name starts
    // at ETA and reaches one character further, to the 9 that belongs to the number.
    QTest::newRow("record one character short shifts the next")
        << Header() + kMario + "LUIGI           12345678901234567890123\r\n" + Record("ZETA", "9") +
               "\r\n"
        << true << kSampleSettings << kSampleFlags
        << QStringList{kMarioSlot, "LUIGI           |12345678901234567890123 ",
                       "ETA            9|" + QString(24, ' ')};
    // From the 0x1A on, every position of the record reads as 0x1A: 11 in the name after LUIGI and
    // 24 in the number. What follows in the file is not read, so ZETA gets no slot.
    QTest::newRow("0x1A inside a record ends the file")
        << Header() + kMario + "LUIGI\x1A" + Record("", "").mid(6) + "\r\n" + Record("ZETA", "9")
        << true << kSampleSettings << kSampleFlags
        << QStringList{kMarioSlot, "LUIGI" + Subs(11) + u'|' + Subs(24)};
    QTest::newRow("file ends inside a record")
        << Header() + kMario + "LUIGI           1234" << true << kSampleSettings << kSampleFlags
        << QStringList{kMarioSlot, "LUIGI           |1234" + Subs(20)};
    // A record that has no first character is not started, so slot 0 stays empty instead of
    // filling up with 0x1A.
    QTest::newRow("0x1A right after the header")
        << Header() + "\x1A" + kMario << true << kSampleSettings << kSampleFlags << QStringList{};
    // IdCode 7 was read before the end. The volumes fall to 1 and CompDelay to 0, which gives
    // 7110. The marker alone decides whether a file is accepted, so a header that breaks off still
    // loads.
    QTest::newRow("0x1A on line 3: the rest at their minimum, flags clear")
        << HeaderWith(3, "\x1A") + kMario << true << "7110"
        << "00000000000" << QStringList{};
    QTest::newRow("file ends inside line 2") << QByteArray("A\r\n7") << true << "7110"
                                             << "00000000000" << QStringList{};
    QTest::newRow("file ends after line 10") << Joined(HeaderLines().mid(0, 10)) << true << "7290"
                                             << "00000000000" << QStringList{};
}

// Loads the same file three times into separate models: in full, numbers only and settings only.
// The shorter loads must accept and refuse the same files and agree on what they do read.
void TConfigFileTest::readerEdgeCases() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QFETCH(QString, settings);
    QFETCH(QString, flags);
    QFETCH(QStringList, leading);

    QTemporaryDir dir;
    const QString path = dir.filePath("edge.dat");
    QVERIFY(WriteBytes(path, bytes));
    TConfiguration model;
    TConfigFile file(model);
    SetEarlierModel(model);

    QCOMPARE(file.LoadConfig(path), accepted);
    QCOMPARE(SettingsText(model.Settings), settings);
    QCOMPARE(FlagsText(model.Settings), flags);
    for (int s = 0; s < leading.size(); ++s) {
        QCOMPARE(SlotText(model.Directory, s), leading[s]);
    }
    // This takes in slot 5, where SetEarlierModel stored an entry: a load empties the directory
    // even when it refuses the file.
    for (int s = int(leading.size()); s < TNumberDirectory::SlotCount; ++s) {
        QCOMPARE(model.Directory.Entry(s), TDirectoryEntry());
    }
    QVERIFY(file.CurrentFileName().isEmpty());

    // The numbers alone: the same settings and cells, every name empty.
    TConfiguration numbers;
    TConfigFile numbersFile(numbers);
    SetEarlierModel(numbers);
    QCOMPARE(numbersFile.LoadConfigFrom(InputFile::ReadRegular(path, TConfigFile::ReadLimit),
                                        TRecordFields::NumbersOnly),
             accepted);
    QCOMPARE(SettingsText(numbers.Settings), settings);
    QCOMPARE(FlagsText(numbers.Settings), flags);
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        QCOMPARE(numbers.Directory.Entry(s).Digits, model.Directory.Entry(s).Digits);
        QVERIFY(numbers.Directory.Entry(s).Name.isEmpty());
    }
    // The findings come from the bytes and not from the stored entries, so leaving out the names
    // must not change them.
    QCOMPARE(numbersFile.LoadedFindings(), file.LoadedFindings());

    // The settings alone, unchecked: the same settings and flags, every slot empty, no findings.
    TConfiguration settingsOnly;
    TConfigFile settingsFile(settingsOnly);
    SetEarlierModel(settingsOnly);
    QCOMPARE(settingsFile.LoadUncheckedFrom(InputFile::ReadRegular(path, TConfigFile::ReadLimit),
                                            TRecordFields::SettingsOnly),
             accepted);
    QCOMPARE(SettingsText(settingsOnly.Settings), settings);
    QCOMPARE(FlagsText(settingsOnly.Settings), flags);
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        QCOMPARE(settingsOnly.Directory.Entry(s), TDirectoryEntry());
    }
    QVERIFY(settingsFile.LoadedFindings().isEmpty());
}

// Each byte but 0x1A, which ends the file, once in a name and once in a number among plain
// characters, at a place that moves from record to record: its code page's character, CR and
// LF a blank, whether the rest of the field is plain or not.
void TConfigFileTest::everyByteInBothFields() {
    QByteArray bytes = Header();
    QStringList expected;
    // Skipping 0x1A moves the later bytes down one slot: byte 27 is in slot 26, at position 27 %
    // 16 = 11 of the name and 27 % 24 = 3 of the number. The 255 records fit well within the
    // directory. The expected texts are gathered in the same order, so their index is the slot.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == 0x1A) {
            continue;
        }
        QByteArray name(16, 'N');
        QByteArray number(24, '5');
        name[byte % 16] = char(byte);
        number[byte % 24] = char(byte);
        bytes += name + number + "\r\n";
        const QChar read = byte == '\r' || byte == '\n' ? QChar(u' ') : AnsiCodePage::ToChar(byte);
        QString nameText(16, u'N');
        QString numberText(24, u'5');
        nameText[byte % 16] = read;
        numberText[byte % 24] = read;
        expected << nameText + u'|' + numberText;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("bytes.dat");
    QVERIFY(WriteBytes(path, bytes));
    TConfiguration model;
    QVERIFY(TConfigFile(model).LoadConfig(path));
    for (int s = 0; s < expected.size(); ++s) {
        QCOMPARE(SlotText(model.Directory, s), expected[s]);
    }
}

// Fills all the slots and adds two records. If the reader wrapped round or overwrote the last
// slot, slot 0 or slot 999 would show EXTRA or ANCORA instead of its own N0 or N999.
void TConfigFileTest::recordsAfterTheLastSlotIgnored() {
    QByteArray bytes = Header();
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        bytes += Record("N" + QByteArray::number(s), QByteArray::number(s)) + "\r\n";
    }
    bytes += Record("EXTRA", "999999") + "\r\n" + Record("ANCORA", "1") + "\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("long.dat");
    QVERIFY(WriteBytes(path, bytes));

    TConfiguration model;
    TConfigFile file(model);
    QVERIFY(file.LoadConfig(path));
    QCOMPARE(SlotText(model.Directory, 0), "N0              |0" + QString(23, ' '));
    QCOMPARE(SlotText(model.Directory, 999), "N999            |999" + QString(21, ' '));
}

void TConfigFileTest::openFailure_data() {
    QTest::addColumn<QString>("target");  // %1 stands for a folder holding a FIFO and a loop
    QTest::addColumn<QString>("message");

    QTest::newRow("a directory") << "%1"
                                 << "file to open is a directory";
    QTest::newRow("missing file") << "%1/missing.dat" << MissingFileMessage();
#ifdef Q_OS_WIN
    // Names the system keeps for devices, which never end or never answer.
    QTest::newRow("the null device") << "NUL"
                                     << "file to open is not a regular file";
    QTest::newRow("a serial port in a folder") << "%1/COM1"
                                               << "file to open is not a regular file";
#else
    QTest::newRow("a FIFO with no writer: no wait") << "%1/fifo.dat"
                                                    << "file to open is not a regular file";
    QTest::newRow("a device that never ends") << "/dev/zero"
                                              << "file to open is not a regular file";
    QTest::newRow("a symbolic link loop") << "%1/loop.dat"
                                          << "Too many levels of symbolic links";
#endif
}

void TConfigFileTest::openFailure() {
    QFETCH(QString, target);
    QFETCH(QString, message);

    QTemporaryDir dir;
#ifndef Q_OS_WIN
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a load that
    // did not guard against that would hang the test. The link points to itself and can never be
    // resolved. Both are made for every row, whichever target the row uses.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("fifo.dat")).constData(), 0600), 0);
    QVERIFY(QFile::link(dir.filePath("loop.dat"), dir.filePath("loop.dat")));
#endif
    TConfiguration model;
    TConfigFile file(model);
    SetEarlierModel(model);
    try {
        // A target such as /dev/zero has no %1, and QString::arg warns when it finds no place
        // marker, so only the others are filled in.
        file.LoadConfig(target.contains("%1") ? target.arg(dir.path()) : target);
        QFAIL("no error raised");
    } catch (const TError& error) {
        QCOMPARE(error.Message(), message);
    }
    QCOMPARE(SettingsText(model.Settings), kEarlierSettings);
    // Nothing was read, yet the earlier entry is gone while the settings stay: the directory is
    // emptied before the file is opened.
    QCOMPARE(model.Directory.Entry(5), TDirectoryEntry());
    QVERIFY(file.CurrentFileName().isEmpty());
}

void TConfigFileTest::largeFiles_data() {
    QTest::addColumn<QByteArray>("start");  // the file's first bytes, then zeros to its size
    QTest::addColumn<qint64>("size");
    // "loaded" (the sample), "marked" (a configuration, read to its end), "records" (a
    // configuration whose records of zeros end at the limit), "refused" or an error
    QTest::addColumn<QString>("outcome");

    const QByteArray sample = Fixture("sample.dat");
    // The first byte settles it: the load returns false and raises no error, although the file is
    // far beyond the limit.
    QTest::newRow("1 GB of zeros: no marker") << QByteArray() << (qint64(1) << 30) << "refused";
    // The sample's last record ends long before the limit, so the reader has all it needs and the
    // size of the rest does not matter.
    QTest::newRow("a configuration followed by 1 GB: the rest ignored")
        << sample << sample.size() + (qint64(1) << 30) << "loaded";
    QTest::newRow("a header line longer than any configuration")
        << QByteArray("A\r\n7") << (qint64(2) << 20) << "file too large for a configuration";
    // A configuration is read up to 1 MiB.
    QTest::newRow("a header line up to the limit")
        << QByteArray("A\r\n7") << (qint64(1) << 20) << "marked";
    QTest::newRow("a header line one byte past the limit")
        << QByteArray("A\r\n7") << (qint64(1) << 20) + 1 << "file too large for a configuration";
    // The records take their width whatever they hold: the header's length decides whether
    // the last of them ends within the limit.
    const qsizetype records = qsizetype(TNumberDirectory::SlotCount) * ConfigFormat::RecordLength;
    const qsizetype headerWithout7 = Header().size() - 1;
    const QByteArray lastRecordAtTheLimit =
        HeaderWith(2, QByteArray((qint64(1) << 20) - records - headerWithout7, '7'));
    QTest::newRow("the last record ending at the limit")
        << lastRecordAtTheLimit << (qint64(2) << 20) << "records";
    QTest::newRow("the last record one byte past the limit")
        << HeaderWith(2, QByteArray(lastRecordAtTheLimit.size() - headerWithout7 + 1, '7'))
        << (qint64(2) << 20) << "file too large for a configuration";
}

// Does the full load and the settings-only load and compares their result, error text and settings
// before it looks at the outcome. Both models start from the same earlier values, so the
// comparison holds for refused files too.
void TConfigFileTest::largeFiles() {
    QFETCH(QByteArray, start);
    QFETCH(qint64, size);
    QFETCH(QString, outcome);

    QTemporaryDir dir;
    const QString path = SparseFile(dir, start, size);
    QVERIFY(!path.isEmpty());
    TConfiguration model;
    TConfigFile file(model);
    SetEarlierModel(model);

    bool loaded = false;
    QString error;
    try {
        loaded = file.LoadConfig(path);
    } catch (const TError& raised) {
        error = raised.Message();
    }
    // The settings alone, unchecked, are refused or taken alike.
    TConfiguration settingsOnly;
    SetEarlierModel(settingsOnly);
    bool settingsLoaded = false;
    QString settingsError;
    try {
        settingsLoaded =
            TConfigFile(settingsOnly)
                .LoadUncheckedFrom(InputFile::ReadRegular(path, TConfigFile::ReadLimit),
                                   TRecordFields::SettingsOnly);
    } catch (const TError& raised) {
        settingsError = raised.Message();
    }
    QCOMPARE(settingsLoaded, loaded);
    QCOMPARE(settingsError, error);
    QCOMPARE(SettingsText(settingsOnly.Settings), SettingsText(model.Settings));
    if (outcome == "loaded") {
        QVERIFY(loaded);
        TConfiguration sample;
        SetSampleModel(sample);
        QCOMPARE(SettingsText(model.Settings), SettingsText(sample.Settings));
        QCOMPARE(SlotText(model.Directory, 0), SlotText(sample.Directory, 0));
        QCOMPARE(SlotText(model.Directory, 999), SlotText(sample.Directory, 999));
        return;
    }
    if (outcome == "records") {
        QVERIFY2(loaded && error.isEmpty(), qPrintable(error));
        QCOMPARE(model.Settings.IdCode(), 7);
        // The zeros after the header are read as ordinary characters, so the last slot is full of
        // them. Had the reading stopped early, it would hold 0x1A or be empty.
        QCOMPARE(SlotText(model.Directory, 999),
                 QString(16, QChar(0)) + '|' + QString(24, QChar(0)));
        return;
    }
    if (outcome == "marked") {
        QVERIFY2(loaded && error.isEmpty(), qPrintable(error));
        QCOMPARE(model.Settings.IdCode(), 7);
        QCOMPARE(model.Directory.Entry(5), TDirectoryEntry());
        return;
    }
    // A refusal must come without an error text, while any other outcome left here is itself the
    // expected message. Either way the settings stay and the directory is empty.
    QCOMPARE(error, outcome == "refused" ? QString() : outcome);
    QVERIFY(!loaded);
    QCOMPARE(SettingsText(model.Settings), kEarlierSettings);
    QCOMPARE(FlagsText(model.Settings), kEarlierFlags);
    QCOMPARE(model.Directory.Entry(5), TDirectoryEntry());
    QVERIFY(file.CurrentFileName().isEmpty());
}

// A load sets four settings, eleven flags and all the slots, but listeners hear of it once from
// each object. The slots come as one range, 0 to 999, so a view can refresh in one go.
void TConfigFileTest::loadNotifiesOncePerObject() {
    TConfiguration model;
    TConfigFile file(model);
    QSignalSpy settingsChanged(&model.Settings, &TDeviceSettings::Changed);
    QSignalSpy slotsChanged(&model.Directory, &TNumberDirectory::SlotsChanged);

    QVERIFY(file.LoadConfig(TestDataPath(QStringLiteral("sample.dat"))));
    QCOMPARE(settingsChanged.count(), 1);
    QCOMPARE(slotsChanged.count(), 1);
    QCOMPARE(slotsChanged.at(0), QVariantList({0, TNumberDirectory::SlotCount - 1}));
}

void TConfigFileTest::loadedFindings_data() {
    QTest::addColumn<QByteArray>("start");  // the file's first bytes, then zeros to its size
    QTest::addColumn<qint64>("size");
    // The first finding's lines and its English wording, as the command line prints it; empty:
    // none.
    QTest::addColumn<QString>("first");

    const QByteArray sample = Fixture("sample.dat");
    QTest::newRow("as this program writes it") << sample << qint64(sample.size()) << "";
    // The rows pass the size of the changed bytes, not that of the sample, which is longer by one
    // CR a line; the larger size would add zeros at the end. The finding covers 43 header lines
    // and 1000 records, hence 1-1043.
    QByteArray lf = sample;
    lf.replace("\r\n", "\n");
    QTest::newRow("LF line ends") << lf << qint64(lf.size())
                                  << "1-1043: the line ends with LF alone, not CR LF";
    QTest::newRow("no marker: refused, still checked")
        << QByteArray("x\r\n") << qint64(3)
        << "1: \"x\" where the marker \"A\" belongs: the window refuses the file (\"File non "
           "corretto\")";
    // The zeros after the last CR LF have no line end and count as one more line, 1044. This
    // finding is about the whole file, so its text has no line numbers in front.
    QTest::newRow("a configuration followed by 1 GB: its start")
        << sample << sample.size() + (qint64(1) << 30)
        << "the file has 1044 lines, not 1043 (43 header lines and 1000 records)";
}

// The check runs on the bytes the load read, with the same limit: what it finds is what the
// command line's check of the file finds.
void TConfigFileTest::loadedFindings() {
    QFETCH(QByteArray, start);
    QFETCH(qint64, size);
    QFETCH(QString, first);

    QTemporaryDir dir;
    const QString path = SparseFile(dir, start, size);
    QVERIFY(!path.isEmpty());
    TConfiguration model;
    TConfigFile file(model);
    QVERIFY(file.LoadedFindings().isEmpty());

    // The result is not checked, because the row without a marker is refused and must still have
    // findings.
    file.LoadConfig(path);
    const QList<TDatFinding> findings = file.LoadedFindings();
    QString shown;
    if (!findings.isEmpty()) {
        const QString lines = FindingLines(findings.constFirst());
        // Built the way the rows spell it: the lines, a colon and the wording, or the wording
        // alone when the finding names no lines.
        shown = (lines.isEmpty() ? QString() : lines + ": ") +
                Worded(English::Language, findings.constFirst());
    }
    QCOMPARE(shown, first);
    QCOMPARE(findings, CheckDatFile(path));

    // A load that fails before it has read leaves nothing of the earlier findings.
    QVERIFY_THROWS_EXCEPTION(TError, file.LoadConfig(dir.filePath("missing.dat")));
    // The findings of the load above are gone although this one never got any bytes, so they
    // always belong to the latest attempt.
    QVERIFY(file.LoadedFindings().isEmpty());
}
