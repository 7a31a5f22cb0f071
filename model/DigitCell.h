#pragma once

#include <QString>
#include <cstdint>

// One digit position of a directory slot: either empty or exactly one UTF-16 code unit.
// An empty cell and a cell holding a blank both mean "no digit"; they differ only in
// how the slot's number text is joined.
class TDigitCell {
public:
    constexpr TDigitCell() = default;
    constexpr explicit TDigitCell(char16_t ch) : code_(ch) {}

    static TDigitCell FromText(QStringView text) {
        return text.isEmpty() ? TDigitCell() : TDigitCell(text.front().unicode());
    }

    constexpr bool IsEmpty() const { return code_ == kEmpty; }
    // True when the cell holds a code unit below `limit`; an empty cell holds none.
    constexpr bool HoldsBelow(char16_t limit) const { return code_ < limit; }
    constexpr char16_t Char() const { return static_cast<char16_t>(code_); }
    // Char(), or a value above every code unit when empty.
    constexpr uint32_t Code() const { return code_; }
    QString Text() const { return IsEmpty() ? QString() : QString(QChar(Char())); }

    friend constexpr bool operator==(TDigitCell, TDigitCell) = default;

private:
    // Outside the UTF-16 code unit range, so every code unit stays a valid cell value.
    static constexpr uint32_t kEmpty = 0x10000;
    uint32_t code_ = kEmpty;
};
