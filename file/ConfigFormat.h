#pragma once

#include <QtGlobal>
#include <array>

#include "model/DirectoryEntry.h"
#include "model/NumberDirectory.h"
#include "model/SettingsTable.h"

// The lines of a ".dat" configuration file: 8-bit text, CR LF after every line. Line 1 is the
// marker, then come the value lines (each setting and flag on the line SettingsTable gives it,
// fixed texts between them), the filler lines, and one record per slot.
namespace ConfigFormat {

constexpr char Marker = 'A';        // first character of line 1
constexpr char LineEnd[] = "\r\n";  // after every line, the last included
constexpr int LineEndWidth = sizeof(LineEnd) - 1;
constexpr char EndOfFileMark = 0x1A;  // the reader takes it for the end: nothing after it counts
constexpr int FillerLineCount = 16;   // after the value lines
constexpr char FillerMark = '#';      // the whole text of a filler line
constexpr char FieldFill = ' ';       // fills both fields of a record on the right
constexpr char FlagSet = '1';         // the only character that reads as a set flag
constexpr char FlagClear = '0';
constexpr char DigitZero = '0';  // a setting's value is its character's low 8 bits minus this

// A record: the slot's name, then its number, then the line end, which the reader takes
// without a look.
constexpr int NameFieldWidth = TDirectoryEntry::NameWidth;
constexpr int NumberFieldWidth = TDirectoryEntry::DigitCellCount;
constexpr int RecordWidth = NameFieldWidth + NumberFieldWidth;
constexpr int RecordLength = RecordWidth + LineEndWidth;
constexpr int RecordCount = TNumberDirectory::SlotCount;

using SettingsTable::TSetting;

// Lines between the settings and flags: texts this program writes and the reader skips.
struct TFixedLine {
    int Line;
    char Text;
};
constexpr std::array<TFixedLine, 11> FixedLines{{
    {5, '1'},
    {6, '1'},
    {7, '1'},
    {8, '1'},
    {9, '3'},
    {10, '3'},
    {13, '0'},
    {18, '0'},
    {24, '0'},
    {25, '0'},
    {26, '0'},
}};

constexpr int FirstValueLine = 2;
constexpr int ValueLineCount =
    SettingsTable::SettingCount + SettingsTable::FlagCount + int(FixedLines.size());
constexpr int HeaderLineCount = 1 + ValueLineCount + FillerLineCount;
constexpr int LineCount = HeaderLineCount + RecordCount;
// Every header value this program writes is one character.
constexpr int WrittenSize = HeaderLineCount * (1 + LineEndWidth) + RecordCount * RecordLength;

// Every file this program writes fits many times over; only lines of improbable length could
// carry a configuration's text further.
constexpr qint64 ReadLimit = 1024 * 1024;
static_assert(WrittenSize < ReadLimit);

enum class TLineKind { Setting, Flag, Fixed };

// One of the value lines: a setting, a flag, or a fixed text the reader ignores.
struct TValueLine {
    TLineKind Kind;
    TSetting Setting;  // when Kind is Setting
    int Flag;          // when Kind is Flag
    char Text;         // when Kind is Fixed
};

// The value lines in file order, from the table and the fixed lines; a line claimed twice or
// not at all stops the build.
constexpr std::array<TValueLine, ValueLineCount> MakeValueLines() {
    std::array<TValueLine, ValueLineCount> lines{};
    std::array<bool, ValueLineCount> claimed{};
    const auto claim = [&](int line, TValueLine value) {
        const int index = line - FirstValueLine;
        if (index < 0 || index >= ValueLineCount || claimed[index]) {
            throw "a value line claimed twice or outside the header";
        }
        claimed[index] = true;
        lines[index] = value;
    };
    for (const SettingsTable::TSettingRow& row : SettingsTable::Settings) {
        claim(row.DatLine, {TLineKind::Setting, row.Setting, 0, 0});
    }
    for (const SettingsTable::TFlagRow& row : SettingsTable::Flags) {
        claim(row.DatLine, {TLineKind::Flag, TSetting::IdCode, row.Flag, 0});
    }
    for (const TFixedLine& fixed : FixedLines) {
        claim(fixed.Line, {TLineKind::Fixed, TSetting::IdCode, 0, fixed.Text});
    }
    return lines;
}
constexpr std::array<TValueLine, ValueLineCount> ValueLines = MakeValueLines();

}  // namespace ConfigFormat
