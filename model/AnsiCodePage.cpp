#include "model/AnsiCodePage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kUnmappable = '?';

constexpr char16_t kLatin1End = 0x100;
// The top bit of each byte of a word: a word without any holds ASCII only.
constexpr std::uint64_t kTopBits = 0x8080808080808080;

bool IsOwnCode(int byte) {
    return byte >= AnsiCodePage::OwnCodesStart && byte < AnsiCodePage::OwnCodesEnd;
}

char16_t OwnCode(int byte) {
    return AnsiCodePage::OwnCodes[std::size_t(byte - AnsiCodePage::OwnCodesStart)];
}

}  // namespace

namespace AnsiCodePage {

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

char LookedUpByte(QChar ch) {
    if (ch.unicode() == Substitute) {
        return kUnmappable;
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
    for (int byte = OwnCodesStart; byte < OwnCodesEnd; ++byte) {
        if (OwnCode(byte) == code) {
            return char(byte);
        }
    }
    return std::nullopt;
}

}  // namespace AnsiCodePage
