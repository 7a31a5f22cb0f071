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
    for (const TDigitCell cell : entry.Digits) {
        if (!cell.IsEmpty()) {
            characters_[size_++] = cell.Char();
        }
    }
    while (size_ > 0 && characters_[size_ - 1] == u' ') {
        --size_;
    }
}

}  // namespace SlotView
