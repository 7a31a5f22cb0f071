#pragma once

#include <QString>
#include <QStringView>
#include <array>

#include "model/DirectoryEntry.h"

// A directory slot as the commands print and export it: names are filled with blanks to
// their width and unused digit cells hold blanks, so trailing blanks carry nothing.
namespace SlotText {

QString Name(const TDirectoryEntry& entry);
QString Number(const TDirectoryEntry& entry);

// Name() as a view into the slot's own name, for writing rows without a text for each.
QStringView NameView(const TDirectoryEntry& entry);

// Number() held in place: the slot's cells joined into a buffer of their width, for writing
// rows without a text for each.
class TNumberView {
public:
    explicit TNumberView(const TDirectoryEntry& entry);

    QStringView View() const { return QStringView(digits_.data(), size_); }

private:
    std::array<char16_t, TDirectoryEntry::DigitCellCount> digits_;
    qsizetype size_ = 0;
};

// A slot's own number (0 to 999) in decimal digits, held in place like TNumberView.
class TSlotDigits {
public:
    explicit TSlotDigits(int slot);

    QStringView View() const { return QStringView(first_, digits_.end()); }

private:
    std::array<char16_t, 10> digits_;
    const char16_t* first_ = nullptr;
};

// True when the slot has a name or a digit: Name or Number is not empty.
bool InUse(const TDirectoryEntry& entry);

// `text` without its trailing blanks; a text of its own is cut in place.
QString WithoutTrailingBlanks(QString text);

// `text` without its trailing blanks, as a view into it.
QStringView WithoutTrailingBlanks(QStringView text);

}  // namespace SlotText
