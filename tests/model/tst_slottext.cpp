// A slot's name, number and own number as the listings print them, each held without a text of
// its own, as UTF-16 and as UTF-8.
#include <QTest>

#include "model/SlotText.h"
#include "model/TextBuilder.h"

namespace {

// Cells from a picture of them: '_' an empty cell, any other character a cell holding it.
TDirectoryEntry::TDigits Cells(QStringView picture) {
    // Cells past the end of a shorter picture stay empty. The loop does not check the length, so a
    // picture must not have more characters than there are cells.
    TDirectoryEntry::TDigits cells{};
    for (qsizetype at = 0; at < picture.size(); ++at) {
        cells[at] = picture[at] == u'_' ? TDigitCell() : TDigitCell(picture[at].unicode());
    }
    return cells;
}

}  // namespace

// Qt Test runs each check once for every row of the _data slot with the same name. The checks read
// one entry as a view, as a QString and as UTF-8, and the forms have to agree.
class TSlotTextTest : public QObject {
    Q_OBJECT

private slots:
    void number_data() {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("number");
        QTest::newRow("every cell empty") << QString(24, u'_') << "";
        QTest::newRow("every cell blank") << QString(24, u' ') << "";
        QTest::newRow("digits, then blanks") << "0612345678" + QString(14, u' ') << "0612345678";
        QTest::newRow("all 24 digits") << "123456789012345678901234"
                                       << "123456789012345678901234";
        // The cells are 1, empty, blank, *, 19 empty ones and 9, 24 in all. The empty ones vanish
        // and the blank stays, because a character follows it: "1 *9".
        QTest::newRow("empty cells add nothing, blank cells a blank")
            << "1_ *" + QString(19, u'_') + "9"
            << "1 *9";
        // Six cells of text, nine blanks and nine empty cells: trimming has to pass over both
        // kinds to reach the 4.
        QTest::newRow("blanks inside stay, blanks and empty cells at the end go")
            << "12  34" + QString(9, u' ') + QString(9, u'_') << "12  34";
        QTest::newRow("empty cells before the last digit") << QString(23, u'_') + "7"
                                                           << "7";
        QTest::newRow("leading blanks stay") << "  12" + QString(20, u'_') << "  12";
        QTest::newRow("characters beyond digits")
            << "\u00E8\u001B=\"" + QString(20, u' ') << "\u00E8\u001B=\"";
        QTest::newRow("beyond ASCII in the last cell") << "061" + QString(20, u' ') + "\u20AC"
                                                       << "061" + QString(20, u' ') + "\u20AC";
        QTest::newRow("a control character and a code-page character")
            << "\u0001" + QString(22, u'7') + "\u0178"
            << "\u0001" + QString(22, u'7') + "\u0178";
        // An unpaired surrogate has no UTF-8 form of its own, so the bytes must match what Qt puts
        // in its place.
        const QString lone(QChar(0xD800));
        QTest::newRow("a lone surrogate") << "12" + lone + QString(21, u' ') << "12" + lone;
        // The low byte of U+2020 is 0x20, the code of a blank, so a test of the low byte alone
        // would wrongly cut it off.
        QTest::newRow("a blank-like character at the end stays")
            << QString(23, u'1') + "\u2020" << QString(23, u'1') + "\u2020";
    }
    void number() {
        QFETCH(QString, cells);
        QFETCH(QString, number);
        TDirectoryEntry entry;
        entry.Digits = Cells(cells);
        // The temporary view object lives until the end of the full expression, and toString
        // copies the text before that.
        QCOMPARE(SlotText::TNumberView(entry).View().toString(), number);
        QCOMPARE(SlotText::Number(entry), number);
        // As UTF-8, byte for byte what Qt makes of the number's text.
        QCOMPARE(SlotText::TSlotUtf8(entry).Number(), number.toUtf8());
    }

