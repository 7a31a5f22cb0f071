#include "file/ConfigWriter.h"

#include <QtGlobal>
#include <algorithm>

#include "file/ConfigFormat.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"

using namespace ConfigFormat;

namespace {

// A header line's one character: every setting's range is of single digits.
char ValueLineChar(const TDeviceSettings& settings, const TValueLine& line) {
    switch (line.Kind) {
        case TLineKind::Setting:
            return char(DigitZero + settings.Value(line.Setting));
        case TLineKind::Flag:
            return settings.OptionFlag(line.Flag) ? FlagSet : FlagClear;
        case TLineKind::Fixed:
            return line.Text;
    }
    return line.Text;
}

char* PutLineEnd(char* out) {
    return std::copy_n(LineEnd, LineEndWidth, out);
}

char* PutHeaderLine(char* out, char text) {
    *out++ = text;
    return PutLineEnd(out);
}

// Writes the text's first `width` characters at `out`, one byte each, filled up with blanks.
// Characters the page cannot hold are written as '?' (see AnsiCodePage), never as 0x1A.
// Written in place: a record a few temporaries long made saving, and the checks that save on
// every run, several times slower under the sanitizers. A text of code units that are their own
// bytes, as a file's names mostly are, is found so and copied in loops without a branch per
// character, which the compiler widens.
char* PutField(char* out, QStringView text, int width) {
    const qsizetype used = qMin(text.size(), qsizetype(width));
    const char16_t* const units = text.utf16();
    int others = 0;
    for (qsizetype i = 0; i < used; ++i) {
        others += AnsiCodePage::IsOwnByte(units[i]) ? 0 : 1;
    }
    if (others == 0) {
        for (qsizetype i = 0; i < used; ++i) {
            out[i] = char(units[i]);
        }
    } else {
        for (qsizetype i = 0; i < used; ++i) {
            out[i] = AnsiCodePage::ToByte(text[i]);
        }
    }
    std::fill(out + used, out + width, FieldFill);
    return out + width;
}

// The slot's number text (its cells in order, an empty cell adding nothing) as PutField writes
// it; the cells are as many as the field is wide. Cells none of which is empty, each its own
// byte (AnsiCodePage::IsOwnByte, told of the cell itself: an empty one holds no code unit), are
// copied as PutField copies such a text.
char* PutNumberField(char* out, const TDirectoryEntry& entry) {
    int others = 0;
    for (const TDigitCell cell : entry.Digits) {
        others += cell.HoldsBelow(AnsiCodePage::OwnCodesStart) &&
                          cell != TDigitCell(AnsiCodePage::Substitute)
                      ? 0
                      : 1;
    }
    if (others == 0) {
        for (int i = 0; i < NumberFieldWidth; ++i) {
            out[i] = char(entry.Digits[i].Char());
        }
        return out + NumberFieldWidth;
    }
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

// Every line straight into the one buffer of the file's size.
QByteArray ConfigFileBytes(const TConfiguration& configuration) {
    QByteArray bytes(WrittenSize, Qt::Uninitialized);
    char* out = bytes.data();
    out = PutHeaderLine(out, Marker);
    for (const TValueLine& line : ValueLines) {
        out = PutHeaderLine(out, ValueLineChar(configuration.Settings, line));
    }
    for (int i = 0; i < FillerLineCount; ++i) {
        out = PutHeaderLine(out, FillerMark);
    }
    for (const TDirectoryEntry& entry : configuration.Directory.Entries()) {
        out = PutField(out, entry.Name, NameFieldWidth);
        out = PutNumberField(out, entry);
        out = PutLineEnd(out);
    }
    Q_ASSERT(out == bytes.data() + bytes.size());
    return bytes;
}
