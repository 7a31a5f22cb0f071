/*
 * Exercises the directory of slots: what a new one holds, how names and numbers are stored, which
 * names count as present, and which slot ranges are announced. Much of it rests on the difference
 * between an empty digit cell, which adds nothing to the number's text, and a cell holding a
 * blank, which adds one character. The notification rows run a function on a new directory, and
 * the recorded SlotsChanged signals are then turned into pairs of first and last slot for
 * comparison.
 */
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <utility>

#include "model/NumberDirectory.h"
#include "tests/model/ModelTest.h"

namespace {

const QString kBlankName(TNumberDirectory::NameWidth, QLatin1Char(' '));
// The text of a number whose cells all hold blanks. Cells that are empty give an empty string
// instead, and the tests below keep the two apart.
const QString kBlankNumber(TNumberDirectory::DigitCellCount, QLatin1Char(' '));
constexpr int kLastSlot = TNumberDirectory::SlotCount - 1;

using TDirectoryOperation = std::function<void(TNumberDirectory&)>;
using TRange = QPair<int, int>;
using TRanges = QList<TRange>;

// Turns each recorded emission into a pair of first and last slot, in order of emission. Both ends
// are included, so a change to slot 42 alone reads {42, 42}.
TRanges Ranges(const QSignalSpy& spy) {
    TRanges ranges;
    for (const QList<QVariant>& args : spy) {
        ranges.append({args.at(0).toInt(), args.at(1).toInt()});
    }
    return ranges;
}

// Gives each slot a name of its own, its number in decimal, so that a test can tell whether names
// were kept in their places. The number fills 11 cells, and StoreEntry puts blanks in the other
// 13.
void FillEverySlot(TNumberDirectory& directory) {
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        directory.StoreEntry(s, QString::number(s), QStringLiteral("0123456789*"));
    }
}

}  // namespace

void TModelTest::newDirectoryHoldsStartupValues() {
    TNumberDirectory directory;
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        QVERIFY(directory.Entry(s).Name.isEmpty());
        QCOMPARE(directory.Entry(s).NumberText(), kBlankNumber);
    }
}

void TModelTest::wholeDirectoryOperations_data() {
    QTest::addColumn<TDirectoryOperation>("operation");
    QTest::addColumn<bool>("namesKept");
    QTest::addColumn<QString>("numberText");

    // Start-up leaves blanks in the cells, so the text has the full width. The two clearing
    // operations below leave the cells empty, so their text has no characters.
    QTest::newRow("start-up values: names empty, cells blank")
        << TDirectoryOperation(&TNumberDirectory::ApplyStartupValues) << false << kBlankNumber;
    QTest::newRow("clear numbers keeps names")
        << TDirectoryOperation(&TNumberDirectory::ClearNumbers) << true << QString();
    QTest::newRow("clear all empties names")
        << TDirectoryOperation(&TNumberDirectory::ClearAll) << false << QString();
}

void TModelTest::wholeDirectoryOperations() {
    QFETCH(TDirectoryOperation, operation);
    QFETCH(bool, namesKept);
    QFETCH(QString, numberText);

    TNumberDirectory directory;
    FillEverySlot(directory);
    // The spy starts after the filling, which announces slots on its own account.
    QSignalSpy changed(&directory, &TNumberDirectory::SlotsChanged);
    operation(directory);

    QCOMPARE(Ranges(changed), TRanges({{0, kLastSlot}}));
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        const TDirectoryEntry& entry = directory.Entry(s);
        // StoreEntry padded the names, so slot 12 is expected to hold "12" and 14 blanks.
        const QString name = namesKept ? QString::number(s).leftJustified(16) : QString();
        QCOMPARE(entry.Name, name);
        QCOMPARE(entry.NumberText(), numberText);
    }
}

void TModelTest::numberTextJoinsCells() {
    TDirectoryEntry entry;
    // Cells 1 and 4 to 22 stay empty and are skipped, while the blank in cell 2 is kept. The text
    // therefore has four characters, and a character's place in it need not be its cell number.
    entry.Digits[0] = TDigitCell(u'1');
    entry.Digits[2] = TDigitCell(u' ');
    entry.Digits[3] = TDigitCell(u'*');
    entry.Digits[23] = TDigitCell(u'9');
    QCOMPARE(entry.NumberText(), QStringLiteral("1 *9"));
}

