#pragma once

#include <QString>

struct TDirectoryEntry;

// A directory slot as the commands print and export it: names are filled with blanks to
// their width and unused digit cells hold blanks, so trailing blanks carry nothing.
namespace SlotText {

QString Name(const TDirectoryEntry& entry);
QString Number(const TDirectoryEntry& entry);

// True when the slot has a name or a digit: Name or Number is not empty.
bool InUse(const TDirectoryEntry& entry);

// `text` without its trailing blanks; a text of its own is cut in place.
QString WithoutTrailingBlanks(QString text);

}  // namespace SlotText
