/*
 * Checks a name and number before an Insert and words the refusal. CheckInsert() returns the first
 * check that fails, and InsertCheckMessage() turns that result into its text. StatesFigure() runs
 * at compile time and ties those texts to the widths, so changing a width without its message
 * stops the build.
 */
#include "model/DirectoryEditing.h"

#include "model/DirectoryEntry.h"
#include "texts/Italian.h"

namespace {

// Whether one of the numbers written in `text` is `figure`.
constexpr bool StatesFigure(QStringView text, int figure) {
    int number = -1;  // the number being read; -1 outside a number
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.utf16()[i];
        if (c >= u'0' && c <= u'9') {
            // For "24 c" the number goes 2, then 24, and the blank that follows compares 24 with
            // the figure.
            number = (number < 0 ? 0 : number * 10) + (c - u'0');
            continue;
        }
        if (number == figure) {
            return true;
        }
        number = -1;
    }
    // A number that runs to the end of the text has not been compared yet.
    return number == figure;
}

// The messages of a refused Insert state the widths that refuse it.
static_assert(StatesFigure(Italian::NumberTooLong, TDirectoryEntry::DigitCellCount));
static_assert(StatesFigure(Italian::NameTooLong, TDirectoryEntry::NameWidth));

}  // namespace

TInsertCheck CheckInsert(const QString& name, const QString& number) {
    // Exactly 24 characters still pass; an empty name passes as well, only the number is required.
    if (number.size() > TDirectoryEntry::DigitCellCount) {
        return TInsertCheck::NumberTooLong;
    }
    if (number.isEmpty()) {
        return TInsertCheck::NumberMissing;
    }
    if (name.size() > TDirectoryEntry::NameWidth) {
        return TInsertCheck::NameTooLong;
    }
    return TInsertCheck::Passed;
}

QString InsertCheckMessage(TInsertCheck check) {
    switch (check) {
        case TInsertCheck::Passed:
            return QString();
        case TInsertCheck::NumberTooLong:
            return Italian::NumberTooLong.toString();
        case TInsertCheck::NumberMissing:
            return Italian::NumberMissing.toString();
        case TInsertCheck::NameTooLong:
            return Italian::NameTooLong.toString();
    }
    return QString();
}
