#include "file/AtomicFile.h"

// What the saves of every system share; the rest is AtomicFilePosix.cpp or AtomicFileWin32.cpp.

QString NoNewFilesMessage() {
    return QStringLiteral(
        "la cartella non consente di creare file, e riscrivere il file sul posto lo perderebbe "
        "se la scrittura si interrompesse: salvare in un'altra cartella");
}
