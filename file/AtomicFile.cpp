#include "file/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>

#include "model/Error.h"

namespace {

// A write can stop short without an error (a file size limit, a nearly full disk): retrying
// the rest either finishes or makes the system report why it cannot.
void WriteAll(QSaveFile& file, QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written <= 0) {
            throw TError(file.errorString());
        }
        bytes = bytes.sliced(written);
    }
}

// A full disk can also show only when the system writes its cache out.
void SyncToDisk(QSaveFile& file) {
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        throw TError(qt_error_string(errno));
    }
}

}  // namespace

void CheckSaveTarget(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // A link that leads nowhere makes a new file where it points; one that goes round in
        // a loop would be replaced itself.
        if (errno == ELOOP) {
            throw TError(qt_error_string(errno));
        }
        return;
    }
    if (S_ISDIR(status.st_mode)) {
        throw TError(QStringLiteral("Filename refers to a directory"));
    }
    if (!S_ISREG(status.st_mode)) {
        throw TError(QStringLiteral("file to save is not a regular file"));
    }
}

void WriteFileAtomically(const QString& path, QByteArrayView bytes) {
    CheckSaveTarget(path);
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // Unbuffered, every write reaches the system at once and its failure is seen here:
    // QSaveFile::commit() can report success after failing to write out a buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw TError(file.errorString());
    }
    try {
        WriteAll(file, bytes);
        SyncToDisk(file);
    } catch (const TError&) {
        file.cancelWriting();
        throw;
    }
    if (!file.commit()) {
        throw TError(file.errorString());
    }
}
