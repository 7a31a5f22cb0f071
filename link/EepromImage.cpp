#include "link/EepromImage.h"

#include "link/EepromLayout.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"

using namespace EepromLayout;

static_assert(TEepromImage::Size == ImageSize);
static_assert(TEepromImage::DecodedLength == EepromLayout::DecodedLength);
static_assert(RecordCount == TNumberDirectory::SlotCount);
static_assert(RecordDigitCount == TNumberDirectory::DigitCellCount);
static_assert(FlagOffsets.size() == TDeviceSettings::FlagCount);

namespace {

char DigitOf(int value) {
    return char(DigitZero + value);
}

int ValueOf(QChar ch) {
    return int(ch.unicode()) - DigitZero;
}

// Through the code page the image was decoded with, so every byte read comes back unchanged;
// a character the page cannot hold gives its low 8 bits. Below 0x80 (digits, '*' and blanks,
// what cells normally hold) the page keeps every code as it is, so only the rest is looked up.
char EncodeCell(TDigitCell cell) {
    if (cell.IsEmpty()) {
        return Blank;
    }
    const char16_t code = cell.Char();
    if (code < 0x80) {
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
    bytes[IdCodeOffset] = DigitOf(settings.IdCode());
    bytes[VolumeRxOffset] = DigitOf(settings.VolumeRx());
    bytes[VolumeTxOffset] = DigitOf(settings.VolumeTx());
    bytes[CompDelayOffset] = DigitOf(settings.CompDelay());
    for (const TFixedByte& fixed : FixedBytes) {
        bytes[fixed.Offset] = fixed.Value;
    }
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        bytes[FlagOffsets[i]] = settings.OptionFlag(i) ? FlagSet : FlagClear;
    }

    for (int k = 0; k < ReservedBlockCount; ++k) {
        bytes[ReservedOffset + ReservedBlockSize * k] = ReservedMark;
    }

    for (int s = 0; s < RecordCount; ++s) {
        const TDirectoryEntry& entry = directory.Entry(s);
        char* record = bytes + RecordOffset(s);
        for (int d = 0; d < RecordDigitCount; ++d) {
            record[d] = EncodeCell(entry.Digits[d]);
        }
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

    settings.SetIdCode(ValueOf(received[IdCodeOffset]));
    settings.SetCompDelay(ValueOf(received[CompDelayOffset]));
    settings.SetVolumeRx(ValueOf(received[VolumeRxOffset]));
    settings.SetVolumeTx(ValueOf(received[VolumeTxOffset]));
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        settings.SetOptionFlag(i, received[FlagOffsets[i]] != QLatin1Char(FlagClear));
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
