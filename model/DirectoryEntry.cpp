#include "model/DirectoryEntry.h"

#include <algorithm>

QString TDirectoryEntry::NumberText() const {
    // Joined aside and copied once: a text grown a character at a time cost more than the
    // rest of printing a slot.
    std::array<QChar, DigitCellCount> text;
    qsizetype length = 0;
    for (const TDigitCell cell : Digits) {
        if (!cell.IsEmpty()) {
            text[length++] = QChar(cell.Char());
        }
    }
    return QString(text.data(), length);
}

bool TDirectoryEntry::HasName() const {
    if (Name.isEmpty()) {
        return false;
    }
    return Name != QString(NameWidth, QLatin1Char(' '));
}

bool TDirectoryEntry::HoldsNumber() const {
    return std::any_of(Digits.begin(), Digits.end(),
                       [](TDigitCell cell) { return !cell.IsEmpty() && cell.Char() != u' '; });
}
