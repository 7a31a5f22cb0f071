#pragma once

#include <QString>

struct TDirectoryEntry;

// A directory slot as the commands print and export it: names are filled with blanks to
// their width and unused digit cells hold blanks, so trailing blanks carry nothing.
namespace SlotText {

QString Name(const TDirectoryEntry& entry);
QString Number(const TDirectoryEntry& entry);

// True when the slot has a name or a digit.
inline bool InUse(const TDirectoryEntry& entry) {
    return !Name(entry).isEmpty() || !Number(entry).isEmpty();
}

// `text` without its trailing blanks.
QString WithoutTrailingBlanks(const QString& text);

}  // namespace SlotText
