#include "link/EepromImage.h"

#include <algorithm>

#include "link/EepromLayout.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"

using namespace EepromLayout;

namespace {

char DigitOf(int value) {
    return char(DigitZero + value);
}

int ValueOf(QChar ch) {
    return int(ch.unicode()) - DigitZero;
}

// Through the code page the image was decoded with, so every byte read comes back unchanged;
// a character the page cannot hold gives its low 8 bits. Below 0x100 both give the code itself
// (the page's byte of that value, or the low 8 bits of a C1 control it lacks), so only the
// rest is looked up.
char EncodeCell(TDigitCell cell) {
    if (cell.IsEmpty()) {
        return Blank;
    }
    const char16_t code = cell.Char();
    if (code < 0x100) {
        return char(code);
    }
    return AnsiCodePage::PageByte(QChar(code)).value_or(char(code & 0xFF));
}

TDigitCell DecodeCell(QChar ch) {
    return TDigitCell(ch == QLatin1Char(EmptyDigitMark) ? char16_t(Blank) : ch.unicode());
}

}  // namespace

QByteArray TEepromImage::Encode(const TConfiguration& configuration) {
    const TDeviceSettings& settings = configuration.Settings;
    const TNumberDirectory& directory = configuration.Directory;
    QByteArray image(ImageSize, Blank);
    char* bytes = image.data();

    bytes[MarkerOffset] = Marker;
    for (const SettingsTable::TSettingRow& row : SettingsTable::Settings) {
        bytes[row.ImageOffset] = DigitOf(settings.Value(row.Setting));
    }
    for (const TFixedByte& fixed : FixedBytes) {
        bytes[fixed.Offset] = fixed.Value;
    }
    for (const SettingsTable::TFlagRow& row : SettingsTable::Flags) {
        bytes[row.ImageOffset] = settings.OptionFlag(row.Flag) ? FlagSet : FlagClear;
    }

    for (int k = 0; k < ReservedBlockCount; ++k) {
        bytes[ReservedOffset + ReservedBlockSize * k] = ReservedMark;
    }

    for (int s = 0; s < RecordCount; ++s) {
        const TDirectoryEntry::TDigits& digits = directory.Entry(s).Digits;
        std::transform(digits.begin(), digits.end(), bytes + RecordOffset(s), EncodeCell);
    }
    return image;
}

bool TEepromImage::Decode(QStringView received, TConfiguration& configuration) {
    if (received.size() < DecodedLength || received[MarkerOffset] != QLatin1Char(Marker)) {
        return false;
    }
    TDeviceSettings& settings = configuration.Settings;
    TNumberDirectory& directory = configuration.Directory;

    TDeviceSettings::TUpdateScope settingsScope(settings);
    TNumberDirectory::TUpdateScope directoryScope(directory);

    for (const SettingsTable::TSettingRow& row : SettingsTable::Settings) {
        settings.SetValue(row.Setting, ValueOf(received[row.ImageOffset]));
    }
    for (const SettingsTable::TFlagRow& row : SettingsTable::Flags) {
        settings.SetOptionFlag(row.Flag, received[row.ImageOffset] != QLatin1Char(FlagClear));
    }

    for (int s = 0; s < RecordCount; ++s) {
        const QChar* record = received.data() + RecordOffset(s);
        TDirectoryEntry::TDigits digits;
        for (int d = 0; d < RecordDigitCount; ++d) {
            digits[d] = DecodeCell(record[d]);
        }
        directory.SetDigits(s, digits);
    }
    return true;
}
