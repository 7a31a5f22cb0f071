// The far end of a serial line for the Windows port's tests under Wine: a pseudo-terminal whose
// slave a link names (Wine's COM1 is pointed at the link), driven by what the port sends it, one
// command a line:
//   echo N     sends the next N bytes back as they come
//   say HEX    sends the bytes written in hexadecimal digits
//   settings   answers the line's settings: "settings 9600 8N1 none\n" (speed, framing, flow)
//   hangup     closes the line, as an unplugged adapter does; a new line takes its place under
//              the link at once
// It ends on SIGINT or SIGTERM. Usage: dorvanex-line-peer LINK
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

#include "model/Error.h"
#include "sim/PseudoTerminal.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

extern "C" void Stop(int) {
    gStop = 1;
}

// The link names the new line's slave at once: the port never finds it missing or half made.
void PointLink(const QByteArray& link, const QString& slave) {
    const QByteArray fresh = link + ".new";
    ::unlink(fresh.constData());
    if (::symlink(QFile::encodeName(slave).constData(), fresh.constData()) != 0 ||
        ::rename(fresh.constData(), link.constData()) != 0) {
        throw TError(QStringLiteral("line-peer: cannot point %1 at %2")
                         .arg(QString::fromLocal8Bit(link), slave));
    }
    std::printf("line-peer: line on %s\n", qPrintable(slave));
    std::fflush(stdout);
}

QByteArray Settings(int descriptor) {
    termios settings{};
    if (::tcgetattr(descriptor, &settings) != 0) {
        return "settings unknown\n";
    }
    const speed_t speed = cfgetospeed(&settings);
    const QByteArray rate = speed == B9600 ? "9600" : QByteArray::number(int(speed)) + "?";
    const char size = "5678"[(settings.c_cflag & CSIZE) == CS8   ? 3
                             : (settings.c_cflag & CSIZE) == CS7 ? 2
                             : (settings.c_cflag & CSIZE) == CS6 ? 1
                                                                 : 0];
    const char parity = (settings.c_cflag & PARENB) == 0 ? 'N'
                        : (settings.c_cflag & PARODD)    ? 'O'
                                                         : 'E';
    const char stop = (settings.c_cflag & CSTOPB) != 0 ? '2' : '1';
    QByteArray flow;
    if (settings.c_cflag & CRTSCTS) {
        flow += "rtscts";
    }
    if (settings.c_iflag & (IXON | IXOFF)) {
        flow += flow.isEmpty() ? "xonxoff" : "+xonxoff";
    }
    return "settings " + rate + ' ' + size + parity + stop + ' ' +
           (flow.isEmpty() ? QByteArray("none") : flow) + '\n';
}

class TPeer {
public:
    explicit TPeer(QByteArray link) : link_(std::move(link)) { NewLine(); }

    void Run() {
        while (!gStop) {
            pollfd watched{line_->MasterDescriptor(),
                           short(POLLIN | (output_.isEmpty() ? 0 : POLLOUT)), 0};
            if (::poll(&watched, 1, 100) <= 0) {
                continue;
            }
            if (watched.revents & POLLIN) {
                char buffer[4096];
                const ssize_t count = ::read(line_->MasterDescriptor(), buffer, sizeof buffer);
                for (ssize_t i = 0; i < count && !hungUp_; ++i) {
                    Take(buffer[i]);
                }
            }
            if (hungUp_) {
                NewLine();
                continue;
            }
            if (!output_.isEmpty()) {
                const ssize_t written =
                    ::write(line_->MasterDescriptor(), output_.constData(), size_t(output_.size()));
                if (written > 0) {
                    output_.remove(0, written);
                }
            }
        }
    }

private:
    void NewLine() {
        line_.reset();
        line_ = std::make_unique<TPseudoTerminal>();
        PointLink(link_, line_->SlavePath());
        command_.clear();
        output_.clear();
        echoLeft_ = 0;
        hungUp_ = false;
    }

    void Take(char byte) {
        if (echoLeft_ > 0) {
            output_.append(byte);
            --echoLeft_;
            return;
        }
        if (byte != '\n') {
            command_.append(byte);
            return;
        }
        const QByteArray command = std::exchange(command_, {}).trimmed();
        if (command.startsWith("echo ")) {
            echoLeft_ = command.mid(5).toLongLong();
        } else if (command.startsWith("say ")) {
            output_ += QByteArray::fromHex(command.mid(4));
        } else if (command == "settings") {
            output_ += Settings(line_->MasterDescriptor());
        } else if (command == "hangup") {
            std::printf("line-peer: hanging up\n");
            std::fflush(stdout);
            line_->Close();
            hungUp_ = true;
        }
    }

    QByteArray link_;
    std::unique_ptr<TPseudoTerminal> line_;
    QByteArray command_;
    QByteArray output_;
    qint64 echoLeft_ = 0;
    bool hungUp_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dorvanex-line-peer LINK\n");
        return 2;
    }
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    try {
        TPeer peer(argv[1]);
        peer.Run();
    } catch (const TError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.Message()));
        return 1;
    }
    ::unlink(argv[1]);
    return 0;
}
