/*
 * Lists, in words, the kept fields in which two images differ. KeptByteDifferences() walks the
 * field table, cuts the same range out of both images, compares the decoded text and labels a
 * mismatch by the field's kind. Bytes outside the table are not looked at.
 */
#include "cli/device/KeptBytes.h"

#include <algorithm>

#include "link/KeptFields.h"
#include "model/AnsiCodePage.h"
#include "model/DeviceSettings.h"
#include "model/SlotText.h"

namespace {

// Bytes missing from a short image read as nothing, so they differ from any written byte.
QString Field(const QByteArray& image, int offset, int length) {
    // Start and length are both clamped because sliced() needs a range inside the array: for
    // offset 100 and length 8, an image of 104 bytes gives 4 bytes and one of 90 gives none.
    return AnsiCodePage::Decode(
        QByteArrayView(image).sliced(std::min<qsizetype>(offset, image.size()),
                                     std::clamp<qsizetype>(image.size() - offset, 0, length)));
}

QString Name(const TKeptField& field) {
    switch (field.Kind) {
        case TKeptField::TKind::Marker:
            return QStringLiteral("marker");
        case TKeptField::TKind::Setting:
            return SettingsTable::Settings.at(field.Index).Caption.toString();
        case TKeptField::TKind::Flag:
            return TDeviceSettings::FlagCaption(field.Index);
        case TKeptField::TKind::Slot:
            return QStringLiteral("slot %1").arg(field.Index);
    }
    return QString();
}

}  // namespace

QStringList KeptByteDifferences(const QByteArray& written, const QByteArray& read) {
    QStringList differences;
    for (const TKeptField& field : KeptFields()) {
        const QString before = Field(written, field.Offset, field.Length);
        const QString after = Field(read, field.Offset, field.Length);
        // Compared before the text is trimmed for display, so a difference in trailing blanks
        // alone still counts.
        if (before != after) {
            // The window's captions of the settings already end with a colon.
            const QString name = Name(field);
            const QString label = name.endsWith(QLatin1Char(':')) ? name : name + QLatin1Char(':');
            differences << QStringLiteral("%1 written \"%2\", read \"%3\"")
                               .arg(label, SlotText::WithoutTrailingBlanks(before),
                                    SlotText::WithoutTrailingBlanks(after));
        }
    }
    return differences;
}
