/*
 * Opens a path without waiting and then judges the open descriptor, not the path, so what was
 * checked is what gets read. Until QFile has taken the descriptor over, each failure after the
 * open closes it by hand.
 */
#include "file/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "file/FileMessages.h"
#include "model/Error.h"

namespace InputFile {

namespace {

[[noreturn]] void FailWithErrno() {
    throw TError(qt_error_string(errno));
}

}  // namespace

qint64 OpenRegular(QFile& file, const QString& path) {
    // O_NONBLOCK keeps the open itself from waiting for a FIFO's writer; a regular file
    // ignores it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        FailWithErrno();
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // close() may overwrite errno, so the code from fstat is put back before FailWithErrno
        // reads it.
        const int error = errno;
        ::close(fd);
        errno = error;
        FailWithErrno();
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        throw TError(S_ISDIR(status.st_mode) ? FileMessages::OpenedFolder()
                                             : FileMessages::OpenedNoFile());
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw TError(file.errorString());
    }
    return status.st_size;
}

}  // namespace InputFile
