#include "cli/device/KeptBytes.h"

#include <algorithm>

#include "link/EepromLayout.h"
#include "model/AnsiCodePage.h"
#include "model/DeviceSettings.h"
#include "model/SettingsText.h"
#include "model/SlotText.h"

namespace {

// Bytes missing from a short image read as nothing, so they differ from any written byte.
QString Field(const QByteArray& image, int offset, int length) {
    return AnsiCodePage::Decode(
        QByteArrayView(image).sliced(std::min<qsizetype>(offset, image.size()),
                                     std::clamp<qsizetype>(image.size() - offset, 0, length)));
}

void Compare(const QString& what, const QByteArray& written, const QByteArray& read, int offset,
             int length, QStringList& differences) {
    const QString before = Field(written, offset, length);
    const QString after = Field(read, offset, length);
    if (before != after) {
        // The window's captions of the settings already end with a colon.
        const QString label = what.endsWith(QLatin1Char(':')) ? what : what + QLatin1Char(':');
        differences << QStringLiteral("%1 written \"%2\", read \"%3\"")
                           .arg(label, SlotText::WithoutTrailingBlanks(before),
                                SlotText::WithoutTrailingBlanks(after));
    }
}

}  // namespace

QStringList KeptByteDifferences(const QByteArray& written, const QByteArray& read) {
    using namespace EepromLayout;
    QStringList differences;
    Compare(QStringLiteral("marker"), written, read, MarkerOffset, 1, differences);
    // In the order of the captions.
    const int settingOffsets[] = {IdCodeOffset, VolumeRxOffset, VolumeTxOffset, CompDelayOffset};
    const QStringList captions = SettingsText::Captions();
    for (qsizetype setting = 0; setting < captions.size(); ++setting) {
        Compare(captions[setting], written, read, settingOffsets[setting], 1, differences);
    }
    for (int flag = 0; flag < TDeviceSettings::FlagCount; ++flag) {
        Compare(TDeviceSettings::FlagCaption(flag), written, read, FlagOffsets[flag], 1,
                differences);
    }
    for (int slot = 0; slot < RecordCount; ++slot) {
        Compare(QStringLiteral("slot %1").arg(slot), written, read, RecordOffset(slot),
                RecordDigitCount, differences);
    }
    return differences;
}