void TModelTest::hasName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("named");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("16 blanks") << kBlankName << false;
    // Only an empty name and one of exactly 16 blanks count as no name. Fewer blanks do count as a
    // name, so a test that trims first would break this row and the next.
    QTest::newRow("5 blanks") << QStringLiteral("     ") << true;
    QTest::newRow("15 blanks") << QString(15, QLatin1Char(' ')) << true;
    QTest::newRow("filled name") << QStringLiteral("ANNA").leftJustified(16) << true;
    QTest::newRow("leading blank") << QStringLiteral(" A") << true;
}

void TModelTest::hasName() {
    QFETCH(QString, name);
    QFETCH(bool, named);

    TDirectoryEntry entry;
    entry.Name = name;
    QCOMPARE(entry.HasName(), named);
}

void TModelTest::nameIsCutToWidth() {
    TNumberDirectory directory;
    // 19 letters go in, and the first 16, A to P, must remain.
    directory.SetName(3, QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
    QCOMPARE(directory.Entry(3).Name, QStringLiteral("ABCDEFGHIJKLMNOP"));

    TDirectoryEntry entry;
    entry.Name = QStringLiteral("abcdefghijklmnopq");
    // The same entry is given once as an lvalue and once moved, as the cut must happen on both
    // ways in. The letters stay small: upper-casing belongs to StoreEntry, not to SetEntry.
    directory.SetEntry(4, entry);
    QCOMPARE(directory.Entry(4).Name, QStringLiteral("abcdefghijklmnop"));
    directory.SetEntry(5, std::move(entry));
    QCOMPARE(directory.Entry(5).Name, QStringLiteral("abcdefghijklmnop"));
}

void TModelTest::storeEntry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedNumber");

    // The name has 11 characters and gets 5 blanks; the number has 4 and gets 20.
    QTest::newRow("small letters upper-cased, filled to 16") << "mario rossi"
                                                             << "0123"
                                                             << "MARIO ROSSI     "
                                                             << "0123" + QString(20, ' ');
    // Upper-casing reaches the plain letters but leaves the accented one as it is, so a full
    // Unicode conversion of the name would fail here.
    QTest::newRow("accented small letter unchanged")
        << QStringLiteral("perché") << "5" << QStringLiteral("PERCHé          ")
        << "5" + QString(23, ' ');
    QTest::newRow("name of exactly 16 gets no blanks") << "abcdefghijklmnop"
                                                       << "1"
                                                       << "ABCDEFGHIJKLMNOP"
                                                       << "1" + QString(23, ' ');
    QTest::newRow("empty name stored as 16 blanks") << ""
                                                    << "1" << kBlankName << "1" + QString(23, ' ');
    QTest::newRow("24 characters fill every cell")
        << "X"
        << "012345678901234567890123"
        << "X" + QString(15, ' ') << "012345678901234567890123";
    // StoreEntry does not judge the number: the letter and the leading blank are stored as given.
    // The fifth character is a blank too and merges with the padding in the expected text.
    QTest::newRow("number stored without any test")
        << "Y"
        << " *#a "
        << "Y" + QString(15, ' ') << " *#a" + QString(20, ' ');
    QTest::newRow("24 blanks as after start-up")
        << "" << kBlankNumber << kBlankName << kBlankNumber;
}

void TModelTest::storeEntry() {
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, storedName);
    QFETCH(QString, storedNumber);

    TNumberDirectory directory;
    directory.StoreEntry(7, name, number);
    QCOMPARE(directory.Entry(7).Name, storedName);
    QCOMPARE(directory.Entry(7).NumberText(), storedNumber);
    // Cells past the end of the number must hold blanks, not be empty.
    for (const TDigitCell cell : directory.Entry(7).Digits) {
        QVERIFY(!cell.IsEmpty());
    }
}

void TModelTest::storeOverwritesLongerNumber() {
    TNumberDirectory directory;
    directory.StoreEntry(999, QStringLiteral("LUNGO"), QStringLiteral("012345678901"));
    directory.StoreEntry(999, QStringLiteral("corto"), QStringLiteral("98765"));

    const TDirectoryEntry& entry = directory.Entry(999);
    QCOMPARE(entry.Name, QStringLiteral("CORTO           "));
    QCOMPARE(entry.NumberText(), QStringLiteral("98765") + QString(19, ' '));
    // The first number reached cell 11. If the second store wrote only its own five characters,
    // cells 5 to 11 would still read "5678901".
    for (int d = 5; d < TNumberDirectory::DigitCellCount; ++d) {
        QCOMPARE(entry.Digits[d], TDigitCell(u' '));
    }
}

