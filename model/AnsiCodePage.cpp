#include "model/AnsiCodePage.h"

#include <QStringDecoder>
#include <array>
#include <cstdint>

#include "model/Error.h"

namespace {

constexpr int kByteCount = 256;
constexpr int kCodeUnitCount = 0x10000;
constexpr char kUnmappable = '?';
// The readers of the files take this byte as the end of the file.
constexpr char16_t kSubstitute = 0x1A;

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
        toByte_.fill(kUnmappable);
        for (int b = 0; b < kByteCount; ++b) {
            toChar_[b] = chars[b];
            toByte_[chars[b].unicode()] = char(b);
        }
        // A converter that folds two bytes into one character would corrupt a round trip.
        for (int b = 0; b < kByteCount; ++b) {
            if (static_cast<unsigned char>(toByte_[toChar_[b].unicode()]) != b) {
                FailUnavailable();
            }
        }
        toByte_[kSubstitute] = kUnmappable;
    }

    QChar ToChar(unsigned char byte) const { return toChar_[byte]; }
    char ToByte(QChar ch) const { return toByte_[ch.unicode()]; }

private:
    std::array<QChar, kByteCount> toChar_;
    std::array<char, kCodeUnitCount> toByte_;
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
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out[i] = tables.ToChar(static_cast<unsigned char>(bytes[i]));
    }
    return text;
}

char ToByte(QChar ch) {
    return Tables().ToByte(ch);
}

QByteArray Encode(QStringView text) {
    const TCodePageTables& tables = Tables();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = tables.ToByte(text[i]);
    }
    return bytes;
}

}  // namespace AnsiCodePage
