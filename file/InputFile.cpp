#include "file/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "model/Error.h"
#include "texts/English.h"

namespace InputFile {

namespace {

[[noreturn]] void FailWithErrno() {
    throw TError(qt_error_string(errno));
}

QByteArray ReadChecked(QFile& file, qint64 size) {
    QByteArray bytes = file.read(size);
    if (file.error() != QFileDevice::NoError) {
        throw TError(file.errorString());
    }
    return bytes;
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
        const int error = errno;
        ::close(fd);
        errno = error;
        FailWithErrno();
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        throw TError(S_ISDIR(status.st_mode) ? English::OpenedFolder() : English::OpenedNoFile());
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw TError(file.errorString());
    }
    return status.st_size;
}

TStart ReadStart(QFile& file, qint64 limit) {
    // A buffer as large as what the file holds, not as the limit: one of the limit's size for
    // every small file cost more than reading it. A byte more than expected shows a file that
    // grew meanwhile; it is then read on up to the limit.
    const qint64 expected = qBound<qint64>(0, file.size() - file.pos(), limit);
    TStart start;
    start.Bytes = ReadChecked(file, expected + 1);
    if (start.Bytes.size() > expected && expected < limit) {
        start.Bytes += ReadChecked(file, limit - expected);
    }
    if (start.Bytes.size() > limit) {
        start.Bytes.truncate(limit);
        start.Whole = false;
    }
    return start;
}

TStart ReadRegular(const QString& path, qint64 limit) {
    QFile file;
    OpenRegular(file, path);
    return ReadStart(file, limit);
}

}  // namespace InputFile