void TModelTest::directoryNotifications_data() {
    QTest::addColumn<TDirectoryOperation>("operation");
    QTest::addColumn<TRanges>("emitted");

    QTest::newRow("store: its slot once") << TDirectoryOperation([](TNumberDirectory& d) {
        d.StoreEntry(42, QStringLiteral("a"), QStringLiteral("1"));
    }) << TRanges{{42, 42}};
    // A new directory's cells already hold blanks, so writing a blank is no change.
    QTest::newRow("unchanged digit: nothing")
        << TDirectoryOperation([](TNumberDirectory& d) { d.SetDigit(3, 0, TDigitCell(u' ')); })
        << TRanges{};
    QTest::newRow("unchanged digits: nothing")
        << TDirectoryOperation([](TNumberDirectory& d) { d.SetDigits(3, d.Entry(3).Digits); })
        << TRanges{};
    QTest::newRow("unchanged entry: nothing")
        << TDirectoryOperation([](TNumberDirectory& d) { d.SetEntry(3, d.Entry(3)); }) << TRanges{};
    // The copy is a temporary, so this row covers the unchanged case for an entry passed as an
    // rvalue.
    QTest::newRow("unchanged entry taken over: nothing")
        << TDirectoryOperation(
               [](TNumberDirectory& d) { d.SetEntry(3, TDirectoryEntry(d.Entry(3))); })
        << TRanges{};
    QTest::newRow("entry taken over: its slot once")
        << TDirectoryOperation([](TNumberDirectory& d) {
               TDirectoryEntry entry = d.Entry(8);
               entry.Name = QStringLiteral("B");
               d.SetEntry(8, std::move(entry));
           })
        << TRanges{{8, 8}};
    // The expected range comes from SetName. The entry then arrives with 17 letters, and its name
    // is cut back to the stored 16 before the comparison; comparing first would announce the slot
    // twice.
    QTest::newRow("name past the width taken over, the same once cut: only the store before")
        << TDirectoryOperation([](TNumberDirectory& d) {
               d.SetName(2, QStringLiteral("ABCDEFGHIJKLMNOP"));
               TDirectoryEntry entry = d.Entry(2);
               entry.Name += QStringLiteral("Q");
               d.SetEntry(2, std::move(entry));
           })
        << TRanges{{2, 2}};
    QTest::newRow("digits of a slot: its slot once")
        << TDirectoryOperation([](TNumberDirectory& d) {
               TDirectoryEntry::TDigits digits = d.Entry(6).Digits;
               digits[0] = TDigitCell(u'1');
               // An empty cell differs from the blank stored at start-up, so this counts as a
               // change as well. Both changed cells are covered by one emission.
               digits[23] = TDigitCell();
               d.SetDigits(6, digits);
           })
        << TRanges{{6, 6}};
    // Slots 9, 5 and 7 change in that order, and the scope announces the span from the lowest to
    // the highest. Listeners are thus told of slots 6 and 8 too, though these did not change.
    QTest::newRow("scope: one range over what changed")
        << TDirectoryOperation([](TNumberDirectory& d) {
               TNumberDirectory::TUpdateScope scope(d);
               d.SetDigit(9, 0, TDigitCell(u'1'));
               d.SetName(5, QStringLiteral("B"));
               d.SetDigit(7, 23, TDigitCell());
           })
        << TRanges{{5, 9}};
    QTest::newRow("nested scopes around a whole-model operation")
        << TDirectoryOperation([](TNumberDirectory& d) {
               TNumberDirectory::TUpdateScope outer(d);
               d.SetDigit(9, 0, TDigitCell(u'1'));
               {
                   TNumberDirectory::TUpdateScope inner(d);
                   // Clearing widens the pending range from slot 9 to the whole directory. Nothing
                   // is emitted when the inner scope ends, and the later change to slot 5 already
                   // lies inside the range.
                   d.ClearNumbers();
               }
               d.SetName(5, QStringLiteral("B"));
           })
        << TRanges{{0, kLastSlot}};
    // The sort announces the whole range even here, where the directory is new and no slot has a
    // name.
    QTest::newRow("sort: whole range once")
        << TDirectoryOperation(&TNumberDirectory::SortByName) << TRanges{{0, kLastSlot}};
}

void TModelTest::directoryNotifications() {
    QFETCH(TDirectoryOperation, operation);
    QFETCH(TRanges, emitted);

    TNumberDirectory directory;
    QSignalSpy changed(&directory, &TNumberDirectory::SlotsChanged);
    // Scopes opened inside the operation end before it returns, so their signals are recorded by
    // the time the ranges are compared.
    operation(directory);
    QCOMPARE(Ranges(changed), emitted);
}
