// A slot's name, number and own number as the listings print them, each held without a text of
// its own.
#include <QTest>

#include "model/SlotText.h"
#include "model/SlotView.h"

namespace {

// Cells from a picture of them: '_' an empty cell, any other character a cell holding it.
TDirectoryEntry::TDigits Cells(QStringView picture) {
    TDirectoryEntry::TDigits cells{};
    for (qsizetype at = 0; at < picture.size(); ++at) {
        cells[at] = picture[at] == u'_' ? TDigitCell() : TDigitCell(picture[at].unicode());
    }
    return cells;
}

}  // namespace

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
        QTest::newRow("empty cells add nothing, blank cells a blank")
            << "1_ *" + QString(19, u'_') + "9"
            << "1 *9";
        QTest::newRow("blanks inside stay, blanks and empty cells at the end go")
            << "12  34" + QString(9, u' ') + QString(9, u'_') << "12  34";
        QTest::newRow("empty cells before the last digit") << QString(23, u'_') + "7"
                                                           << "7";
        QTest::newRow("leading blanks stay") << "  12" + QString(20, u'_') << "  12";
        QTest::newRow("characters beyond digits")
            << "\u00E8\u001B=\"" + QString(20, u' ') << "\u00E8\u001B=\"";
    }
    void number() {
        QFETCH(QString, cells);
        QFETCH(QString, number);
        TDirectoryEntry entry;
        entry.Digits = Cells(cells);
        QCOMPARE(SlotText::TNumberView(entry).View().toString(), number);
        QCOMPARE(SlotView::TNumber(entry).View().toString(), number);
        QCOMPARE(SlotText::Number(entry), number);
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
        QTest::newRow("a blank only at the last place")
            << QString(15, u' ') + "X" << QString(15, u' ') + "X";
    }
    void name() {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        TDirectoryEntry entry;
        entry.Name = stored;
        QCOMPARE(SlotText::NameView(entry).toString(), name);
        QCOMPARE(SlotText::Name(entry), name);
        // A view into the slot's own name, not a copy.
        QCOMPARE(SlotText::NameView(entry).data(), entry.Name.constData());
    }

    void slotDigits_data() {
        QTest::addColumn<int>("slot");
        QTest::newRow("first") << 0;
        QTest::newRow("one digit") << 7;
        QTest::newRow("two digits") << 10;
        QTest::newRow("three digits") << 123;
        QTest::newRow("last") << 999;
        QTest::newRow("far beyond the directory") << 2147483647;
    }
    void slotDigits() {
        QFETCH(int, slot);
        QCOMPARE(SlotText::TSlotDigits(slot).View().toString(), QString::number(slot));
    }
};

QTEST_GUILESS_MAIN(TSlotTextTest)
#include "tst_slottext.moc"
