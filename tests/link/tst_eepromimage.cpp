/*
 * Checks how TEepromImage turns a TConfiguration into a 32768-byte dialer image and back, by
 * comparing bytes at known offsets and model fields after decoding. Encoding tests build a model
 * and inspect the result; decoding tests usually patch single bytes of a fixture, pass it through
 * AnsiCodePage as the link would, and read the model. The offsets are written out as literals
 * here, so a layout change in the encoder shows up as a failure instead of moving along with it.
 * Two losses are expected in a round trip: names are not part of the image, and an empty cell
 * comes back as a blank.
 */
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include "link/EepromImage.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr int kSlots = TNumberDirectory::SlotCount;
constexpr int kCells = TNumberDirectory::DigitCellCount;
// Indexed by flag number, and not in ascending order: flag 6 sits at 21, flag 7 at 19 and flag 8
// at 18. The gaps are other bytes: 12 and 17 hold a fixed '0', 20 holds CompDelay, and 23 to 25
// are blanks.
const QList<int> kFlagOffsets = {10, 11, 13, 14, 15, 16, 21, 19, 18, 22, 26};

QByteArray Blanks(int count) {
    return QByteArray(count, ' ');
}

// An image as the link receives it: one character per byte.
QString Received(const QByteArray& image) {
    return AnsiCodePage::Decode(image);
}

// Returns Decode's verdict so that callers can check both acceptance and refusal. The bytes become
// characters first, so a byte such as 0x80 reaches the decoder as U+20AC, not as 128.
bool DecodeInto(TConfiguration& configuration, const QByteArray& image) {
    return TEepromImage::Decode(Received(image), configuration);
}

// A model with every field far from the defaults, every cell filled and every name set.
void FillModel(TConfiguration& model, quint32 seed) {
    // A fixed seed gives the same model on every run, so a failure can be reproduced.
    QRandomGenerator random(seed);
    // The upper bound of bounded() is exclusive: IdCode gets 1 to 8, the volumes 1 to 9 and
    // CompDelay 0 to 9.
    model.Settings.SetIdCode(random.bounded(1, 9));
    model.Settings.SetVolumeRx(random.bounded(1, 10));
    model.Settings.SetVolumeTx(random.bounded(1, 10));
    model.Settings.SetCompDelay(random.bounded(0, 10));
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        model.Settings.SetOptionFlag(i, random.bounded(2));
    }
    static const char16_t cellChars[] = {u'0', u'5', u'9', u'*', u' '};
    for (int s = 0; s < kSlots; ++s) {
        model.Directory.SetName(s, QStringLiteral("N%1").arg(s));
        for (int d = 0; d < kCells; ++d) {
            // One more outcome than there are characters: picks 0 to 4 select from the array, and
            // 5 stores an empty TDigitCell, which is a different cell from one holding u' '.
            const int pick = random.bounded(int(std::size(cellChars)) + 1);
            const TDigitCell cell =
                pick < int(std::size(cellChars)) ? TDigitCell(cellChars[pick]) : TDigitCell();
            model.Directory.SetDigit(s, d, cell);
        }
    }
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and fetches its columns by name, so column names and
// types must agree between the two.
class TEepromImageTest : public QObject {
    Q_OBJECT
private slots:
    void resetModelEncodesAsFixture();
    void fixedBytesAndBlanks();
    void flagPositions_data();
    void flagPositions();
    void flagByteDecoding_data();
    void flagByteDecoding();
    void settingsDecodingClamps_data();
    void settingsDecodingClamps();
    void cellEncoding_data();
    void cellEncoding();
    void cellDecoding_data();
    void cellDecoding();
    void everyCellByteComesBack_data();
    void everyCellByteComesBack();
    void sampleFixtureDecodes();
    void roundTripKeepsNames();
    void refusedText_data();
    void refusedText();
    void textEndingAtLastDigitDecodes();
    void decodeNotifiesOncePerObject();
};

void TEepromImageTest::resetModelEncodesAsFixture() {
    TConfiguration model;
    model.ApplyResetDefaults();
    const QByteArray image = TEepromImage::Encode(model);

    // The marker 'A' is followed by IdCode 1, VolumeRx 3 and VolumeTx 3, then the fixed 111133
    // from offset 4. The lone '1' at offset 15 is flag 4, which the reset turns on, and the '5' at
    // offset 20 is CompDelay.
    QCOMPARE(image.left(27), QByteArray("A1331111330000010000500   0"));
    QCOMPARE(image.mid(27, 512 - 27), Blanks(512 - 27));
    QCOMPARE(image, Fixture("reset.img"));
}

