/*
 * Checks SortByName in two ways: small directories with a written-out result, and seeded random
 * directories compared with a plain reference sort. The tests fill a directory through its
 * setters, sort it and read the slots back through Entry, expecting the named entries packed from
 * slot 0 on and default entries behind them. The reference reads the same directory that the sort
 * rearranges, so it has to be computed first. In the random directories the digits carry the
 * slot's original number, which makes two equal names in the wrong order show up as a difference.
 */
#include <QRandomGenerator>
#include <QtTest>
#include <vector>

#include "model/NumberDirectory.h"
#include "tests/model/ModelTest.h"

namespace {

constexpr int kSlots = TNumberDirectory::SlotCount;
// Just this exact run of blanks counts as no name; a shorter run is a name and takes part in the
// sort.
const QString kBlankName(TNumberDirectory::NameWidth, QLatin1Char(' '));

// The slot's own number as its digits, so every entry can be followed through the sort.
QString NumberOf(int slot) {
    return QString::number(slot).rightJustified(4, QLatin1Char('0'));
}

QStringList NamesOf(const TNumberDirectory& directory, int count) {
    QStringList names;
    for (int s = 0; s < count; ++s) {
        names.append(directory.Entry(s).Name);
    }
    return names;
}

// A failed QCOMPARE returns from this helper alone: the failure is recorded, but the calling test
// runs on.
void VerifyEmptyFrom(const TNumberDirectory& directory, int first) {
    for (int s = first; s < kSlots; ++s) {
        QCOMPARE(directory.Entry(s), TDirectoryEntry());
    }
}

// Compaction, then exchange passes until one pass exchanges nothing: slow, but plainly
// the intended result.
std::vector<TDirectoryEntry> ExchangeSorted(const TNumberDirectory& directory) {
    // Elements past the last named entry keep their default value and so stand for the emptied
    // slots.
    std::vector<TDirectoryEntry> ordered(kSlots);
    int k = 0;
    for (int s = 0; s < kSlots; ++s) {
        const QString& name = directory.Entry(s).Name;
        if (!name.isEmpty() && name != kBlankName) {
            ordered[k++] = directory.Entry(s);
        }
    }
    // Compares code units, then lengths: ANNA and ANNABELLA agree over four units and 4 > 9 is
    // false, so ANNA stays in front.
    auto greater = [](const QString& a, const QString& b) {
        for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i].unicode() != b[i].unicode()) {
                return a[i].unicode() > b[i].unicode();
            }
        }
        return a.size() > b.size();
    };
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int j = 0; j + 1 < k; ++j) {
            // The comparison is strict, so equal names keep their slot order; exchanging them too
            // would keep the loop running forever.
            if (greater(ordered[j].Name, ordered[j + 1].Name)) {
                std::swap(ordered[j], ordered[j + 1]);
                exchanged = true;
            }
        }
    }
    return ordered;
}

// Names from a small alphabet so that ties and prefixes are common. A high surrogate sorts
// before U+FF21 by code unit, but after it by code point.
QString RandomName(QRandomGenerator& random) {
    static const char16_t alphabet[] = {u' ', u'1', u'A', u'B', u'a', u'\u00C9', 0xD83D, 0xFF21};
    switch (random.bounded(6)) {
        case 0:
            return QString();
        case 1:
            return kBlankName;
        default:
            break;
    }
    QString name;
    // The upper bound is exclusive, so a name has 1 to 4 characters.
    const int length = random.bounded(1, 5);
    for (int i = 0; i < length; ++i) {
        name.append(QChar(alphabet[random.bounded(int(std::size(alphabet)))]));
    }
    // A name drawn as blanks only turns into the blank name when filled, and is then dropped by
    // the sort.
    return random.bounded(2) ? name.leftJustified(TNumberDirectory::NameWidth) : name;
}

}  // namespace

