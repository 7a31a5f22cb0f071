#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// Name() and Number() as UTF-8, byte for byte what QString::toUtf8() makes of them, held in
// place: for lists written as bytes, without a text for each slot and one to convert at the end.
class TSlotUtf8 {
public:
    explicit TSlotUtf8(const TDirectoryEntry& entry);

    QByteArrayView Name() const { return name_; }
    QByteArrayView Number() const { return number_; }
    // True when the name, or the number, holds only ASCII letters, digits and blanks: no
    // punctuation, no control character, nothing a list has to quote or neutralise.
    bool NameIsPlain() const { return namePlain_; }
    bool NumberIsPlain() const { return numberPlain_; }

private:
    // Nearly every name and number is ASCII, a byte a unit.
    std::array<char, TDirectoryEntry::NameWidth> nameAscii_;
    std::array<char, TDirectoryEntry::DigitCellCount> numberAscii_;
    // Any other, converted by Qt.
    QByteArray nameOther_;
    QByteArray numberOther_;
    QByteArrayView name_;
    QByteArrayView number_;
    bool namePlain_ = false;
    bool numberPlain_ = false;
};

// True when the slot has a name or a digit: Name or Number is not empty.
bool InUse(const TDirectoryEntry& entry);

// `text` without its trailing blanks; a text of its own is cut in place.
QString WithoutTrailingBlanks(QString text);

// `text` without its trailing blanks, as a view into it.
QStringView WithoutTrailingBlanks(QStringView text);
QByteArrayView WithoutTrailingBlanks(QByteArrayView text);

}  // namespace SlotText
