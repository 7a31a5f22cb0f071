#pragma once

#include <array>

// Where each field lives in the dialer's 32768-byte EEPROM image. Every field is text.
namespace EepromLayout {

constexpr int ImageSize = 32768;
constexpr char Blank = ' ';  // every byte no field claims

constexpr int MarkerOffset = 0;  // 'A' once the device's memory is initialised
constexpr char Marker = 'A';

constexpr int IdCodeOffset = 1;      // IdCode as one digit
constexpr int VolumeRxOffset = 2;    // VolumeRx as one digit
constexpr int VolumeTxOffset = 3;    // VolumeTx as one digit
constexpr int CompDelayOffset = 20;  // CompDelay as one digit
constexpr char DigitZero = '0';      // a setting's value is its code minus this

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

// Offset of option flag i, for i = 0..10: not in index order (6 after the delay, 7 and 8
// swapped, 10 apart at 26).
constexpr std::array<int, 11> FlagOffsets{10, 11, 13, 14, 15, 16, 21, 19, 18, 22, 26};
constexpr char FlagSet = '1';
constexpr char FlagClear = '0';  // the only byte that reads as a clear flag

constexpr int ReservedOffset = 512;    // eight blocks, each a mark and 31 blanks
constexpr int ReservedBlockCount = 8;  // never read back
constexpr int ReservedBlockSize = 32;
constexpr char ReservedMark = '#';

constexpr int DirectoryOffset = 768;  // one record per slot, in slot order
constexpr int RecordCount = 1000;     // the directory's slots
constexpr int RecordSize = 32;        // the digit cells, then blanks
constexpr int RecordDigitCount = 24;  // digit cell d at record offset + d
constexpr char EmptyDigitMark = '#';  // reads as a blank cell, like a blank

constexpr int RecordOffset(int slot) {
    return DirectoryOffset + RecordSize * slot;
}

// The last byte read back is the last digit of the last record.
constexpr int DecodedLength = RecordOffset(RecordCount - 1) + RecordDigitCount;

static_assert(ReservedOffset + ReservedBlockCount * ReservedBlockSize == DirectoryOffset);
static_assert(RecordOffset(RecordCount) == ImageSize);

}  // namespace EepromLayout
