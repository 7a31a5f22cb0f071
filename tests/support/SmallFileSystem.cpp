/*
 * Mounts a tmpfs over a temporary folder, fills it on request and detaches it at the end. A
 * refused mount leaves the plain folder in place, so a test has to ask IsMounted() before it
 * relies on the size.
 */
#include "tests/support/SmallFileSystem.h"

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <cerrno>

namespace {

const QString kFiller = QStringLiteral(".filler");

}  // namespace

TSmallFileSystem::TSmallFileSystem(int kilobytes) {
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0,
                options.constData()) == 0) {
        mounted_ = true;
    } else {
        reason_ = QStringLiteral("cannot mount a small tmpfs here (%1); it needs root")
                      .arg(qt_error_string(errno));
    }
}

TSmallFileSystem::~TSmallFileSystem() {
    // Runs before folder_ is destroyed, so the folder is no longer a mount point when it is
    // removed; MNT_DETACH works even with files still open.
    if (mounted_) {
        ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
}

bool TSmallFileSystem::LeaveFree(qint64 bytes) {
    struct statvfs status {};
    if (::statvfs(QFile::encodeName(folder_.path()).constData(), &status) != 0) {
        return false;
    }
    // With 16 free blocks of 4096 bytes, 65536 are available, and LeaveFree(4096) writes a filler
    // of 61440.
    const qint64 available = qint64(status.f_bavail) * qint64(status.f_frsize);
    if (available < bytes) {
        return false;
    }
    QFile filler(FilePath(kFiller));
    const QByteArray fill(available - bytes, '\0');
    return filler.open(QIODevice::WriteOnly) && filler.write(fill) == fill.size() && filler.flush();
}

QStringList TSmallFileSystem::Entries() const {
    QStringList entries =
        QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.removeAll(kFiller);
    return entries;
}
