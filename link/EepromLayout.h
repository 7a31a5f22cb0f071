#pragma once

#include <array>

#include "model/DirectoryEntry.h"
#include "model/NumberDirectory.h"
#include "model/SettingsTable.h"

// Where each field lives in the dialer's 32768-byte EEPROM image. Every field is text.
namespace EepromLayout {

constexpr int ImageSize = 32768;
constexpr char Blank = ' ';  // every byte no field claims

constexpr int MarkerOffset = 0;  // 'A' once the device's memory is initialised
constexpr char Marker = 'A';

// Each setting as one digit, and each flag, at the offset SettingsTable gives it.
constexpr char DigitZero = '0';  // a setting's value is its code minus this
constexpr char FlagSet = '1';
constexpr char FlagClear = '0';  // the only byte that reads as a clear flag

struct TFixedByte {
    int Offset;
    char Value;
};
// Bytes the device expects with these values; never read back.
constexpr std::array<TFixedByte, 8> FixedBytes{{
    {4, '1'},
    {5, '1'},
    {6, '1'},
    {7, '1'},
    {8, '3'},
    {9, '3'},
    {12, '0'},
    {17, '0'},
}};

constexpr int ReservedOffset = 512;    // eight blocks, each a mark and 31 blanks
constexpr int ReservedBlockCount = 8;  // never read back
constexpr int ReservedBlockSize = 32;
constexpr char ReservedMark = '#';

constexpr int DirectoryOffset = 768;  // one record per slot, in slot order
constexpr int RecordCount = TNumberDirectory::SlotCount;
constexpr int RecordSize = 32;                                     // the digit cells, then blanks
constexpr int RecordDigitCount = TDirectoryEntry::DigitCellCount;  // cell d at record offset + d
constexpr char EmptyDigitMark = '#';  // reads as a blank cell, like a blank

constexpr int RecordOffset(int slot) {
    return DirectoryOffset + RecordSize * slot;
}

// The last byte read back is the last digit of the last record.
constexpr int DecodedLength = RecordOffset(RecordCount - 1) + RecordDigitCount;

static_assert(ReservedOffset + ReservedBlockCount * ReservedBlockSize == DirectoryOffset);
static_assert(RecordOffset(RecordCount) == ImageSize);

// The marker, the settings, the flags and the fixed bytes each have a byte of the header to
// themselves; a clash in the table stops the build.
constexpr bool HeaderBytesApart() {
    std::array<bool, ReservedOffset> taken{};
    const auto take = [&taken](int offset) {
        if (offset < 0 || offset >= ReservedOffset || taken[offset]) {
            return false;
        }
        taken[offset] = true;
        return true;
    };
    bool apart = take(MarkerOffset);
    for (const SettingsTable::TSettingRow& row : SettingsTable::Settings) {
        apart = take(row.ImageOffset) && apart;
    }
    for (const SettingsTable::TFlagRow& row : SettingsTable::Flags) {
        apart = take(row.ImageOffset) && apart;
    }
    for (const TFixedByte& fixed : FixedBytes) {
        apart = take(fixed.Offset) && apart;
    }
    return apart;
}
static_assert(HeaderBytesApart());

}  // namespace EepromLayout
