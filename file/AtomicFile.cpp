#include "file/AtomicFile.h"

#include "texts/Italian.h"

// What the saves of every system share; the rest is AtomicFilePosix.cpp or AtomicFileWin32.cpp.

QString NoNewFilesMessage() {
    return Italian::NoNewFiles();
}
