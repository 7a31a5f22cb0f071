#include "model/SlotView.h"

namespace SlotView {

QStringView WithoutTrailingBlanks(QStringView text) {
    while (text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    return text;
}

QStringView Name(const TDirectoryEntry& entry) {
    return WithoutTrailingBlanks(entry.Name);
}

TNumber::TNumber(const TDirectoryEntry& entry) {
    // An empty cell adds nothing, a blank one a blank, as TDirectoryEntry::NumberText() joins.
    // A slot stored from the window or a list has none: its cells are copied as they are, in
    // loops without a branch per cell, which the compiler widens.
    const TDirectoryEntry::TDigits& cells = entry.Digits;
    int empty = 0;
    for (const TDigitCell cell : cells) {
        empty += cell.IsEmpty() ? 1 : 0;
    }
    if (empty > 0) {
        for (const TDigitCell cell : cells) {
            if (!cell.IsEmpty()) {
                characters_[size_++] = cell.Char();
            }
        }
    } else {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            characters_[i] = cells[i].Char();
        }
        size_ = qsizetype(cells.size());
    }
    while (size_ > 0 && characters_[size_ - 1] == u' ') {
        --size_;
    }
}

}  // namespace SlotView
