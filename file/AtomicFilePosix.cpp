#include "file/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "file/SaveTargetPosix.h"
#include "model/Error.h"

namespace {

constexpr char kTemporaryPrefix[] = ".dorvanex-save-";
constexpr int kTemporaryRandomLength = 10;
// The names are random: this many taken in a row means something else is wrong.
constexpr int kTemporaryNameTries = 16;
constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kUsualMode = 0666;  // narrowed by the umask, as for any new file

[[noreturn]] void FailWithErrno(int error) {
    throw TError(qt_error_string(error));
}

// True when `name` in `folder` is still the regular file open as `file`.
bool NameHolds(int folder, const QByteArray& name, int file) {
    struct stat named {};
    struct stat open {};
    return ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(file, &open) == 0 && S_ISREG(named.st_mode) && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

std::vector<QByteArray> TemporaryNamesIn(int folder) {
    std::vector<QByteArray> names;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return names;
    }
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (qstrncmp(entry->d_name, kTemporaryPrefix, sizeof kTemporaryPrefix - 1) == 0) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(entries);
    return names;
}

// Removes the temporary files of saves that were killed. A save holds a lock on its temporary
// file until it ends, and the system drops the lock of a process that dies, so a file whose
// lock is free is a leftover. What may not be listed or removed stays.
void RemoveLeftovers(int folder) {
    for (const QByteArray& name : TemporaryNamesIn(folder)) {
        struct stat status {};
        if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode)) {
            continue;
        }
        const TFileDescriptor leftover(
            ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (leftover.IsOpen() && ::flock(leftover.Get(), LOCK_EX | LOCK_NB) == 0 &&
            NameHolds(folder, name, leftover.Get())) {
            ::unlinkat(folder, name.constData(), 0);
        }
    }
}

QByteArray RandomTemporaryName() {
    static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(kTemporaryPrefix);
    for (int i = 0; i < kTemporaryRandomLength; ++i) {
        name += kCharacters[QRandomGenerator::system()->bounded(int(sizeof kCharacters - 1))];
    }
    return name;
}

void CheckFolderTakesFiles(int folder) {
    if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0) {
        return;
    }
    if (errno == EACCES || errno == EPERM) {
        throw TError(NoNewFilesMessage());
    }
    FailWithErrno(errno);
}

void CheckWritable(const TSaveTarget& target) {
    if (target.Existing &&
        ::faccessat(target.Folder.Get(), target.Name.constData(), W_OK, AT_EACCESS) != 0) {
        FailWithErrno(errno);
    }
    CheckFolderTakesFiles(target.Folder.Get());
}

