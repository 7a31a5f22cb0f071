#pragma once

#include <QChar>

class QKeyEvent;

// The character a key press types, as the editors' key filters see it: Ctrl with a letter
// types the control character (Ctrl+V is 22), and keys that type nothing (arrows, Delete, Tab)
// give a null character.
QChar TypedCharacter(const QKeyEvent& event);