// Uses a randomly filled model, so bytes that should be constant are seen to stay constant
// whatever the settings and cells hold.
void TEepromImageTest::fixedBytesAndBlanks() {
    TConfiguration model;
    FillModel(model, 7);
    const QByteArray image = TEepromImage::Encode(model);

    QCOMPARE(image.size(), TEepromImage::Size);
    QCOMPARE(image.mid(4, 6), QByteArray("111133"));
    QCOMPARE(image.at(12), '0');
    QCOMPARE(image.at(17), '0');
    QCOMPARE(image.mid(23, 3), Blanks(3));
    QCOMPARE(image.mid(27, 512 - 27), Blanks(512 - 27));
    // Eight records of 32 bytes fill 512 to 767, right up to the first directory slot at 768.
    for (int k = 0; k < 8; ++k) {
        QCOMPARE(image.mid(512 + 32 * k, 32), '#' + Blanks(31));
    }
    // A slot takes 32 bytes, 24 digits and then 8 blanks; for slot 0 the blanks are 792 to 799.
    // The model has names set, so this also shows that no name spills into the tail.
    for (int s = 0; s < kSlots; ++s) {
        QCOMPARE(image.mid(768 + 32 * s + kCells, 8), Blanks(8));
    }
}

void TEepromImageTest::flagPositions_data() {
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("offset");
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        QTest::addRow("flag %d at %d", i, kFlagOffsets[i]) << i << kFlagOffsets[i];
    }
}

void TEepromImageTest::flagPositions() {
    QFETCH(int, flag);
    QFETCH(int, offset);

    // The model is left as constructed, without ApplyResetDefaults: the reset turns on flag 4,
    // which would put a second '1' in the rows of the other flags.
    TConfiguration model;
    model.Settings.SetOptionFlag(flag, true);
    QByteArray image = TEepromImage::Encode(model);
    // Checking the other offsets too catches a flag written to two places or swapped with a
    // neighbour.
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        QCOMPARE(image.at(kFlagOffsets[i]), kFlagOffsets[i] == offset ? '1' : '0');
    }

    TConfiguration decoded;
    QVERIFY(DecodeInto(decoded, image));
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        QCOMPARE(decoded.Settings.OptionFlag(i), i == flag);
    }
}

// Only '0' clears a flag in these rows; a blank or an unexpected character counts as set.
void TEepromImageTest::flagByteDecoding_data() {
    QTest::addColumn<char>("byte");
    QTest::addColumn<bool>("set");

    QTest::newRow("'0' clears") << '0' << false;
    QTest::newRow("'1' sets") << '1' << true;
    QTest::newRow("blank sets") << ' ' << true;
    QTest::newRow("'#' sets") << '#' << true;
    QTest::newRow("'2' sets") << '2' << true;
}

void TEepromImageTest::flagByteDecoding() {
    QFETCH(char, byte);
    QFETCH(bool, set);

    QByteArray image = Fixture("reset.img");
    for (const int offset : kFlagOffsets) {
        image[offset] = byte;
    }
    TConfiguration model;
    QVERIFY(DecodeInto(model, image));
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        QCOMPARE(model.Settings.OptionFlag(i), set);
    }
}

