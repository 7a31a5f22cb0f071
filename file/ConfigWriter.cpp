#include "file/ConfigWriter.h"

#include <algorithm>

#include "file/ConfigFormat.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"

using namespace ConfigFormat;

namespace {

QByteArray ValueLineText(const TDeviceSettings& settings, const TValueLine& line) {
    switch (line.Kind) {
        case TLineKind::Setting:
            return QByteArray::number(settings.Value(line.Setting));
        case TLineKind::Flag:
            return QByteArray(1, settings.OptionFlag(line.Flag) ? FlagSet : FlagClear);
        case TLineKind::Fixed:
            return QByteArray(1, line.Text);
    }
    return QByteArray();
}

// Writes the text's first `width` characters at `out`, one byte each, filled up with blanks.
// Characters the page cannot hold are written as '?' (see AnsiCodePage), never as 0x1A.
// Written in place: a record a few temporaries long made saving, and the checks that save on
// every run, several times slower under the sanitizers.
char* PutField(char* out, QStringView text, int width) {
    const qsizetype used = qMin(text.size(), qsizetype(width));
    for (qsizetype i = 0; i < used; ++i) {
        out[i] = AnsiCodePage::ToByte(text[i]);
    }
    std::fill(out + used, out + width, FieldFill);
    return out + width;
}

// The slot's number text (its cells in order, an empty cell adding nothing) as PutField writes
// it; the cells are as many as the field is wide.
char* PutNumberField(char* out, const TDirectoryEntry& entry) {
    char* const end = out + NumberFieldWidth;
    for (const TDigitCell cell : entry.Digits) {
        if (!cell.IsEmpty()) {
            *out++ = AnsiCodePage::ToByte(QChar(cell.Char()));
        }
    }
    std::fill(out, end, FieldFill);
    return end;
}

}  // namespace

QByteArray ConfigFileBytes(const TConfiguration& configuration) {
    QByteArray bytes;
    bytes.reserve(WrittenSize);
    auto appendLine = [&bytes](const QByteArray& text) { bytes.append(text).append(LineEnd); };

    appendLine(QByteArray(1, Marker));
    for (const TValueLine& line : ValueLines) {
        appendLine(ValueLineText(configuration.Settings, line));
    }
    for (int i = 0; i < FillerLineCount; ++i) {
        appendLine(QByteArray(1, FillerMark));
    }
    const qsizetype recordsStart = bytes.size();
    bytes.resize(recordsStart + RecordCount * RecordLength);
    char* out = bytes.data() + recordsStart;
    for (int s = 0; s < RecordCount; ++s) {
        const TDirectoryEntry& entry = configuration.Directory.Entry(s);
        out = PutField(out, entry.Name, NameFieldWidth);
        out = PutNumberField(out, entry);
        out = std::copy_n(LineEnd, LineEndWidth, out);
    }
    return bytes;
}
