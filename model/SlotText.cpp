#include "model/SlotText.h"

#include "model/DirectoryEntry.h"

namespace SlotText {

QString WithoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return text.left(end);
}

QString Name(const TDirectoryEntry& entry) {
    return WithoutTrailingBlanks(entry.Name);
}

QString Number(const TDirectoryEntry& entry) {
    return WithoutTrailingBlanks(entry.NumberText());
}

}  // namespace SlotText
