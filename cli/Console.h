#pragma once

#include <QTextStream>

// The program's standard output and error as UTF-8 text streams.
namespace Console {

QTextStream& Out();
QTextStream& Err();

// True when standard output is a terminal, where a progress bar can be redrawn in place.
bool OutIsTerminal();

}  // namespace Console
