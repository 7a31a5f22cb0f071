#include "model/AnsiCodePage.h"

#include <QStringDecoder>
#include <array>
#include <cstdint>
#include <cstring>

#include "model/Error.h"

namespace {

constexpr int kByteCount = 256;
constexpr int kCodeUnitCount = 0x10000;
constexpr char kUnmappable = '?';
// The readers of the files take this byte as the end of the file.
constexpr char16_t kSubstitute = 0x1A;

// Outside 0x80..0x9F the page is Latin-1: each byte is the code unit of the same value (checked
// when the tables are built), so most bytes and code units need no table.
constexpr int kOwnCodesStart = 0x80;
constexpr int kOwnCodesEnd = 0xA0;
// The top bit of each byte of a word: a word without any holds ASCII only.
constexpr std::uint64_t kTopBits = 0x8080808080808080;

bool IsOwnCode(int byte) {
    return byte >= kOwnCodesStart && byte < kOwnCodesEnd;
}

[[noreturn]] void FailUnavailable() {
    throw TError(QStringLiteral("The windows-1252 code page is not available"));
}

// Both directions of the page. Qt maps the five bytes Windows-1252 leaves undefined to the
// C1 controls of the same value, so every byte has its own code unit and back.
class TCodePageTables {
public:
    TCodePageTables() {
        QStringDecoder decoder("windows-1252");
        if (!decoder.isValid()) {
            FailUnavailable();
        }
        QByteArray allBytes(kByteCount, Qt::Uninitialized);
        for (int b = 0; b < kByteCount; ++b) {
            allBytes[b] = char(b);
        }
        const QString chars = decoder.decode(allBytes);
        if (decoder.hasError() || chars.size() != kByteCount) {
            FailUnavailable();
        }
        toByte_.fill(kNoByte);
        for (int b = 0; b < kByteCount; ++b) {
            toChar_[b] = chars[b];
            toByte_[chars[b].unicode()] = std::int16_t(b);
        }
        // A converter that folds two bytes into one character would corrupt a round trip.
        for (int b = 0; b < kByteCount; ++b) {
            if (toByte_[toChar_[b].unicode()] != b || (!IsOwnCode(b) && toChar_[b] != QChar(b))) {
                FailUnavailable();
            }
        }
    }

    QChar ToChar(unsigned char byte) const { return toChar_[byte]; }
    std::optional<char> PageByte(QChar ch) const {
        const std::int16_t byte = toByte_[ch.unicode()];
        return byte == kNoByte ? std::nullopt : std::optional<char>(char(byte));
    }

private:
    static constexpr std::int16_t kNoByte = -1;

    std::array<QChar, kByteCount> toChar_;
    std::array<std::int16_t, kCodeUnitCount> toByte_;
};

const TCodePageTables& Tables() {
    static const TCodePageTables tables;
    return tables;
}

}  // namespace

namespace AnsiCodePage {

QChar ToChar(unsigned char byte) {
    return Tables().ToChar(byte);
}

QString Decode(QByteArrayView bytes) {
    const TCodePageTables& tables = Tables();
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
            text[i] = tables.ToChar(in[i]);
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
    return Tables().PageByte(ch);
}

}  // namespace AnsiCodePage
