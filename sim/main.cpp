// dorvanex-sim: a simulated Dorvanex dialer on a pseudo-terminal, for trying the programmer
// without the hardware.

#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "Version.h"
#include "file/AtomicFile.h"
#include "model/Error.h"
#include "sim/DeviceImages.h"
#include "sim/SignalWatch.h"
#include "sim/SimulatedDevice.h"

namespace {

// Shown by --help. It repeats the values of TExitStatus and the signal statuses, 128 + 2 = 130 and
// 128 + 15 = 143, so a change to either belongs here too.
const char* const kDescription =
    "A simulated Dorvanex dialer on a pseudo-terminal. It prints the path of the terminal;\n"
    "point the programmer at it with DORVANEX_COM1=<path> (or another COMn).\n"
    "\n"
    "The dialer answers the connect command with \"AT+Connesso\", sends its 32768-byte\n"
    "memory after the read command, stores the 32768 bytes that follow the write command\n"
    "as its memory, takes the disconnect command and, while no link is up, reports its\n"
    "signal level in \"+CSQ: NN,99\" lines. Everything it sends is paced at the line rate.\n"
    "Its memory lasts as long as the program, or across runs with --state.\n"
    "\n"
    "Ctrl+C (SIGINT) or SIGTERM ends it at any moment; once it runs, it first writes --store\n"
    "and --log. SIGUSR1 writes them at once.\n"
    "\n"
    "Exit status: 0 ended by a signal, its files written; 1 --store or --log could not be\n"
    "written at the end (said on the standard error); 2 it did not start (an option, a file\n"
    "it reads, a --store or --log that cannot be made, no pseudo-terminal). A signal that\n"
    "comes while it starts, or while it writes its files at the end, ends it at once by the\n"
    "signal itself (the shell shows 130 for SIGINT, 143 for SIGTERM).";

// Unscoped, so that the values convert to the int that std::exit() and main() take.
enum TExitStatus {
    kEnded = 0,
    kOutputNotWritten = 1,
    kNotStarted = 2,
};

// Flushed after the line, because standard output into a pipe is buffered in blocks and a script
// waiting for the terminal's path would not see it. The device thread prints its events through
// here as well; one fprintf() a line keeps lines from mixing.
void Print(const QString& line) {
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

void PrintError(const QString& message) {
    std::fprintf(stderr, "dorvanex-sim: %s\n", qPrintable(message));
}

// std::exit() does not destroy the locals of main(), so this is for the time before the device
// runs; a failure after that is told with PrintError() and shown in the exit status.
[[noreturn]] void Fail(const QString& message) {
    PrintError(message);
    std::exit(kNotStarted);
}

// Takes 0 despite its name, so a caller that cannot use 0 checks for it, as main() does for
// --baud. Text such as "5x" and numbers beyond the range of int are refused by toInt().
int PositiveInt(const QCommandLineParser& parser, const QString& option) {
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 0) {
        Fail(QStringLiteral("--%1 needs a whole number of 0 or more").arg(option));
    }
    return value;
}

// Needs no return after the catch, as Fail() does not come back.
QByteArray LoadImage(const QString& path) {
    try {
        return DeviceImages::Read(path);
    } catch (const TError& error) {
        Fail(error.Message());
    }
}

// An output that could not be made would only show at the end, after the session it records:
// it is refused at the start. Made means replaced, or written in place where the folder takes
// no new files.
void CheckCanWrite(const QString& path) {
    try {
        CheckSaveTarget(path);
        // An existing file must be writable itself; for a new one the folder is asked, so
        // "/tmp/a.bin" that does not exist yet checks "/tmp". The write can still fail later,
        // which WriteOutput() reports.
        const QString checked = QFileInfo::exists(path) ? path : QFileInfo(path).absolutePath();
        // Thrown to the handler just below, so that this refusal and that of CheckSaveTarget() get
        // the same message.
        if (::access(QFile::encodeName(checked).constData(), W_OK) != 0) {
            throw TError(qt_error_string(errno));
        }
    } catch (const TError& error) {
        Fail(QStringLiteral("cannot write %1: %2").arg(path, error.Message()));
    }
}

// One line a byte, "<ms since start> <hex>".
QByteArray LogText(const std::vector<TReceivedByte>& received) {
    QByteArray text;
    // A typical line such as "1234.567 41" and its line end take 12 bytes; longer times merely
    // make the text grow.
    text.reserve(qsizetype(received.size()) * 12);
    for (const TReceivedByte& byte : received) {
        // The time goes from nanoseconds to milliseconds with three decimals: 1234567000 becomes
        // "1234.567". The cast to quint8 matters where char is signed, as 0xFF would otherwise be
        // printed as a negative number's long hex form; 0x0A is padded to "0a".
        text += QByteArray::number(double(byte.At.count()) / 1e6, 'f', 3) + ' ' +
                QByteArray::number(quint8(byte.Byte), 16).rightJustified(2, '0') + '\n';
    }
    return text;
}

// Turns a failure into a message and false, so that one file that cannot be written does not keep
// the next from being tried. The text in written holds a %1 for the path.
bool WriteOutput(const QString& path, const QByteArray& bytes, const QString& written) {
    try {
        WriteFileAtomically(path, bytes);
    } catch (const TError& error) {
        PrintError(QStringLiteral("cannot write %1: %2").arg(path, error.Message()));
        return false;
    }
    Print(written.arg(path));
    return true;
}

// Writes the stored image (once there is one) and the log; false when one could not be.
bool WriteOutputs(const TSimulatedDevice& device, const QString& storePath,
                  const QString& logPath) {
    bool written = true;
    const QByteArray image = device.StoredImage();
    // No stored image yet is not a failure: the file is left as it was and the result stays true.
    if (!storePath.isEmpty() && !image.isEmpty()) {
        written = WriteOutput(storePath, image, QStringLiteral("stored image written to %1"));
    }
    if (!logPath.isEmpty()) {
        // The call stands before the &&, so the log is written even when the image could not be;
        // the other way round a first failure would skip it.
        written = WriteOutput(logPath, LogText(device.ReceivedBytes()),
                              QStringLiteral("received bytes logged to %1")) &&
                  written;
    }
    return written;
}

}  // namespace

