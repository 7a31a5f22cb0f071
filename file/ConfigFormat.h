#pragma once

#include <array>

// The lines of a ".dat" configuration file: 8-bit text, CR LF after every line.
namespace ConfigFormat {

constexpr char Marker = 'A';          // first character of line 1
constexpr char LineEnd[] = "\r\n";    // after every line, the last included
constexpr int FillerLineCount = 16;   // lines 28..43, after the value lines
constexpr char FillerMark = '#';      // the whole text of a filler line
constexpr int NameFieldWidth = 16;    // record characters 1..16
constexpr int NumberFieldWidth = 24;  // record characters 17..40
constexpr int LineEndWidth = 2;       // read after each record without a look
constexpr char FieldFill = ' ';       // fills both fields on the right
constexpr char FlagSet = '1';         // the only character that reads as a set flag
constexpr char FlagClear = '0';
constexpr char DigitZero = '0';  // a setting's value is its character's low 8 bits minus this

enum class TSetting { IdCode, VolumeRx, VolumeTx, CompDelay };

enum class TLineKind { Setting, Flag, Fixed };

// One of lines 2..27: a setting, a flag, or a fixed text the reader ignores.
struct TValueLine {
    TLineKind Kind;
    TSetting Setting;  // when Kind is Setting
    int Flag;          // when Kind is Flag
    char Text;         // when Kind is Fixed
};

constexpr TValueLine SettingLine(TSetting setting) {
    return {TLineKind::Setting, setting, 0, 0};
}
constexpr TValueLine FlagLine(int flag) {
    return {TLineKind::Flag, TSetting::IdCode, flag, 0};
}
constexpr TValueLine FixedLine(char text) {
    return {TLineKind::Fixed, TSetting::IdCode, 0, text};
}

// Lines 2..27 in file order. The flags run in index order here, unlike the device image.
constexpr std::array<TValueLine, 26> ValueLines{
    SettingLine(TSetting::IdCode),     // 2
    SettingLine(TSetting::VolumeRx),   // 3
    SettingLine(TSetting::VolumeTx),   // 4
    FixedLine('1'),                    // 5
    FixedLine('1'),                    // 6
    FixedLine('1'),                    // 7
    FixedLine('1'),                    // 8
    FixedLine('3'),                    // 9
    FixedLine('3'),                    // 10
    FlagLine(0),                       // 11
    FlagLine(1),                       // 12
    FixedLine('0'),                    // 13
    FlagLine(2),                       // 14
    FlagLine(3),                       // 15
    FlagLine(4),                       // 16
    FlagLine(5),                       // 17
    FixedLine('0'),                    // 18
    FlagLine(6),                       // 19
    FlagLine(7),                       // 20
    SettingLine(TSetting::CompDelay),  // 21
    FlagLine(8),                       // 22
    FlagLine(9),                       // 23
    FixedLine('0'),                    // 24
    FixedLine('0'),                    // 25
    FixedLine('0'),                    // 26
    FlagLine(10),                      // 27
};

}  // namespace ConfigFormat
