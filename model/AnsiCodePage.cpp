#include "model/AnsiCodePage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kUnmappable = '?';
// The readers of the files take this byte as the end of the file.
constexpr char16_t kSubstitute = 0x1A;

// Outside 0x80..0x9F the page is Latin-1: each byte is the code unit of the same value, so
// only these 32 bytes need a table.
constexpr int kOwnCodesStart = 0x80;
constexpr int kOwnCodesEnd = 0xA0;
constexpr char16_t kLatin1End = 0x100;
// The top bit of each byte of a word: a word without any holds ASCII only.
constexpr std::uint64_t kTopBits = 0x8080808080808080;

// Bytes 0x80..0x9F in order. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the C1 controls of the same value, as Qt's converter maps them, so
// every byte has its own code unit and back.
constexpr std::array<char16_t, kOwnCodesEnd - kOwnCodesStart> kOwnCodes = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

bool IsOwnCode(int byte) {
    return byte >= kOwnCodesStart && byte < kOwnCodesEnd;
}

char16_t OwnCode(int byte) {
    return kOwnCodes[std::size_t(byte - kOwnCodesStart)];
}

}  // namespace

namespace AnsiCodePage {

QChar ToChar(unsigned char byte) {
    return IsOwnCode(byte) ? QChar(OwnCode(byte)) : QChar(byte);
}

QString Decode(QByteArrayView bytes) {
    QString text = QString::fromLatin1(bytes);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        // Only a byte with its top bit set can be one of the page's own: most received text has
        // none, so eight bytes at a time are passed over.
        std::uint64_t word = 0;
        if (size - i >= qsizetype(sizeof word)) {
            std::memcpy(&word, in + i, sizeof word);
            if ((word & kTopBits) == 0) {
                i += qsizetype(sizeof word);
                continue;
            }
        }
        if (IsOwnCode(in[i])) {
            text[i] = QChar(OwnCode(in[i]));
        }
        ++i;
    }
    return text;
}

char ToByte(QChar ch) {
    const char16_t code = ch.unicode();
    if (code == kSubstitute) {
        return kUnmappable;
    }
    if (code < kOwnCodesStart) {
        return char(code);
    }
    return PageByte(ch).value_or(kUnmappable);
}

QByteArray Encode(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const QChar* in = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = ToByte(in[i]);
    }
    return bytes;
}

std::optional<char> PageByte(QChar ch) {
    const char16_t code = ch.unicode();
    if (IsOwnCode(code)) {
        // Of the C1 controls only the five that stand for undefined bytes are in the page.
        return OwnCode(code) == code ? std::optional<char>(char(code)) : std::nullopt;
    }
    if (code < kLatin1End) {
        return char(code);
    }
    for (int byte = kOwnCodesStart; byte < kOwnCodesEnd; ++byte) {
        if (OwnCode(byte) == code) {
            return char(byte);
        }
    }
    return std::nullopt;
}

}  // namespace AnsiCodePage
