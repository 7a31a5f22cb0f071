#include "cli/Console.h"

#include <unistd.h>

#include <cstdio>

namespace Console {

QTextStream& Out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& Err() {
    static QTextStream stream(stderr);
    return stream;
}

bool OutIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

}  // namespace Console
