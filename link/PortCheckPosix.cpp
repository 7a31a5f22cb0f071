#include "link/PortCheck.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "link/PortNames.h"
#include "texts/English.h"

namespace PortCheck {

namespace {

// How often, and how far apart, a lock file that names no process yet is read.
constexpr int kLockReads = 50;
constexpr std::chrono::milliseconds kLockReadPause{10};
// QLockFile's stale time, which Qt's serial port keeps.
constexpr std::chrono::milliseconds kLockLeftForDead{30000};

// Where programs put UUCP-style lock files ("LCK..ttyUSB0"); Qt's serial port, and so the
// window, takes the first of these it can write to.
const QStringList kLockDirectories = {
    QStringLiteral("/var/lock"),       QStringLiteral("/run/lock"),
    QStringLiteral("/etc/locks"),      QStringLiteral("/var/spool/locks"),
    QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"),
    QStringLiteral("/var/tmp"),        QStringLiteral("/var/lock/lockdev"),
};

QString GroupName(gid_t gid) {
    const group* entry = getgrgid(gid);
    return entry != nullptr ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

bool InGroup(gid_t gid) {
    if (getegid() == gid) {
        return true;
    }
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

// The names a lock file of the device can have: its path below /dev with '/' as '_'
// ("LCK..pts_3", Qt's way), and its file name alone ("LCK..ttyUSB0").
QStringList LockFileNames(const QString& devicePath) {
    static const QString kDev = QStringLiteral("/dev/");
    QString belowDev = devicePath.startsWith(kDev) ? devicePath.mid(kDev.size()) : devicePath;
    belowDev.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList names{QStringLiteral("LCK..") + belowDev};
    const QString fileName = QStringLiteral("LCK..") + QFileInfo(devicePath).fileName();
    if (fileName != names.first()) {
        names << fileName;
    }
    return names;
}

// What a lock file says of its holder: the process id on its first line (Qt's lock files add
// the program's name and the host on the next lines; older programs pad the number with
// blanks); 0 when it names none.
qint64 LockProcess(QFile& lock) {
    lock.seek(0);
    return lock.readLine(64).trimmed().toLongLong();
}

// A lock file of the device whose process still runs. A lock file is made empty and its
// process id written a moment later, so one that names no process yet is read again for a
// while: a program that lost the port to another in that moment still names the winner. One
// that stays empty belongs to a program that is still filling it in, or was killed while it
// did; after as long as Qt waits before it takes such a file over, it is left for dead.
QString LockHolder(const QString& devicePath) {
    for (const QString& directory : kLockDirectories) {
        for (const QString& name : LockFileNames(devicePath)) {
            QFile lock(QDir(directory).filePath(name));
            if (!lock.open(QIODevice::ReadOnly)) {
                continue;
            }
            qint64 pid = LockProcess(lock);
            for (int read = 1; pid <= 0 && lock.size() == 0 && read < kLockReads; ++read) {
                QThread::msleep(kLockReadPause.count());
                pid = LockProcess(lock);
            }
            if (pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM)) {
                return English::HeldByProcess().arg(pid).arg(lock.fileName());
            }
            const QDateTime changed = QFileInfo(lock).lastModified();
            if (pid <= 0 && lock.size() == 0 &&
                changed.msecsTo(QDateTime::currentDateTime()) < kLockLeftForDead.count()) {
                return English::HeldByNobodyYet().arg(lock.fileName());
            }
        }
    }
    return {};
}

// A program that opened the device for itself alone (as Qt's serial port does) or locked it
// with flock(), as terminal programs do. The superuser can open such a device all the same,
// so the open alone proves nothing.
bool HeldExclusively(int descriptor) {
    int exclusive = 0;
    if (ioctl(descriptor, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        return true;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK;
    }
    flock(descriptor, LOCK_UN);
    return false;
}

QString PermissionProblem(const QString& devicePath) {
    struct stat info {};
    if (stat(QFile::encodeName(devicePath).constData(), &info) != 0) {
        return English::PermissionDenied();
    }
    const QString group = GroupName(info.st_gid);
    if (!InGroup(info.st_gid)) {
        return English::PermissionNotInGroup().arg(group);
    }
    return English::PermissionInGroup().arg(group);
}

// A path the port was pointed at by mistake: a file, a folder, a FIFO.
QString NotSerial(mode_t mode) {
    const QString what = S_ISREG(mode)    ? English::RegularFile()
                         : S_ISDIR(mode)  ? English::Directory()
                         : S_ISFIFO(mode) ? English::Fifo()
                         : S_ISBLK(mode)  ? English::BlockDevice()
                                          : English::NotDevice();
    return English::NotSerialPort() + what;
}

}  // namespace

QString Problem(const QString& devicePath) {
    // Known by its name, before anything touches it.
    if (PortNames::IsConsole(devicePath)) {
        return English::NotSerialPort() + English::SystemConsole();
    }
    const QByteArray path = QFile::encodeName(devicePath);
    struct stat info {};
    if (stat(path.constData(), &info) != 0) {
        switch (errno) {
            case EACCES:
                return PermissionProblem(devicePath);
            case ENAMETOOLONG:
                return English::NameTooLongForPath().arg(devicePath.size());
            default:
                return English::NoSuchDevice();
        }
    }
    if (!S_ISCHR(info.st_mode)) {
        return NotSerial(info.st_mode);
    }
    const QString holder = LockHolder(devicePath);
    if (!holder.isEmpty()) {
        return holder;
    }
    const int fd = open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        const bool terminal = isatty(fd) == 1;
        const bool held = terminal && HeldExclusively(fd);
        close(fd);
        if (!terminal) {
            return English::NotSerialPort() + English::NoTerminal();
        }
        return held ? English::HeldAlone() : QString();
    }
    switch (errno) {
        case EACCES:
        case EPERM:
            return PermissionProblem(devicePath);
        case EBUSY:
            return English::HeldAlone();
        case ENOENT:
        case ENXIO:
        case ENODEV:
            return English::NoSuchDevice();
        default:
            return QString::fromLocal8Bit(strerror(errno));
    }
}

QString StableName(const QString& devicePath) {
    const QString target = QFileInfo(devicePath).canonicalFilePath();
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo& link : byId.entryInfoList(QDir::Files | QDir::System)) {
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
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "ModemManager") {
            return true;
        }
    }
    return false;
}

}  // namespace PortCheck
