#include "ui/TypedCharacter.h"

#include <QKeyEvent>

QChar TypedCharacter(const QKeyEvent& event) {
    const int key = event.key();
    // Tab moves the focus before any editor sees it; Delete types nothing.
    if (key == Qt::Key_Delete || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        return QChar();
    }
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier) && key >= Qt::Key_A &&
        key <= Qt::Key_Z) {
        return QChar(key - Qt::Key_A + 1);
    }
    const QString text = event.text();
    return text.isEmpty() ? QChar() : text.front();
}
