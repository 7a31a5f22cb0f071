#include <QtTest>

#include "link/EepromImage.h"
#include "link/KeptFields.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"
#include "model/ConfigurationSnapshot.h"

namespace {

// What a read of `image` gives; nothing when the image is refused.
std::optional<TConfigurationSnapshot> ReadBack(const QByteArray& image) {
    TConfiguration configuration;
    if (!TEepromImage::Decode(AnsiCodePage::Decode(image), configuration)) {
        return std::nullopt;
    }
    return TConfigurationSnapshot(configuration);
}

bool IsKept(int offset) {
    for (const TKeptField& field : KeptFields()) {
        if (offset >= field.Offset && offset < field.Offset + field.Length) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The fields the write's verification compares must be exactly the bytes a read gives back:
// one left out lets a wrong byte through, one too many reports a byte the dialer need not keep.
class TKeptFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void keptBytesAreWhatAReadGivesBack_data();
    void keptBytesAreWhatAReadGivesBack();
    void fieldsInReportOrder();
};

void TKeptFieldsTest::keptBytesAreWhatAReadGivesBack_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    QTest::newRow("header and reserved area") << 0 << 767;
    QTest::newRow("record of slot 0") << 768 << 799;
    QTest::newRow("record of slot 500") << 768 + 32 * 500 << 768 + 32 * 500 + 31;
    QTest::newRow("record of slot 999") << 32736 << 32767;
}

void TKeptFieldsTest::keptBytesAreWhatAReadGivesBack() {
    QFETCH(int, first);
    QFETCH(int, last);

    // Every flag clear and every setting away from 7, so a '7' changes whatever a read looks at.
    TConfiguration startup;
    const QByteArray image = TEepromImage::Encode(startup);
    const std::optional<TConfigurationSnapshot> base = ReadBack(image);
    QVERIFY(base);
    for (int offset = first; offset <= last; ++offset) {
        QByteArray changed = image;
        changed[offset] = '7';
        const bool readDiffers = ReadBack(changed) != base;
        QVERIFY2(readDiffers == IsKept(offset),
                 qPrintable(QStringLiteral("offset %1: %2 by a read, %3 among the kept fields")
                                .arg(offset)
                                .arg(readDiffers ? "seen" : "not seen")
                                .arg(IsKept(offset) ? "listed" : "not listed")));
    }
}

void TKeptFieldsTest::fieldsInReportOrder() {
    using TKind = TKeptField::TKind;
    const QList<TKeptField> fields = KeptFields();
    QCOMPARE(fields.size(), 1 + 4 + 11 + 1000);

    QList<std::pair<TKind, int>> expected{{TKind::Marker, 0}};
    for (int setting = 0; setting < 4; ++setting) {
        expected.append({TKind::Setting, setting});
    }
    for (int flag = 0; flag < 11; ++flag) {
        expected.append({TKind::Flag, flag});
    }
    for (int slot = 0; slot < 1000; ++slot) {
        expected.append({TKind::Slot, slot});
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QCOMPARE(std::pair(fields[i].Kind, fields[i].Index), expected[i]);
    }
}

QTEST_GUILESS_MAIN(TKeptFieldsTest)
#include "tst_keptfields.moc"
