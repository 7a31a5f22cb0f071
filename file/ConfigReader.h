#pragma once

#include <QByteArrayView>
#include <QChar>

// Reads a ".dat" file's bytes character by character. Its end, or a byte 0x1A, reads as
// the character 0x1A for ever after: nothing behind a 0x1A is ever seen.
class TConfigReader {
public:
    static constexpr char16_t EndOfFile = 0x1A;

    explicit TConfigReader(QByteArrayView bytes) : bytes_(bytes) {}

    bool AtEnd() const;
    QChar ReadChar();
    // Consumes up to and including the next LF.
    void SkipLine();

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
};