// Checks all options and output paths before the device starts, so that a wrong one ends the
// program with status 2 and no session is lost. After that this thread only waits for signals and
// writes files, while the dialer plays on its own thread.
int main(int argc, char* argv[]) {
    TSignalWatch signalWatch;
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dorvanex-sim"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(DorvanexVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    // The last text of an entry is what value() returns when the option is not given, so defaults
    // pass through the same checks as typed values.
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
         QStringLiteral("Write the last stored image to <file> on SIGUSR1 and on exit (it must "
                        "be a file that can be made or replaced)."),
         QStringLiteral("file")},
        {QStringLiteral("log"),
         QStringLiteral("Write every received byte to <file> as \"<ms since start> <hex>\", "
                        "on SIGUSR1 and on exit (it must be a file that can be made or "
                        "replaced); only then is every byte kept."),
         QStringLiteral("file")},
    });
    // Bad usage ends with the status of every start failure, not with the parser's own.
    if (!parser.parse(QCoreApplication::arguments())) {
        Fail(parser.errorText());
    }
    // Handles --help and --version, which end the program here. Its own exit for bad usage is not
    // reached, since the same arguments have just been parsed without error.
    parser.process(application);

    TSimulatedDeviceOptions options;
    // --no-reply wins over --reply-delay, whose value is then not even checked.
    if (parser.isSet(QStringLiteral("no-reply"))) {
        options.ReplyDelay.reset();
    } else {
        options.ReplyDelay =
            std::chrono::milliseconds(PositiveInt(parser, QStringLiteral("reply-delay")));
    }
    options.FixedImage = parser.isSet(QStringLiteral("fixed-image"));
    options.StatePath = parser.value(QStringLiteral("state"));
    // With a fixed image the device skips saving as well, so the state file would never be
    // replaced.
    if (options.FixedImage && !options.StatePath.isEmpty()) {
        Fail(QStringLiteral("--state keeps what is written, --fixed-image ignores it: give one"));
    }
    // --erased wins over --image, whose file is then not read. With neither, Image stays empty and
    // the device takes the configured one.
    if (parser.isSet(QStringLiteral("erased"))) {
        options.Image = DeviceImages::Erased();
    } else if (parser.isSet(QStringLiteral("image"))) {
        options.Image = LoadImage(parser.value(QStringLiteral("image")));
    }
    // 0 leaves the period unset: a period of zero would be due again on each pass of the device
    // thread.
    if (const int period = PositiveInt(parser, QStringLiteral("signal-period")); period > 0) {
        options.SignalPeriod = std::chrono::milliseconds(period);
    }
    options.SignalLevel = PositiveInt(parser, QStringLiteral("signal-level"));
    options.BaudRate = PositiveInt(parser, QStringLiteral("baud"));
    if (options.BaudRate == 0) {
        Fail(QStringLiteral("--baud must be more than 0"));
    }
    bool scaleOk = false;
    // Below 1 the dialer is faster: 0.1 brings a byte at 9600 baud from 1.04 ms to 0.104 ms and
    // the default answer delay from 200 ms to 20 ms.
    options.TimeScale = parser.value(QStringLiteral("time-scale")).toDouble(&scaleOk);
    if (!scaleOk || options.TimeScale <= 0) {
        Fail(QStringLiteral("--time-scale needs a number above 0"));
    }
    const QString storePath = parser.value(QStringLiteral("store"));
    const QString logPath = parser.value(QStringLiteral("log"));
    for (const QString& path : {storePath, logPath}) {
        if (!path.isEmpty()) {
            CheckCanWrite(path);
        }
    }
    options.KeepReceived = !logPath.isEmpty();

    TSimulatedDevice device(options);
    // Set before Start(), which copies it. It captures nothing, so it depends on no local of
    // main() while the device thread calls it.
    device.SetEventHandler([](const QString& event) { Print(QStringLiteral("dialer: ") + event); });
    try {
        device.Start();
    } catch (const TError& error) {
        Fail(error.Message());
    }
    // Before the path is printed, so that a script that reads the path and sends SIGTERM at once
    // gets an orderly end with the files written.
    signalWatch.SetRunning();
    Print(QStringLiteral("dorvanex-sim: dialer on %1").arg(device.PortPath()));
    Print(QStringLiteral("start the programmer with DORVANEX_COM1=%1").arg(device.PortPath()));

    // A failed write here is told on the standard error, but the session goes on and the exit
    // status is not affected.
    while (signalWatch.NextRequest() == TSignalWatch::TRequest::WriteFiles) {
        WriteOutputs(device, storePath, logPath);
    }
    // Stopped first, so that the files hold everything up to the end.
    device.Stop();
    // This last write alone decides the status. The device still gives its results after Stop(),
    // and with its thread joined nothing more is added to them.
    return WriteOutputs(device, storePath, logPath) ? kEnded : kOutputNotWritten;
}