// Expected values follow from the character code minus that of '0', limited to the field's range.
// ':' is 58 - 48 = 10 and becomes 9; a blank is 32 - 48 = -16 and becomes 0 for CompDelay. The
// bytes from 0x80 up must land at the top of the range, which a negative signed char would not do.
void TEepromImageTest::settingsDecodingClamps_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<char>("byte");
    QTest::addColumn<int>("idCode");
    QTest::addColumn<int>("volumeRx");
    QTest::addColumn<int>("volumeTx");
    QTest::addColumn<int>("compDelay");

    // The reset image holds 1, 3, 3, 5.
    QTest::newRow("'0' as IdCode gives 1") << 1 << '0' << 1 << 3 << 3 << 5;
    QTest::newRow("'9' as IdCode gives 8") << 1 << '9' << 8 << 3 << 3 << 5;
    QTest::newRow("'8' as IdCode") << 1 << '8' << 8 << 3 << 3 << 5;
    QTest::newRow("blank as CompDelay gives 0") << 20 << ' ' << 1 << 3 << 3 << 0;
    QTest::newRow("':' as CompDelay gives 9") << 20 << ':' << 1 << 3 << 3 << 9;
    QTest::newRow("'0' as VolumeRx gives 1") << 2 << '0' << 1 << 1 << 3 << 5;
    QTest::newRow("byte 0xE9 as VolumeTx gives 9") << 3 << '\xE9' << 1 << 3 << 9 << 5;
    QTest::newRow("byte 0x80 as VolumeTx gives 9") << 3 << '\x80' << 1 << 3 << 9 << 5;
}

void TEepromImageTest::settingsDecodingClamps() {
    QFETCH(int, offset);
    QFETCH(char, byte);
    QFETCH(int, idCode);
    QFETCH(int, volumeRx);
    QFETCH(int, volumeTx);
    QFETCH(int, compDelay);

    QByteArray image = Fixture("reset.img");
    image[offset] = byte;
    TConfiguration model;
    // Neither 4 nor 2 is expected in any row for these fields, so a value left over from before
    // the decode cannot pass as a decoded one.
    model.Settings.SetIdCode(4);
    model.Settings.SetCompDelay(2);
    QVERIFY(DecodeInto(model, image));
    QCOMPARE(model.Settings.IdCode(), idCode);
    QCOMPARE(model.Settings.VolumeRx(), volumeRx);
    QCOMPARE(model.Settings.VolumeTx(), volumeTx);
    QCOMPARE(model.Settings.CompDelay(), compDelay);
}

// Three outcomes meet here: a character in the code page gives its byte there, such as 0x80 for
// the euro sign; a character outside it gives its low 8 bits, so U+0141 becomes 0x41, 'A'; an
// empty cell gives a blank. U+0080 and the euro sign therefore share one byte.
void TEepromImageTest::cellEncoding_data() {
    QTest::addColumn<TDigitCell>("cell");
    QTest::addColumn<char>("byte");

    QTest::newRow("empty cell") << TDigitCell() << ' ';
    QTest::newRow("blank cell") << TDigitCell(u' ') << ' ';
    QTest::newRow("digit") << TDigitCell(u'7') << '7';
    QTest::newRow("star") << TDigitCell(u'*') << '*';
    QTest::newRow("e acute") << TDigitCell(u'\u00E9') << '\xE9';
    QTest::newRow("C1 control the page lacks, its own value") << TDigitCell(u'\u0080') << '\x80';
    QTest::newRow("C1 control the page holds") << TDigitCell(u'\u0081') << '\x81';
    QTest::newRow("y with diaeresis, the last of Latin-1") << TDigitCell(u'\u00FF') << '\xFF';
    QTest::newRow("A with macron, low 8 bits") << TDigitCell(u'\u0100') << '\x00';
    QTest::newRow("euro sign, its byte in the code page") << TDigitCell(u'\u20AC') << '\x80';
    QTest::newRow("SUB keeps its byte") << TDigitCell(u'\u001A') << '\x1A';
    QTest::newRow("L with stroke, low 8 bits") << TDigitCell(u'\u0141') << 'A';
}

void TEepromImageTest::cellEncoding() {
    QFETCH(TDigitCell, cell);
    QFETCH(char, byte);

    TConfiguration model;
    // The first cell of the first slot and the last cell of the last slot mark both ends of the
    // directory.
    model.Directory.SetDigit(0, 0, cell);
    model.Directory.SetDigit(999, 23, cell);
    const QByteArray image = TEepromImage::Encode(model);
    QCOMPARE(image.at(768), byte);
    // Equals 768 + 32 * 999 + 23 = 32759, the last digit; the 8 blanks of that slot follow it.
    QCOMPARE(image.at(32767 - 8), byte);
}

