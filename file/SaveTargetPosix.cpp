/*
 * Resolves a path by hand, each name looked up relative to a folder already held open. TWalk keeps
 * a queue of the names still to go: EnterFolder steps into a folder, Last settles the final name,
 * and both pass a link to Follow, which puts the names of its target at the front of the queue. A
 * result with an empty Name means the path ended on a folder, which ResolveSaveTarget refuses and
 * ResolveFolder wants.
 */
#include "file/SaveTargetPosix.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <climits>
#include <deque>

#include "file/FileMessages.h"
#include "model/Error.h"
#include "texts/Italian.h"

namespace {

// The system's own limit on the links one path may pass through.
constexpr int kMaxLinks = 40;

[[noreturn]] void FailWithErrno(int error) {
    throw TError(qt_error_string(error));
}

// O_NOFOLLOW with O_DIRECTORY makes a link fail here instead of being followed, so that
// EnterFolder can put it through the checks in Follow.
TFileDescriptor OpenFolderAt(int folder, const char* name) {
    return TFileDescriptor(::openat(folder, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Empty parts are dropped: "/a//b/" gives "a" and "b". The slashes at both ends are lost, so
// callers test for them separately.
std::deque<QByteArray> Names(const QByteArray& path) {
    std::deque<QByteArray> names;
    for (const QByteArray& name : path.split('/')) {
        if (!name.isEmpty()) {
            names.push_back(name);
        }
    }
    return names;
}

bool IsSharedFolder(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

class TWalk {
public:
    explicit TWalk(const QByteArray& path)
        : names_(Names(path)), mustBeFolder_(path.endsWith('/')) {
        if (path.isEmpty()) {
            FailWithErrno(ENOENT);
        }
        folder_ = OpenFolderAt(AT_FDCWD, path.startsWith('/') ? "/" : ".");
        if (!folder_.IsOpen()) {
            FailWithErrno(errno);
        }
    }

    // Ends on a folder when the path names one (no name in the target).
    TSaveTarget Run() {
        while (!names_.empty()) {
            const QByteArray name = names_.front();
            names_.pop_front();
            // These name folders even in last place, so they are entered and never become the name
            // of a target.
            const bool folderName = name == "." || name == "..";
            if (names_.empty() && !mustBeFolder_ && !folderName) {
                if (std::optional<TSaveTarget> target = Last(name)) {
                    return std::move(*target);
                }
            } else {
                EnterFolder(name);
            }
        }
        return TSaveTarget{std::move(folder_), QByteArray(), std::nullopt};
    }

private:
    // An empty result means the name was a link: its target is now queued and Run goes on.
    std::optional<TSaveTarget> Last(const QByteArray& name) {
        struct stat status {};
        if (::fstatat(folder_.Get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                FailWithErrno(errno);
            }
            return TSaveTarget{std::move(folder_), name, std::nullopt};
        }
        if (S_ISLNK(status.st_mode)) {
            Follow(name, status);
            return std::nullopt;
        }
        if (S_ISDIR(status.st_mode)) {
            throw TError(FileMessages::SavedFolder());
        }
        if (!S_ISREG(status.st_mode)) {
            throw TError(FileMessages::SavedNoFile());
        }
        return TSaveTarget{std::move(folder_), name, status};
    }

    void EnterFolder(const QByteArray& name) {
        TFileDescriptor next = OpenFolderAt(folder_.Get(), name.constData());
        if (next.IsOpen()) {
            folder_ = std::move(next);
            return;
        }
        const int error = errno;
        struct stat status {};
        // A plain file in the middle of a path gives ENOTDIR too, so the entry itself is looked at
        // before it is taken for a link.
        if ((error == ELOOP || error == ENOTDIR) &&
            ::fstatat(folder_.Get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(status.st_mode)) {
            Follow(name, status);
            return;
        }
        FailWithErrno(error);
    }

    void Follow(const QByteArray& name, const struct stat& link) {
        // Ends links that form a circle: the 40th link is still followed, the 41st fails.
        if (++links_ > kMaxLinks) {
            FailWithErrno(ELOOP);
        }
        struct stat folder {};
        if (::fstat(folder_.Get(), &folder) != 0) {
            FailWithErrno(errno);
        }
        if (IsSharedFolder(folder) && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid) {
            throw TError(ForeignLinkMessage());
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length =
            ::readlinkat(folder_.Get(), name.constData(), target.data(), target.size());
        if (length < 0) {
            FailWithErrno(errno);
        }
        // readlinkat cuts a long target without saying so; a full buffer may hold only part of it.
        if (length == target.size()) {
            FailWithErrno(ENAMETOOLONG);
        }
        target.truncate(length);
        if (target.isEmpty()) {
            FailWithErrno(ENOENT);
        }
        // A relative target goes on from the folder that holds the link, so folder_ stays.
        if (target.startsWith('/')) {
            folder_ = OpenFolderAt(AT_FDCWD, "/");
        }
        if (names_.empty() && target.endsWith('/')) {
            mustBeFolder_ = true;
        }
        // With "c" still queued and a link to "x/y", the queue becomes "x", "y", "c".
        std::deque<QByteArray> targetNames = Names(target);
        names_.insert(names_.begin(), targetNames.begin(), targetNames.end());
    }

    std::deque<QByteArray> names_;
    bool mustBeFolder_;
    TFileDescriptor folder_;
    int links_ = 0;
};

}  // namespace

QString ForeignLinkMessage() {
    return Italian::ForeignLink();
}

TSaveTarget ResolveSaveTarget(const QString& path) {
    TSaveTarget target = TWalk(QFile::encodeName(path)).Run();
    if (target.Name.isEmpty()) {
        throw TError(FileMessages::SavedFolder());
    }
    return target;
}

TFileDescriptor ResolveFolder(const QString& path) {
    // The added slash sets mustBeFolder_, so the last name is entered as well.
    return TWalk(QFile::encodeName(path) + '/').Run().Folder;
}
