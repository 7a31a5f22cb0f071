/*
 * Splits a pattern into plain pieces, each followed by a value's index, which Append and Size then
 * walk in the same order.
 */
#include "wording/FilledPattern.h"

#include "model/TextBuilder.h"

// The pieces are views into `pattern`, whose characters must outlive this object. With count 1,
// "Slot %1" gives {"Slot ", 0} and an empty last piece.
TFilledPattern::TFilledPattern(QStringView pattern, qsizetype count) {
    qsizetype plain = 0;  // where the plain text not yet taken starts
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('%')) {
            continue;
        }
        // %0 and a non-digit give a negative value and stay plain text.
        const qsizetype value = pattern[i + 1].digitValue() - 1;
        if (value >= 0 && value < count) {
            pieces_.append({pattern.sliced(plain, i - plain), value});
            plain = ++i + 1;
        }
    }
    pieces_.append({pattern.sliced(plain), kNoValue});
}

void TFilledPattern::Append(TTextBuilder& text, std::span<const QStringView> values) const {
    for (const TPiece& piece : pieces_) {
        text.Append(piece.Plain);
        if (piece.Value != kNoValue) {
            text.Append(values[piece.Value]);
        }
    }
}

qsizetype TFilledPattern::Size(std::span<const qsizetype> sizes) const {
    qsizetype size = 0;
    for (const TPiece& piece : pieces_) {
        size += piece.Plain.size();
        if (piece.Value != kNoValue) {
            size += sizes[piece.Value];
        }
    }
    return size;
}
