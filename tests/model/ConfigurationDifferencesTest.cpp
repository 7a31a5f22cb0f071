/*
 * Checks what ConfigurationDifferences reports for two configurations and in which order it lists
 * the results. In the first test both sides start from the reset defaults, a change stored in the
 * row as a function is applied to the second side, and the returned list is compared with the
 * expected one. The second test leaves settings and flags alone and varies a single slot's name,
 * to pin down when two names count as equal. Both tests call the comparison with its arguments in
 * either order and expect the same list.
 */
#include <QtTest>
#include <functional>

#include "model/Configuration.h"
#include "model/ConfigurationDifferences.h"
#include "tests/model/ModelTest.h"

namespace {

using TChange = std::function<void(TConfiguration&)>;
using TField = TConfigurationDifference::TField;
using TDifferences = QList<TConfigurationDifference>;

}  // namespace

// The macro specialises one of Qt's templates, so it has to stand at global scope, after the
// unnamed namespace. It lets a change travel through a test data column.
Q_DECLARE_METATYPE(TChange)

void TModelTest::configurationDifferences_data() {
    QTest::addColumn<TChange>("change");
    QTest::addColumn<TDifferences>("differences");

    QTest::newRow("none") << TChange([](TConfiguration&) {}) << TDifferences{};
    QTest::newRow("a setting, by its place in the settings' order")
        << TChange([](TConfiguration& c) { c.Settings.SetVolumeTx(8); })
        << TDifferences{{TField::Setting, 2}};
    QTest::newRow("a flag") << TChange([](TConfiguration& c) {
        c.Settings.SetOptionFlag(TDeviceSettings::RingTone, true);
    }) << TDifferences{{TField::Flag, TDeviceSettings::RingTone}};
    // The higher slot is stored first, yet slot 3 is expected before slot 999: the list follows
    // slot numbers, not the order of the edits.
    QTest::newRow("a slot's number, and another's name") << TChange([](TConfiguration& c) {
        c.Directory.StoreEntry(999, QString(), QStringLiteral("12"));
        c.Directory.StoreEntry(3, QStringLiteral("anna"), QString());
    }) << TDifferences{{TField::Slot, 3}, {TField::Slot, 999}};
    // The edits run in the reverse of the expected order, so a list kept in order of change would
    // fail here.
    QTest::newRow("settings, then flags, then slots") << TChange([](TConfiguration& c) {
        c.Directory.StoreEntry(0, QStringLiteral("X"), QStringLiteral("1"));
        c.Settings.SetOptionFlag(0, true);
        c.Settings.SetIdCode(8);
    }) << TDifferences{{TField::Setting, 0}, {TField::Flag, 0}, {TField::Slot, 0}};
    // A ".dat" file gives every slot a name of 16 blanks and 24 blank cells; the window's
    // emptied slots hold nothing at all. Both show as an empty slot.
    QTest::newRow("blanks against empty cells") << TChange([](TConfiguration& c) {
        c.Directory.StoreEntry(5, QString(), QStringLiteral("    "));
    }) << TDifferences{};
}

void TModelTest::configurationDifferences() {
    QFETCH(TChange, change);
    QFETCH(TDifferences, differences);
    TConfiguration a;
    a.ApplyResetDefaults();
    TConfiguration b;
    b.ApplyResetDefaults();
    change(b);
    QCOMPARE(ConfigurationDifferences(a, b), differences);
    QCOMPARE(ConfigurationDifferences(b, a), differences);
}

void TModelTest::slotNamesCompared_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("differ");
    QTest::newRow("padded and not") << "ANNA"
                                    << "ANNA            " << false;
    QTest::newRow("a blank more") << "A "
                                  << "A" << false;
    QTest::newRow("empty and blanks") << ""
                                      << "                " << false;
    QTest::newRow("one a start of the other") << "ANNA"
                                              << "ANNAB" << true;
    // The names share "AN", but what remains of the longer one is " NA". The remainder must be
    // blank to its end for the names to be equal; a blank as its first character is not enough.
    QTest::newRow("alike up to a blank, a letter after it") << "AN NA"
                                                            << "AN" << true;
    QTest::newRow("a letter after blanks") << "A  B"
                                           << "A   " << true;
    QTest::newRow("empty and a letter") << ""
                                        << "A" << true;
    QTest::newRow("a leading blank") << " A"
                                     << "A" << true;
    QTest::newRow("parting at the first character") << "ANNA"
                                                    << "BRUNO" << true;
}

// Names are compared as they are shown, without their trailing blanks, from either side.
void TModelTest::slotNamesCompared() {
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, differ);
    TConfiguration a;
    TConfiguration b;
    // SetEntry keeps the name's padding as given. StoreEntry would fill both names to 16
    // characters, and the rows about missing blanks would then compare identical strings.
    a.Directory.SetEntry(7, TDirectoryEntry{left, {}});
    b.Directory.SetEntry(7, TDirectoryEntry{right, {}});
    const TDifferences expected = differ ? TDifferences{{TField::Slot, 7}} : TDifferences{};
    QCOMPARE(ConfigurationDifferences(a, b), expected);
    QCOMPARE(ConfigurationDifferences(b, a), expected);
}
