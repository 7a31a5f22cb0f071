#include "model/SlotText.h"

#include <algorithm>

#include "model/DirectoryEntry.h"

namespace SlotText {

bool InUse(const TDirectoryEntry& entry) {
    return std::any_of(entry.Name.cbegin(), entry.Name.cend(),
                       [](QChar ch) { return ch != QLatin1Char(' '); }) ||
           entry.HoldsNumber();
}

QString WithoutTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    text.truncate(end);
    return text;
}

QString Name(const TDirectoryEntry& entry) {
    return WithoutTrailingBlanks(entry.Name);
}

QString Number(const TDirectoryEntry& entry) {
    return WithoutTrailingBlanks(entry.NumberText());
}

}  // namespace SlotText
