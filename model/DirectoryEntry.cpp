#include "model/DirectoryEntry.h"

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
