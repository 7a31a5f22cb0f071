// Any received text as an image: decoding never reads outside the text, leaves the model
// untouched when it refuses the text, and otherwise leaves every setting in its range and
// every digit cell holding one character.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "link/EepromImage.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"

namespace {

bool InRange(int value, TDeviceSettings::TRange range) {
    return value >= range.Min && value <= range.Max;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Short inputs are stretched over a blank image so that most runs reach the full decode.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!bytes.isEmpty() && bytes.size() < TEepromImage::DecodedLength && (bytes[0] & 1)) {
        bytes = bytes.leftJustified(TEepromImage::Size, ' ');
    }
    const QString received = AnsiCodePage::Decode(bytes);

    // Built once: a new directory per run would cost more than the decoding.
    static TConfiguration configuration;
    configuration.ApplyStartupValues();
    const TDeviceSettings& settings = configuration.Settings;
    TNumberDirectory& directory = configuration.Directory;
    directory.StoreEntry(0, QStringLiteral("nome"), QStringLiteral("123"));
    const TDirectoryEntry before = directory.Entry(0);
    const int idCode = settings.IdCode();

    const bool decoded = TEepromImage::Decode(received, configuration);
    if (directory.Entry(0).Name != before.Name)
        abort();
    if (!decoded) {
        if (directory.Entry(0) != before || settings.IdCode() != idCode)
            abort();
        return 0;
    }
    if (!InRange(settings.IdCode(), TDeviceSettings::IdCodeRange) ||
        !InRange(settings.VolumeRx(), TDeviceSettings::VolumeRange) ||
        !InRange(settings.VolumeTx(), TDeviceSettings::VolumeRange) ||
        !InRange(settings.CompDelay(), TDeviceSettings::CompDelayRange)) {
        abort();
    }
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        for (const TDigitCell cell : directory.Entry(s).Digits) {
            if (cell.IsEmpty())
                abort();
        }
    }
    return 0;
}
