#pragma once

#include <QByteArrayList>

// Runs the command named by the first argument after the program's name and returns the exit
// status. Errors go to stderr, usage errors with a pointer to the help. The arguments are taken
// as the system gives them: one that is not UTF-8 text is a usage error, as it could name no
// file the program can open.
int RunProgram(const QByteArrayList& arguments);
