#include "file/ConfigWriter.h"

#include "file/ConfigFormat.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"

using namespace ConfigFormat;

namespace {

constexpr int kHeaderLineCount = 1 + int(ValueLines.size()) + FillerLineCount;
constexpr int kRecordLength = NameFieldWidth + NumberFieldWidth + LineEndWidth;

int SettingValue(const TDeviceSettings& settings, TSetting setting) {
    switch (setting) {
        case TSetting::IdCode:
            return settings.IdCode();
        case TSetting::VolumeRx:
            return settings.VolumeRx();
        case TSetting::VolumeTx:
            return settings.VolumeTx();
        case TSetting::CompDelay:
            return settings.CompDelay();
    }
    return 0;
}

QByteArray ValueLineText(const TDeviceSettings& settings, const TValueLine& line) {
    switch (line.Kind) {
        case TLineKind::Setting:
            return QByteArray::number(SettingValue(settings, line.Setting));
        case TLineKind::Flag:
            return QByteArray(1, settings.OptionFlag(line.Flag) ? FlagSet : FlagClear);
        case TLineKind::Fixed:
            return QByteArray(1, line.Text);
    }
    return QByteArray();
}

// Characters the page cannot hold are written as '?' (see AnsiCodePage), never as 0x1A.
QByteArray Field(QStringView text, int width) {
    return AnsiCodePage::Encode(text).left(width).leftJustified(width, FieldFill);
}

}  // namespace

QByteArray ConfigFileBytes(const TConfiguration& configuration) {
    QByteArray bytes;
    bytes.reserve(kHeaderLineCount * 3 + TNumberDirectory::SlotCount * kRecordLength);
    auto appendLine = [&bytes](const QByteArray& text) { bytes.append(text).append(LineEnd); };

    appendLine(QByteArray(1, Marker));
    for (const TValueLine& line : ValueLines) {
        appendLine(ValueLineText(configuration.Settings, line));
    }
    for (int i = 0; i < FillerLineCount; ++i) {
        appendLine(QByteArray(1, FillerMark));
    }
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        const TDirectoryEntry& entry = configuration.Directory.Entry(s);
        appendLine(Field(entry.Name, NameFieldWidth) + Field(entry.NumberText(), NumberFieldWidth));
    }
    return bytes;
}
