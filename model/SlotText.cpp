#include "model/SlotText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace SlotText {

bool InUse(const TDirectoryEntry& entry) {
    return std::any_of(entry.Name.cbegin(), entry.Name.cend(),
                       [](QChar ch) { return ch != QLatin1Char(' '); }) ||
           entry.HoldsNumber();
}

namespace {

// `text` without its trailing blanks, looked at a word of eight bytes at a time from the end: a
// name's blanks are often half of it, and one unit at a time cost more than the rest of a row.
template <typename View>
View WithoutTrailingBlanksIn(View text) {
    constexpr int kUnitBits = 8 * sizeof(text.data()[0]);
    constexpr qsizetype kPerWord = sizeof(uint64_t) * 8 / kUnitBits;
    // A blank in every unit of a word.
    constexpr uint64_t kBlanks = ~uint64_t(0) / ((uint64_t(1) << kUnitBits) - 1) * 0x20;
    qsizetype end = text.size();
    for (; end >= kPerWord; end -= kPerWord) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + end - kPerWord, sizeof word);
        word ^= kBlanks;
        if (word != 0) {
            // Each blank is a zero unit now; the last units are the word's top ones on a
            // little-endian machine.
            const int zeroBits = std::endian::native == std::endian::little
                                     ? std::countl_zero(word)
                                     : std::countr_zero(word);
            return text.first(end - zeroBits / kUnitBits);
        }
    }
    while (end > 0 && text[end - 1] == u' ') {
        --end;
    }
    return text.first(end);
}

// `units` as bytes into `bytes`; true when every unit is ASCII, so that the bytes are its UTF-8.
// Of a fixed count, all looked at, so that the compiler takes many at a time.
template <typename Unit, std::size_t Count>
bool AsAscii(const std::array<Unit, Count>& units, std::array<char, Count>& bytes) {
    Unit all = 0;
    for (std::size_t at = 0; at < Count; ++at) {
        bytes[at] = char(units[at]);
        all |= units[at];
    }
    return all < 0x80;
}

// True when `bytes` are only ASCII letters, digits and blanks; all looked at, as AsAscii().
template <std::size_t Count>
bool OnlyLettersDigitsBlanks(const std::array<char, Count>& bytes) {
    unsigned char other = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = static_cast<unsigned char>(byte - '0') < 10 ||
                          static_cast<unsigned char>((byte | 0x20) - 'a') < 26 || byte == ' ';
        other |= static_cast<unsigned char>(!kept);
    }
    return other == 0;
}

template <std::size_t Count>
QByteArrayView AllOf(const std::array<char, Count>& bytes) {
    return QByteArrayView(bytes.data(), qsizetype(Count));
}

}  // namespace

QStringView WithoutTrailingBlanks(QStringView text) {
    return WithoutTrailingBlanksIn(text);
}

QByteArrayView WithoutTrailingBlanks(QByteArrayView text) {
    return WithoutTrailingBlanksIn(text);
}

QString WithoutTrailingBlanks(QString text) {
    text.truncate(WithoutTrailingBlanks(QStringView(text)).size());
    return text;
}

QString Name(const TDirectoryEntry& entry) {
    return WithoutTrailingBlanks(entry.Name);
}

QString Number(const TDirectoryEntry& entry) {
    return TNumberView(entry).View().toString();
}

QStringView NameView(const TDirectoryEntry& entry) {
    return WithoutTrailingBlanks(QStringView(entry.Name));
}

TNumberView::TNumberView(const TDirectoryEntry& entry) {
    const TDirectoryEntry::TDigits& cells = entry.Digits;
    // Unused cells hold blanks, so most slots have no empty cell: their number is every cell,
    // copied and looked over in one pass that takes many cells at once (an empty cell's code is
    // above every code unit).
    uint32_t all = 0;
    for (std::size_t at = 0; at < cells.size(); ++at) {
        digits_[at] = cells[at].Char();
        all |= cells[at].Code();
    }
    size_ = cells.size();
    if (all > 0xFFFF) {
        // An empty cell adds nothing, a blank cell a blank, as the slot's number text is joined.
        size_ = 0;
        for (const TDigitCell cell : cells) {
            if (!cell.IsEmpty()) {
                digits_[size_++] = cell.Char();
            }
        }
    }
    size_ = WithoutTrailingBlanks(View()).size();
}

TSlotUtf8::TSlotUtf8(const TDirectoryEntry& entry) {
    // The name filled with blanks to its width, which its trailing blanks drop again.
    const QString& name = entry.Name;
    std::array<char16_t, TDirectoryEntry::NameWidth> units;
    units.fill(u' ');
    const bool fits = name.size() <= TDirectoryEntry::NameWidth;
    if (fits) {
        const char16_t* const from = QStringView(name).utf16();
        std::copy(from, from + name.size(), units.begin());
    }
    if (fits && AsAscii(units, nameAscii_)) {
        name_ = WithoutTrailingBlanksIn(AllOf(nameAscii_));
        namePlain_ = OnlyLettersDigitsBlanks(nameAscii_);
    } else {
        nameOther_ = NameView(entry).toUtf8();
        name_ = nameOther_;
    }
    // An empty cell is above every code unit: it takes the joined number, as one beyond ASCII.
    std::array<uint32_t, TDirectoryEntry::DigitCellCount> cells;
    std::transform(entry.Digits.begin(), entry.Digits.end(), cells.begin(),
                   [](TDigitCell cell) { return cell.Code(); });
    if (AsAscii(cells, numberAscii_)) {
        number_ = WithoutTrailingBlanksIn(AllOf(numberAscii_));
        numberPlain_ = OnlyLettersDigitsBlanks(numberAscii_);
    } else {
        numberOther_ = TNumberView(entry).View().toUtf8();
        number_ = numberOther_;
    }
}

}  // namespace SlotText
