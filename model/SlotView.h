#pragma once

#include <QStringView>
#include <array>

#include "model/DirectoryEntry.h"

// A directory slot's name and number as SlotText gives them (without trailing blanks), seen in
// place: comparing or grouping a thousand slots makes no text.
namespace SlotView {

// `text` without its trailing blanks.
QStringView WithoutTrailingBlanks(QStringView text);

// The entry's name without its trailing blanks, valid while the entry is.
QStringView Name(const TDirectoryEntry& entry);

// The entry's number without its trailing blanks, joined from its cells into a buffer of its own.
class TNumber {
public:
    explicit TNumber(const TDirectoryEntry& entry);
    QStringView View() const { return {characters_.data(), size_}; }

private:
    std::array<char16_t, TDirectoryEntry::DigitCellCount> characters_;
    qsizetype size_ = 0;
};

}  // namespace SlotView
