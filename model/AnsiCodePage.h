#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The 8-bit code page of the files and of the serial line (Windows-1252), one byte per
// UTF-16 code unit in both directions.
namespace AnsiCodePage {

// Outside 0x80..0x9F the page is Latin-1: each byte is the code unit of the same value.
constexpr int OwnCodesStart = 0x80;
constexpr int OwnCodesEnd = 0xA0;

// Bytes 0x80..0x9F in order. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the C1 controls of the same value, as Qt's converter maps them, so
// every byte has its own code unit and back.
inline constexpr std::array<char16_t, OwnCodesEnd - OwnCodesStart> OwnCodes = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// SUB: the readers of the files take this byte as the end of the file.
constexpr char16_t Substitute = 0x1A;

// Every byte's code unit, by byte: for those that look up each byte of a file.
using TCodes = std::array<char16_t, 256>;
inline constexpr TCodes Codes = [] {
    TCodes codes{};
    for (int byte = 0; byte < 256; ++byte) {
        codes[byte] = byte >= OwnCodesStart && byte < OwnCodesEnd
                          ? OwnCodes[std::size_t(byte - OwnCodesStart)]
                          : char16_t(byte);
    }
    return codes;
}();

inline QChar ToChar(unsigned char byte) {
    return QChar(Codes[byte]);
}
QString Decode(QByteArrayView bytes);

// ToByte for the code units it does not answer itself: SUB and all from 0x80 on.
char LookedUpByte(QChar ch);

// Below 0x80 every code unit but SUB is its own byte, and that is all a file's text usually
// holds.
constexpr bool IsOwnByte(char16_t code) {
    return code < OwnCodesStart && code != Substitute;
}

// A code unit the page cannot hold is written as '?'. So is SUB (0x1A): readers of the
// files take that byte as the end of the file, so writing it would lose everything after it.
// The code units that are their own byte are answered here without a call.
inline char ToByte(QChar ch) {
    const char16_t code = ch.unicode();
    return IsOwnByte(code) ? char(code) : LookedUpByte(ch);
}
QByteArray Encode(QStringView text);

// The page's own byte for a code unit, SUB included; none when the page cannot hold it.
std::optional<char> PageByte(QChar ch);

}  // namespace AnsiCodePage
