#include "model/SlotText.h"

#include <algorithm>

namespace SlotText {

bool InUse(const TDirectoryEntry& entry) {
    return std::any_of(entry.Name.cbegin(), entry.Name.cend(),
                       [](QChar ch) { return ch != QLatin1Char(' '); }) ||
           entry.HoldsNumber();
}

QStringView WithoutTrailingBlanks(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return text.first(end);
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
    // copied in one go (counted, not searched, so that the compiler takes many cells at once).
    if (std::count_if(cells.begin(), cells.end(), [](TDigitCell cell) { return cell.IsEmpty(); }) ==
        0) {
        std::transform(cells.begin(), cells.end(), digits_.begin(),
                       [](TDigitCell cell) { return cell.Char(); });
        size_ = cells.size();
    } else {
        // An empty cell adds nothing, a blank cell a blank, as the slot's number text is joined.
        for (const TDigitCell cell : cells) {
            if (!cell.IsEmpty()) {
                digits_[size_++] = cell.Char();
            }
        }
    }
    size_ = WithoutTrailingBlanks(View()).size();
}

TSlotDigits::TSlotDigits(int slot) {
    // From the last digit back; a slot is never negative.
    auto first = digits_.end();
    unsigned value = unsigned(slot);
    do {
        *--first = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    first_ = first;
}

}  // namespace SlotText
