/*
 * Plants links owned by another user and runs test code under another identity. A process cannot
 * take root back after giving it up, so that code runs in a forked child, which sends its text
 * through a pipe.
 */
#include "tests/support/OtherUsers.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

bool PlantLink(const QString& link, const QString& target, uid_t owner) {
    const QByteArray linkName = QFile::encodeName(link);
    // lchown changes the link itself, where chown would follow it to the target.
    return ::symlink(QFile::encodeName(target).constData(), linkName.constData()) == 0 &&
           ::lchown(linkName.constData(), owner, owner) == 0;
}

bool BecomeNobody() {
    // Groups go first: after setuid the process has no right left to change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

QString RunInChild(bool asNobody, const std::function<QString()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return QStringLiteral("no pipe to the child");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const QByteArray text = asNobody && !BecomeNobody()
                                    ? QByteArrayLiteral("the child could not become nobody")
                                    : body().toUtf8();
        const bool handed = ::write(pipeFds[1], text.constData(), text.size()) == text.size();
        ::_exit(handed ? 0 : 1);
    }
    ::close(pipeFds[1]);
    QByteArray text;
    char chunk[512];
    // Reads to the end before waiting, since a child with more text than the pipe holds would
    // block in write and not exit.
    for (ssize_t length; (length = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;) {
        text.append(chunk, length);
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return QStringLiteral("the child did not end by itself: ") + QString::fromUtf8(text);
    }
    return QString::fromUtf8(text);
}
