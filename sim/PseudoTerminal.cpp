#include "sim/PseudoTerminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "model/Error.h"

namespace {

[[noreturn]] void Fail(const char* step) {
    throw TError(QStringLiteral("Cannot create the pseudo-terminal: %1 failed (%2)")
                     .arg(QLatin1String(step), QString::fromLocal8Bit(strerror(errno))));
}

}  // namespace

// Neither end goes to a program this process starts: a child holding them would keep the line
// up after the dialer has closed it.
TPseudoTerminal::TPseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) {
        Fail("posix_openpt");
    }
    char name[128];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name)) {
        const int saved = errno;
        ::close(master_);
        errno = saved;
        Fail("unlockpt");
    }
    slavePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (slave_ < 0 || tcgetattr(slave_, &settings) != 0) {
        const int saved = errno;
        if (slave_ >= 0) {
            ::close(slave_);
        }
        ::close(master_);
        errno = saved;
        Fail("opening the slave");
    }
    // No echo and no line editing before the serial port takes the slave over.
    cfmakeraw(&settings);
    tcsetattr(slave_, TCSANOW, &settings);
}

TPseudoTerminal::~TPseudoTerminal() {
    Close();
}

void TPseudoTerminal::Close() {
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

int TPseudoTerminal::QueuedForSlave() const {
    int queued = 0;
    return slave_ >= 0 && ::ioctl(slave_, FIONREAD, &queued) == 0 ? queued : 0;
}
