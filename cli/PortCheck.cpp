/*
 * Finds out why a serial device cannot be used and says so in words for the user. Problem tries
 * stat, then the lock files, then a trial open, and returns an empty string only when that open
 * succeeds; refusals for lack of rights go to PermissionProblem, which looks at the device's
 * group. StableName and ModemManagerRunning are separate lookups under /dev and /proc. No result
 * is kept, so an answer describes only the moment of the call.
 */
#include "cli/PortCheck.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

namespace PortCheck {

namespace {

const QStringList kLockDirectories = {QStringLiteral("/run/lock"), QStringLiteral("/var/lock")};

QString GroupName(gid_t gid) {
    const group* entry = getgrgid(gid);
    // A group without an entry in the group database is shown by its number.
    return entry != nullptr ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

bool InGroup(gid_t gid) {
    // Tested apart because getgroups need not list the effective group. Both describe this
    // process, so a group the user has just been added to counts only after a new login.
    if (getegid() == gid) {
        return true;
    }
    // With size 0, getgroups returns just the number of groups, which sizes the vector for the
    // second call.
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? count : 0);
    const int listed = getgroups(int(groups.size()), groups.data());
    for (int i = 0; i < listed; ++i) {
        if (groups[i] == gid) {
            return true;
        }
    }
    return false;
}

// A UUCP-style lock file ("LCK..ttyUSB0") whose process still runs.
QString LockHolder(const QString& devicePath) {
    const QString name = QStringLiteral("LCK..") + QFileInfo(devicePath).fileName();
    for (const QString& directory : kLockDirectories) {
        QFile lock(QDir(directory).filePath(name));
        if (!lock.open(QIODevice::ReadOnly)) {
            continue;
        }
        // Padding and the line end are trimmed, so "      1234\n" gives 1234. Text that is no
        // number gives 0 and counts as no holder.
        const qint64 pid = lock.readAll().trimmed().toLongLong();
        // Signal 0 only tests whether the process exists, and EPERM means that it does but belongs
        // to somebody else. Zero and negative numbers are kept out because kill takes them for
        // groups of processes. A lock whose process is gone is passed over.
        if (pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM)) {
            return QStringLiteral("held by another program: process %1 (lock file %2)")
                .arg(pid)
                .arg(lock.fileName());
        }
    }
    return {};
}

QString PermissionProblem(const QString& devicePath) {
    struct stat info {};
    // When even stat is refused, the device's group is unknown and only the bare message is left.
    if (stat(QFile::encodeName(devicePath).constData(), &info) != 0) {
        return QStringLiteral("permission denied");
    }
    const QString group = GroupName(info.st_gid);
    if (!InGroup(info.st_gid)) {
        return QStringLiteral(
                   "permission denied: the device belongs to group \"%1\", which you "
                   "are not in (sudo usermod -aG %1 $USER, then log in again)")
            .arg(group);
    }
    return QStringLiteral("permission denied, although you are in its group \"%1\"").arg(group);
}

}  // namespace

QString Problem(const QString& devicePath) {
    const QByteArray path = QFile::encodeName(devicePath);
    struct stat info {};
    if (stat(path.constData(), &info) != 0) {
        return errno == EACCES ? PermissionProblem(devicePath) : QStringLiteral("no such device");
    }
    // Asked before the trial open, so a port that a running process has locked is not opened at
    // all.
    const QString holder = LockHolder(devicePath);
    if (!holder.isEmpty()) {
        return holder;
    }
    // O_NONBLOCK keeps open from waiting for a carrier, and O_NOCTTY keeps the device from
    // becoming the controlling terminal.
    const int fd = open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        close(fd);
        return {};
    }
    switch (errno) {
        case EACCES:
        case EPERM:
            return PermissionProblem(devicePath);
        case EBUSY:
            return QStringLiteral("held by another program, which opened it for itself alone");
        case ENOENT:
        case ENXIO:
        case ENODEV:
            return QStringLiteral("no such device");
        default:
            return QString::fromLocal8Bit(strerror(errno));
    }
}

QString StableName(const QString& devicePath) {
    const QString target = QFileInfo(devicePath).canonicalFilePath();
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    // The links lead to device nodes, which QDir::Files alone would leave out; QDir::System brings
    // them in.
    for (const QFileInfo& link : byId.entryInfoList(QDir::Files | QDir::System)) {
        // A path that does not exist has an empty canonical name, and so has a dangling link;
        // without the first test the two would match.
        if (!target.isEmpty() && link.canonicalFilePath() == target) {
            return link.absoluteFilePath();
        }
    }
    return {};
}

bool ModemManagerRunning() {
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
        // The kernel ends the name with a line feed, hence the trimming, and cuts it at 15
        // characters, which the 12 of this one stay under. Folders of /proc without such a file
        // simply fail to open.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "ModemManager") {
            return true;
        }
    }
    return false;
}

}  // namespace PortCheck