    void name_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");
        QTest::newRow("padded to its width") << "MARIO" + QString(11, u' ') << "MARIO";
        QTest::newRow("16 blanks") << QString(16, u' ') << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks inside and in front stay") << " A  B "
                                                         << " A  B";
        QTest::newRow("full width") << "ABCDEFGHIJKLMNOP"
                                    << "ABCDEFGHIJKLMNOP";
        // Trimming works from the end and stops at the X, so the 15 blanks in front of it are
        // kept.
        QTest::newRow("a blank only at the last place")
            << QString(15, u' ') + "X" << QString(15, u' ') + "X";
        QTest::newRow("code-page characters")
            << "PERCH\u00C8 \u20AC" + QString(8, u' ') << "PERCH\u00C8 \u20AC";
        // The 16 characters take 17 bytes in UTF-8, since U+00FF needs two.
        QTest::newRow("ASCII, then one character beyond it at the last place")
            << "ABCDEFGHIJKLMNO\u00FF"
            << "ABCDEFGHIJKLMNO\u00FF";
        QTest::newRow("control characters") << "\u0001A\tB\u007F"
                                            << "\u0001A\tB\u007F";
        QTest::newRow("a surrogate pair") << "A\U0001F600B   "
                                          << "A\U0001F600B";
        const QString lone(QChar(0xD83D));
        QTest::newRow("a lone surrogate before the blanks") << "AB" + lone + "    "
                                                            << "AB" + lone;
        QTest::newRow("characters whose low byte is a blank stay")
            << "A\u2020\u0120\u2000" + QString(12, u' ') << "A\u2020\u0120\u2000";
        // The name's 18 letters all come back: the text is not cut to 16, and just the two blanks
        // at the end go.
        QTest::newRow("longer than the width") << "ABCDEFGHIJKLMNOPQR  "
                                               << "ABCDEFGHIJKLMNOPQR";
    }
    void name() {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        TDirectoryEntry entry;
        // The field is set directly, so the name keeps the length of the row and is not filled
        // with blanks.
        entry.Name = stored;
        QCOMPARE(SlotText::NameView(entry).toString(), name);
        QCOMPARE(SlotText::Name(entry), name);
        // A view into the slot's own name, not a copy.
        QCOMPARE(SlotText::NameView(entry).data(), entry.Name.constData());
        // As UTF-8, byte for byte what Qt makes of the name's text.
        QCOMPARE(SlotText::TSlotUtf8(entry).Name(), name.toUtf8());
    }

    // A name or a number is plain when it holds only ASCII letters, digits and blanks: every
    // ASCII code unit in each, beside letters; a name and number that take Qt's conversion are
    // never plain.
    void plain_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<bool>("plain");
        // Starts at U+0000, so a name and a number with a null character inside are covered as
        // well.
        for (char16_t unit = 0; unit < 0x80; ++unit) {
            const QChar c(unit);
            const bool plain = (c.isLetterOrNumber() && c.isPrint()) || unit == u' ';
            // For U+005F the picture yields an empty cell, not an underscore. The row still
            // expects false, since a number with an empty cell is not plain either, as the last
            // row shows.
            QTest::addRow("U+%04X", unsigned(unit))
                << "A" + QString(c) + "Z"
                << "0" + QString(c) + QString(22, u'9') << plain;
        }
        QTest::newRow("empty name, blank cells") << "" << QString(24, u' ') << true;
        QTest::newRow("a letter beyond ASCII") << "PERCH\u00C8"
                                               << "\u00E8" + QString(23, u'1') << false;
        // Both texts hold ASCII letters or digits only, yet neither counts as plain: the name has
        // 17 characters, one more than the width, and the number has empty cells.
        QTest::newRow("a name longer than its width, an empty cell")
            << QString(17, u'A') << "12" + QString(22, u'_') << false;
    }
    void plain() {
        QFETCH(QString, name);
        QFETCH(QString, cells);
        QFETCH(bool, plain);
        TDirectoryEntry entry;
        entry.Name = name;
        entry.Digits = Cells(cells);
        const SlotText::TSlotUtf8 texts(entry);
        QCOMPARE(texts.NameIsPlain(), plain);
        QCOMPARE(texts.NumberIsPlain(), plain);
        QCOMPARE(texts.Name(), SlotText::Name(entry).toUtf8());
        QCOMPARE(texts.Number(), SlotText::Number(entry).toUtf8());
    }

    // Every count of blanks after every count of other units, across the words the blanks are
    // looked at in: units whose low byte is a blank are no blanks.
    void withoutTrailingBlanks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("kept");
        // Four units with 18 counts each of kept units and blanks give 1296 rows, among them the
        // empty text and texts of blanks only.
        for (const char16_t unit : {u'x', u'\u2020', u'\u0120', u'\u2000'}) {
            for (int kept = 0; kept <= 17; ++kept) {
                for (int blanks = 0; blanks <= 17; ++blanks) {
                    QTest::addRow("U+%04X %d then %d blanks", unsigned(unit), kept, blanks)
                        << QString(kept, QChar(unit)) + QString(blanks, u' ') << qsizetype(kept);
                }
            }
        }
        // Of seven characters the last two go; the blank in front and the two in the middle count
        // towards the 5 kept.
        QTest::newRow("blanks inside") << " a  b  " << qsizetype(5);
    }
    void withoutTrailingBlanks() {
        QFETCH(QString, text);
        QFETCH(qsizetype, kept);
        QCOMPARE(SlotText::WithoutTrailingBlanks(QStringView(text)), QStringView(text).first(kept));
        QCOMPARE(SlotText::WithoutTrailingBlanks(text), text.first(kept));
        const QByteArray bytes = text.toUtf8();
        // The sizes are equal only when the text is pure ASCII, and only then does kept, a count
        // of UTF-16 units, also count bytes. Rows that keep U+2020, at three bytes each, skip this
        // check; rows of x or of blanks alone take it.
        if (bytes.size() == text.size()) {
            QCOMPARE(SlotText::WithoutTrailingBlanks(QByteArrayView(bytes)),
                     QByteArrayView(bytes).first(kept));
        }
    }

    void slotDigits_data() {
        QTest::addColumn<int>("slot");
        QTest::newRow("first") << 0;
        QTest::newRow("one digit") << 7;
        QTest::newRow("two digits") << 10;
        QTest::newRow("three digits") << 123;
        QTest::newRow("last") << 999;
        // The largest 32-bit int, with ten digits, checks that the text has room for more than the
        // three digits of a real slot.
        QTest::newRow("far beyond the directory") << 2147483647;
    }
    void slotDigits() {
        QFETCH(int, slot);
        QCOMPARE(TDecimal(slot).View().toString(), QString::number(slot));
        QCOMPARE(TDecimalBytes(slot).View(), QByteArray::number(slot));
    }
};

// The class is defined in this source file, so its meta-object code has to be included after it.
QTEST_GUILESS_MAIN(TSlotTextTest)
#include "tst_slottext.moc"
