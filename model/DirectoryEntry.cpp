#include "model/DirectoryEntry.h"

#include <algorithm>

QString TDirectoryEntry::NumberText() const {
    QString text;
    text.reserve(DigitCellCount);
    for (const TDigitCell cell : Digits) {
        if (!cell.IsEmpty()) {
            text.append(QChar(cell.Char()));
        }
    }
    return text;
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
