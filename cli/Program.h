#pragma once

#include <QStringList>

// Runs the command named by the first argument after the program's name and returns the exit
// status. Errors go to stderr, usage errors with a pointer to the help.
int RunProgram(const QStringList& arguments);
