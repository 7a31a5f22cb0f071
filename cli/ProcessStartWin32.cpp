/*
 * Takes the arguments from Qt as UTF-8, and keeps the standard streams binary and the console on
 * UTF-8 while the program writes.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "cli/ProcessStart.h"

namespace ProcessStart {

QByteArrayList Arguments(int, char*[]) {
    QByteArrayList arguments;
    for (const QString& argument : QCoreApplication::arguments()) {
        arguments << argument.toUtf8();
    }
    return arguments;
}

void ChooseSheetPlatform() {}

TStandardStreams::TStandardStreams() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, so the page changes only if at least one stream
    // is a console.
    if (::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) ||
        ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode)) {
        consoleCodePage_ = ::GetConsoleOutputCP();
        ::SetConsoleOutputCP(CP_UTF8);
    }
}

// The console outlives the program: the window it runs in keeps its own page afterwards.
TStandardStreams::~TStandardStreams() {
    if (consoleCodePage_ != 0) {
        // Buffered text must reach the console while its page is still UTF-8, so the flushes come
        // first.
        std::fflush(stdout);
        std::fflush(stderr);
        ::SetConsoleOutputCP(consoleCodePage_);
    }
}

}  // namespace ProcessStart