void TModelTest::sortExample() {
    TNumberDirectory directory;
    directory.StoreEntry(0, QStringLiteral("BRUNO"), QStringLiteral("111"));
    // This slot has a digit but no name, and slot 3 a number but no name: both must vanish,
    // leaving three entries.
    directory.SetDigit(1, 0, TDigitCell(u'9'));
    directory.StoreEntry(2, QStringLiteral("ANNA"), QStringLiteral("222"));
    directory.StoreEntry(3, QString(), QStringLiteral("444"));
    directory.StoreEntry(4, QStringLiteral("CARLO"), QStringLiteral("333"));

    directory.SortByName();

    const QStringList names = {"ANNA", "BRUNO", "CARLO"};
    const QStringList numbers = {"222", "111", "333"};
    for (int s = 0; s < 3; ++s) {
        QCOMPARE(directory.Entry(s).Name, names[s].leftJustified(16));
        QCOMPARE(directory.Entry(s).NumberText(), numbers[s].leftJustified(24));
    }
    VerifyEmptyFrom(directory, 3);
}

void TModelTest::sortWithoutNamesEmptiesEverySlot() {
    TNumberDirectory directory;
    directory.StoreEntry(10, QString(), QStringLiteral("123"));
    directory.SortByName();
    VerifyEmptyFrom(directory, 0);
}

void TModelTest::sortOrder_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("blank, digit, capital, small, accented")
        << QStringList{QStringLiteral("\u00C0"), "a", "A", "0", " "}
        << QStringList{" ", "0", "A", "a", QStringLiteral("\u00C0")};
    QTest::newRow("prefix before the longer name")
        << QStringList{"ANNABELLA", "ANNA"} << QStringList{"ANNA", "ANNABELLA"};
    QTest::newRow("filled ANNA before filled ANNABELLA")
        << QStringList{QString("ANNABELLA").leftJustified(16), QString("ANNA").leftJustified(16)}
        << QStringList{QString("ANNA").leftJustified(16), QString("ANNABELLA").leftJustified(16)};
    // U+1F600 is stored as D83D DE00, and D83D is less than FF21.
    QTest::newRow("code unit, not code point")
        << QStringList{QStringLiteral("\uFF21"), QString::fromUtf16(u"\U0001F600")}
        << QStringList{QString::fromUtf16(u"\U0001F600"), QStringLiteral("\uFF21")};
    QTest::newRow("a name of 5 blanks stays")
        << QStringList{"B", "     "} << QStringList{"     ", "B"};
}

void TModelTest::sortOrder() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);

    TNumberDirectory directory;
    for (int s = 0; s < names.size(); ++s) {
        // SetName keeps the name at the length given, which the rows with unfilled names depend
        // on.
        directory.SetName(s, names[s]);
    }
    directory.SortByName();
    QCOMPARE(NamesOf(directory, int(sorted.size())), sorted);
    VerifyEmptyFrom(directory, int(sorted.size()));
}

void TModelTest::sortMatchesExchangeSort_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("filledSlots");

    QTest::newRow("full directory, seed 1") << 1u << kSlots;
    QTest::newRow("full directory, seed 2") << 2u << kSlots;
    // The number counts draws, not slots: a slot drawn twice is overwritten, so fewer may end up
    // filled.
    QTest::newRow("half directory, seed 3") << 3u << kSlots / 2;
    QTest::newRow("a few slots, seed 4") << 4u << 12;
}

void TModelTest::sortMatchesExchangeSort() {
    QFETCH(quint32, seed);
    QFETCH(int, filledSlots);

    QRandomGenerator random(seed);
    TNumberDirectory directory;
    directory.ClearAll();
    for (int i = 0; i < filledSlots; ++i) {
        const int slot = random.bounded(kSlots);
        // StoreEntry also writes the name, so it has to come before SetName.
        directory.StoreEntry(slot, QString(), NumberOf(slot));
        directory.SetName(slot, RandomName(random));
    }
    const std::vector<TDirectoryEntry> expected = ExchangeSorted(directory);

    directory.SortByName();
    for (int s = 0; s < kSlots; ++s) {
        QCOMPARE(directory.Entry(s), expected[s]);
    }
}