// The new file in the making, removed unless it was renamed into place.
class TTemporaryFile {
public:
    TTemporaryFile(int folder, mode_t mode) : folder_(folder) {
        for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
            const QByteArray name = RandomTemporaryName();
            TFileDescriptor file(::openat(folder, name.constData(),
                                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                          mode));
            if (!file.IsOpen()) {
                if (errno == EEXIST) {
                    continue;
                }
                if (errno == EACCES || errno == EPERM) {
                    throw TError(NoNewFilesMessage());
                }
                FailWithErrno(errno);
            }
            name_ = name;
            file_ = std::move(file);
            Lock();
            // Another save's cleaning may have taken the name before the lock did.
            if (NameHolds(folder_, name_, file_.Get())) {
                return;
            }
            name_.clear();
            file_.Close();
        }
        FailWithErrno(EEXIST);
    }

    ~TTemporaryFile() {
        if (!name_.isEmpty()) {
            ::unlinkat(folder_, name_.constData(), 0);
        }
    }

    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    // Owner, group and permission bits of `like`. Where the owner or the group cannot be
    // kept (an ordinary user replacing another's file), the group loses its bits rather than
    // hand them to another group; a file system without permission bits keeps the owner-only
    // bits the file was made with.
    void TakeOwnerAndMode(const struct stat& like) {
        mode_t mode = like.st_mode & kPermissionBits;
        struct stat own {};
        if (::fstat(file_.Get(), &own) != 0) {
            FailWithErrno(errno);
        }
        if ((own.st_uid != like.st_uid || own.st_gid != like.st_gid) &&
            ::fchown(file_.Get(), like.st_uid, like.st_gid) != 0 &&
            ::fchown(file_.Get(), uid_t(-1), like.st_gid) != 0) {
            mode &= ~S_IRWXG;
        }
        ::fchmod(file_.Get(), mode);
    }

    // Every byte, or the system's reason.
    void Write(QByteArrayView bytes) {
        if (const int error = WriteAll(file_.Get(), bytes)) {
            FailWithErrno(error);
        }
        // A full disk can also show only when the system writes its cache out.
        if (::fsync(file_.Get()) != 0 && errno != EINVAL && errno != EROFS) {
            FailWithErrno(errno);
        }
    }

    void Replace(const QByteArray& name) {
        if (::renameat(folder_, name_.constData(), folder_, name.constData()) != 0) {
            FailWithErrno(errno);
        }
        Placed();
    }

    // False when something holds `name` already. Where the file system cannot rename without
    // replacing, a second link claims the name instead.
    bool PlaceAsNew(const QByteArray& name) {
        if (::renameat2(folder_, name_.constData(), folder_, name.constData(), RENAME_NOREPLACE) ==
            0) {
            Placed();
            return true;
        }
        if (errno == EINVAL &&
            ::linkat(folder_, name_.constData(), folder_, name.constData(), 0) == 0) {
            ::unlinkat(folder_, name_.constData(), 0);
            Placed();
            return true;
        }
        if (errno == EEXIST) {
            return false;
        }
        FailWithErrno(errno);
    }

private:
    // Raised from the constructor, so the file is removed here rather than by the destructor.
    void Lock() {
        while (::flock(file_.Get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                ::unlinkat(folder_, name_.constData(), 0);
                FailWithErrno(error);
            }
        }
    }

    // The rename itself is made durable too, as far as the folder can be opened to sync it.
    void Placed() {
        name_.clear();
        const TFileDescriptor folder(::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.IsOpen()) {
            ::fsync(folder.Get());
        }
    }

    int folder_;
    TFileDescriptor file_;
    QByteArray name_;
};

}  // namespace

void WriteFileAtomically(const QString& path, QByteArrayView bytes) {
    const TSaveTarget target = ResolveSaveTarget(path);
    CheckWritable(target);
    RemoveLeftovers(target.Folder.Get());
    TTemporaryFile temporary(target.Folder.Get(), target.Existing ? kOwnerOnly : kUsualMode);
    if (target.Existing) {
        temporary.TakeOwnerAndMode(*target.Existing);
    }
    temporary.Write(bytes);
    temporary.Replace(target.Name);
}

QString WriteNewFile(const QStringList& names, QByteArrayView bytes, const QString& permissionsOf) {
    if (names.isEmpty()) {
        return QString();
    }
    const TFileDescriptor folder = ResolveFolder(QFileInfo(names.first()).path());
    CheckFolderTakesFiles(folder.Get());
    RemoveLeftovers(folder.Get());
    struct stat like {};
    const bool hasModel =
        ::stat(QFile::encodeName(permissionsOf).constData(), &like) == 0 && S_ISREG(like.st_mode);
    TTemporaryFile temporary(folder.Get(), hasModel ? kOwnerOnly : kUsualMode);
    if (hasModel) {
        temporary.TakeOwnerAndMode(like);
    }
    temporary.Write(bytes);
    for (const QString& name : names) {
        if (temporary.PlaceAsNew(QFile::encodeName(QFileInfo(name).fileName()))) {
            return name;
        }
    }
    return QString();
}

void CheckSaveTarget(const QString& path) {
    CheckWritable(ResolveSaveTarget(path));
}
