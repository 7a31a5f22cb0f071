#pragma once

#include <QString>

// The checks of the window's Insert, in the order they run; the first that fails wins.
enum class TInsertCheck {
    Passed,
    NumberTooLong,  // "Numero massimo 24 cifre!"
    NumberMissing,  // "Inserire Numero!" (the window then moves the focus to the number editor)
    NameTooLong,    // "Nome massimo 16 caratteri!"
};

TInsertCheck CheckInsert(const QString& name, const QString& number);

// The status line text for a failed check; empty for Passed.
QString InsertCheckMessage(TInsertCheck check);

// True for the characters a number may hold: the digits and '*'. Inline: an import looks at
// each of its numbers' characters.
inline bool IsNumberCharacter(QChar c) {
    const char16_t code = c.unicode();
    return (char16_t(code - u'0') <= 9) | (code == u'*');
}