// '#' and a blank both decode to a cell holding u' ', never to an empty TDigitCell.
void TEepromImageTest::cellDecoding_data() {
    QTest::addColumn<char>("byte");
    QTest::addColumn<TDigitCell>("cell");

    QTest::newRow("'#' gives a blank") << '#' << TDigitCell(u' ');
    QTest::newRow("blank gives a blank") << ' ' << TDigitCell(u' ');
    QTest::newRow("digit") << '4' << TDigitCell(u'4');
    QTest::newRow("star") << '*' << TDigitCell(u'*');
    QTest::newRow("letter kept") << 'x' << TDigitCell(u'x');
    QTest::newRow("byte 0x80 as its character") << '\x80' << TDigitCell(u'\u20AC');
}

void TEepromImageTest::cellDecoding() {
    QFETCH(char, byte);
    QFETCH(TDigitCell, cell);

    QByteArray image = Fixture("reset.img");
    image[768 + 5] = byte;
    image[768 + 32 * 999 + 23] = byte;
    TConfiguration model;
    model.Directory.ClearNumbers();
    QVERIFY(DecodeInto(model, image));
    QCOMPARE(model.Directory.Entry(0).Digits[5], cell);
    QCOMPARE(model.Directory.Entry(999).Digits[23], cell);
}

// Covers the 256 byte values, including those the code page does not assign, since decoding and
// encoding must undo each other for them as well.
void TEepromImageTest::everyCellByteComesBack_data() {
    QTest::addColumn<char>("byte");
    QTest::addColumn<char>("written");

    for (int value = 0; value < 256; ++value) {
        const char byte = char(value);
        // '#' marks an empty position: the cell holds a blank and a blank goes back.
        const char written = byte == '#' ? ' ' : byte;
        QTest::addRow("0x%02x", value) << byte << written;
    }
}

// A read followed by a write gives the dialer back the bytes it sent.
void TEepromImageTest::everyCellByteComesBack() {
    QFETCH(char, byte);
    QFETCH(char, written);

    QByteArray image = Fixture("reset.img");
    image[768 + 7] = byte;
    image[768 + 32 * 999 + 23] = byte;
    TConfiguration model;
    QVERIFY(DecodeInto(model, image));
    const QByteArray encoded = TEepromImage::Encode(model);
    QCOMPARE(encoded.at(768 + 7), written);
    QCOMPARE(encoded.at(768 + 32 * 999 + 23), written);
}

void TEepromImageTest::sampleFixtureDecodes() {
    TConfiguration model;
    QVERIFY(DecodeInto(model, Fixture("sample.img")));

    QCOMPARE(model.Settings.IdCode(), 7);
    QCOMPARE(model.Settings.VolumeRx(), 2);
    QCOMPARE(model.Settings.VolumeTx(), 9);
    QCOMPARE(model.Settings.CompDelay(), 4);
    // Listed by flag number, so the seventh value, flag 6, comes from offset 21.
    const QList<bool> flags = {true, false, true, false, false, true,
                               true, false, true, false, true};
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        QCOMPARE(model.Settings.OptionFlag(i), flags[i]);
    }
    const QString blanks(kCells, ' ');
    QCOMPARE(model.Directory.Entry(0).NumberText(),
             QStringLiteral("0123456789*").leftJustified(24));
    QCOMPARE(model.Directory.Entry(1).NumberText(), blanks);
    // The blank between the digits keeps its position; cells are not closed up.
    QCOMPARE(model.Directory.Entry(500).NumberText(), QStringLiteral("3 3").leftJustified(24));
    QCOMPARE(model.Directory.Entry(999).NumberText(), QStringLiteral("123456789012345678901234"));
    QCOMPARE(model.Directory.Entry(2).NumberText(), blanks);
}

