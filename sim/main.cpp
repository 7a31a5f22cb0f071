// dorvanex-sim: a simulated Dorvanex dialer on a pseudo-terminal, for trying the programmer
// without the hardware.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <optional>

#include "Version.h"
#include "link/EepromImage.h"
#include "model/Error.h"
#include "sim/DeviceImages.h"
#include "sim/SimulatedDevice.h"

namespace {

const char* const kDescription =
    "A simulated Dorvanex dialer on a pseudo-terminal. It prints the path of the terminal;\n"
    "point the programmer at it with DORVANEX_COM1=<path> (or another COMn).\n"
    "\n"
    "The dialer answers the connect command with \"AT+Connesso\", sends its 32768-byte\n"
    "memory after the read command, stores the 32768 bytes that follow the write command\n"
    "as its memory, takes the disconnect command and, while no link is up, reports its\n"
    "signal level in \"+CSQ: NN,99\" lines. Everything it sends is paced at the line rate.\n"
    "Its memory lasts as long as the program, or across runs with --state.\n"
    "Ctrl+C ends it; SIGUSR1 writes the stored image and the log at once.";

void Print(const QString& line) {
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "dorvanex-sim: %s\n", qPrintable(message));
    std::exit(2);
}

int PositiveInt(const QCommandLineParser& parser, const QString& option) {
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 0) {
        Fail(QStringLiteral("--%1 needs a whole number of 0 or more").arg(option));
    }
    return value;
}

QByteArray LoadImage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    const QByteArray image = file.readAll();
    if (image.size() != TEepromImage::Size) {
        Fail(QStringLiteral("%1 holds %2 bytes, not %3")
                 .arg(path)
                 .arg(image.size())
                 .arg(TEepromImage::Size));
    }
    return image;
}

void SaveOutputs(const TSimulatedDevice& device, const QString& imagePath, const QString& logPath) {
    const QByteArray image = device.StoredImage();
    if (!imagePath.isEmpty() && !image.isEmpty()) {
        QFile file(imagePath);
        if (file.open(QIODevice::WriteOnly) && file.write(image) == image.size()) {
            Print(QStringLiteral("stored image written to %1").arg(imagePath));
        } else {
            Print(QStringLiteral("cannot write %1: %2").arg(imagePath, file.errorString()));
        }
    }
    if (!logPath.isEmpty()) {
        QFile file(logPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            Print(QStringLiteral("cannot write %1: %2").arg(logPath, file.errorString()));
            return;
        }
        QTextStream out(&file);
        for (const TReceivedByte& received : device.ReceivedBytes()) {
            out << QString::number(received.At.count() / 1e6, 'f', 3) << ' '
                << QStringLiteral("%1").arg(quint8(received.Byte), 2, 16, QLatin1Char('0')) << '\n';
        }
        Print(QStringLiteral("received bytes logged to %1").arg(logPath));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dorvanex-sim"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(DorvanexVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("reply-delay"),
         QStringLiteral("Answer the connect command after <ms> milliseconds (default 200)."),
         QStringLiteral("ms"), QStringLiteral("200")},
        {QStringLiteral("no-reply"), QStringLiteral("Never answer the connect command.")},
        {QStringLiteral("image"),
         QStringLiteral("Start with the 32768 bytes of <file> as the memory (default: a "
                        "configured dialer with a few numbers)."),
         QStringLiteral("file")},
        {QStringLiteral("erased"),
         QStringLiteral("Start with an erased memory (all 0xFF, no marker) instead.")},
        {QStringLiteral("state"),
         QStringLiteral("Keep the memory in <file> across runs: start with its contents when it "
                        "exists (--image and --erased give the memory until then), replace it "
                        "after every write."),
         QStringLiteral("file")},
        {QStringLiteral("fixed-image"),
         QStringLiteral("Answer every read with the starting memory, whatever was written "
                        "since.")},
        {QStringLiteral("signal-period"),
         QStringLiteral("Send a signal line every <ms> milliseconds while no link is up "
                        "(default 0: never)."),
         QStringLiteral("ms"), QStringLiteral("0")},
        {QStringLiteral("signal-level"),
         QStringLiteral("The level in the signal lines, 0..31 or 99 (default 18)."),
         QStringLiteral("level"), QStringLiteral("18")},
        {QStringLiteral("baud"),
         QStringLiteral("Pace what the dialer sends at <rate> baud, 10 bits a byte (default "
                        "9600, about 1.04 ms a byte)."),
         QStringLiteral("rate"), QStringLiteral("9600")},
        {QStringLiteral("time-scale"),
         QStringLiteral("Multiply every delay, period and byte time by <factor> (default 1)."),
         QStringLiteral("factor"), QStringLiteral("1")},
        {QStringLiteral("store"),
         QStringLiteral("Write the last stored image to <file> on SIGUSR1 and on exit."),
         QStringLiteral("file")},
        {QStringLiteral("log"),
         QStringLiteral("Write every received byte to <file> as \"<ms since start> <hex>\", "
                        "on SIGUSR1 and on exit."),
         QStringLiteral("file")},
    });
    parser.process(application);

    TSimulatedDeviceOptions options;
    if (parser.isSet(QStringLiteral("no-reply"))) {
        options.ReplyDelay.reset();
    } else {
        options.ReplyDelay =
            std::chrono::milliseconds(PositiveInt(parser, QStringLiteral("reply-delay")));
    }
    options.FixedImage = parser.isSet(QStringLiteral("fixed-image"));
    options.StatePath = parser.value(QStringLiteral("state"));
    if (options.FixedImage && !options.StatePath.isEmpty()) {
        Fail(QStringLiteral("--state keeps what is written, --fixed-image ignores it: give one"));
    }
    if (parser.isSet(QStringLiteral("erased"))) {
        options.Image = DeviceImages::Erased();
    } else if (parser.isSet(QStringLiteral("image"))) {
        options.Image = LoadImage(parser.value(QStringLiteral("image")));
    }
    if (const int period = PositiveInt(parser, QStringLiteral("signal-period")); period > 0) {
        options.SignalPeriod = std::chrono::milliseconds(period);
    }
    options.SignalLevel = PositiveInt(parser, QStringLiteral("signal-level"));
    options.BaudRate = PositiveInt(parser, QStringLiteral("baud"));
    if (options.BaudRate == 0) {
        Fail(QStringLiteral("--baud must be more than 0"));
    }
    bool scaleOk = false;
    options.TimeScale = parser.value(QStringLiteral("time-scale")).toDouble(&scaleOk);
    if (!scaleOk || options.TimeScale <= 0) {
        Fail(QStringLiteral("--time-scale needs a number above 0"));
    }
    const QString storePath = parser.value(QStringLiteral("store"));
    const QString logPath = parser.value(QStringLiteral("log"));

    // The signals are taken by sigwait below, on this thread only.
    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, SIGINT);
    sigaddset(&handled, SIGTERM);
    sigaddset(&handled, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &handled, nullptr);

    TSimulatedDevice device(options);
    device.SetEventHandler([](const QString& event) { Print(QStringLiteral("dialer: ") + event); });
    try {
        device.Start();
    } catch (const TError& error) {
        Fail(error.Message());
    }
    Print(QStringLiteral("dorvanex-sim: dialer on %1").arg(device.PortPath()));
    Print(QStringLiteral("start the programmer with DORVANEX_COM1=%1").arg(device.PortPath()));

    for (;;) {
        int received = 0;
        sigwait(&handled, &received);
        SaveOutputs(device, storePath, logPath);
        if (received != SIGUSR1) {
            break;
        }
    }
    device.Stop();
    return 0;
}