void TEepromImageTest::roundTripKeepsNames() {
    TConfiguration source;
    FillModel(source, 11);
    TConfiguration target;
    // Slot 3 gets a name and a number before the decode: the name must survive while the number is
    // replaced by the source's cells.
    target.Directory.StoreEntry(3, QStringLiteral("resta"), QStringLiteral("1"));

    QVERIFY(DecodeInto(target, TEepromImage::Encode(source)));

    QCOMPARE(target.Settings.IdCode(), source.Settings.IdCode());
    QCOMPARE(target.Settings.VolumeRx(), source.Settings.VolumeRx());
    QCOMPARE(target.Settings.VolumeTx(), source.Settings.VolumeTx());
    QCOMPARE(target.Settings.CompDelay(), source.Settings.CompDelay());
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        QCOMPARE(target.Settings.OptionFlag(i), source.Settings.OptionFlag(i));
    }
    for (int s = 0; s < kSlots; ++s) {
        // StoreEntry keeps the name in capitals and padded to 16 characters. The other slots stay
        // nameless although the source has names such as N0, because the image carries none.
        QCOMPARE(target.Directory.Entry(s).Name,
                 s == 3 ? QStringLiteral("RESTA").leftJustified(16) : QString());
        for (int d = 0; d < kCells; ++d) {
            const TDigitCell sent = source.Directory.Entry(s).Digits[d];
            // Empty and blank cells encode to the same byte, so an empty one can only return as a
            // blank.
            QCOMPARE(target.Directory.Entry(s).Digits[d], sent.IsEmpty() ? TDigitCell(u' ') : sent);
        }
    }
}

// The first three rows keep the full 32768 characters and fail on the marker alone, which has to
// be a capital 'A' in first place. The last row has a valid marker and fails on length alone.
void TEepromImageTest::refusedText_data() {
    QTest::addColumn<QByteArray>("image");

    const QByteArray reset = Fixture("reset.img");
    QTest::newRow("blank marker") << ' ' + reset.mid(1);
    QTest::newRow("line end first") << "\r\n" + reset.left(32766);
    QTest::newRow("small a marker") << 'a' + reset.mid(1);
    QTest::newRow("empty text") << QByteArray();
    QTest::newRow("one character short") << reset.left(TEepromImage::DecodedLength - 1);
}

void TEepromImageTest::refusedText() {
    QFETCH(QByteArray, image);

    TConfiguration model;
    model.Settings.SetIdCode(6);
    model.Directory.StoreEntry(0, QStringLiteral("A"), QStringLiteral("12"));
    // Held as a copy, so later changes to the slot would show up in the comparison.
    const TDirectoryEntry before = model.Directory.Entry(0);
    // The spies are created after the setup calls, so signals sent by those are not counted.
    QSignalSpy settingsChanged(&model.Settings, &TDeviceSettings::Changed);
    QSignalSpy slotsChanged(&model.Directory, &TNumberDirectory::SlotsChanged);

    // A refusal has to leave the model as it was: no setting or slot changed, and no signal sent.
    QVERIFY(!DecodeInto(model, image));
    QCOMPARE(model.Settings.IdCode(), 6);
    QCOMPARE(model.Directory.Entry(0), before);
    QCOMPARE(model.Directory.Entry(1).NumberText(), QString(kCells, ' '));
    QCOMPARE(settingsChanged.count(), 0);
    QCOMPARE(slotsChanged.count(), 0);
}

// The shortest accepted text stops at the last digit of slot 999, so the 8 blanks behind it may be
// absent. Together with the refused text one character shorter, this fixes the limit from both
// sides.
void TEepromImageTest::textEndingAtLastDigitDecodes() {
    const QByteArray image = Fixture("sample.img").left(TEepromImage::DecodedLength);

    TConfiguration model;
    QVERIFY(DecodeInto(model, image));
    QCOMPARE(model.Directory.Entry(999).NumberText(), QStringLiteral("123456789012345678901234"));
    QCOMPARE(model.Directory.Entry(0).NumberText(),
             QStringLiteral("0123456789*").leftJustified(24));
    QCOMPARE(model.Directory.Entry(1).NumberText(), QString(kCells, ' '));
}

void TEepromImageTest::decodeNotifiesOncePerObject() {
    TConfiguration model;
    model.Directory.ClearNumbers();
    QSignalSpy settingsChanged(&model.Settings, &TDeviceSettings::Changed);
    QSignalSpy slotsChanged(&model.Directory, &TNumberDirectory::SlotsChanged);

    QVERIFY(DecodeInto(model, Fixture("sample.img")));
    // Decoding writes many settings and cells, yet listeners get one signal from each object; the
    // directory's covers the whole range, slots 0 to 999.
    QCOMPARE(settingsChanged.count(), 1);
    QCOMPARE(slotsChanged.count(), 1);
    QCOMPARE(slotsChanged.at(0), QVariantList({0, kSlots - 1}));
}

// Supplies a main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TEepromImageTest)
#include "tst_eepromimage.moc"
