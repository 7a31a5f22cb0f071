/*
 * Prints the GSM readings a device reports until a count is reached, a time-out passes or an
 * interrupt comes. Run reads and checks its options before the session is made, so a bad value
 * fails before the port is touched. The session does the watching and printing, and Run only
 * reshapes an interrupt on its way out.
 */
#include "cli/Arguments.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SharedOptions.h"
#include "cli/device/DeviceSession.h"

namespace {

const QString kCount = QStringLiteral("count");
const QString kTimeout = QStringLiteral("timeout");
constexpr int kMaximumCount = 1000000;
constexpr int kDefaultTimeout = 60;
// In milliseconds and at the largest time scale this is 86400 * 1000 * 10 = 864000000, which still
// fits the int the session's timer takes.
constexpr int kMaximumTimeout = 24 * 60 * 60;

int Run(const QCommandLineParser& parser) {
    Arguments::Positionals(parser, {});
    const QString port = SharedOptions::Port(parser);
    const double timeScale = SharedOptions::TimeScale(parser);
    // 0, which lies below the smallest value accepted, stands for no --count: the session compares
    // the readings with the count only when it is above 0.
    const int count = Arguments::WholeNumber(parser, kCount, 1, kMaximumCount, 0);
    const int timeout =
        Arguments::WholeNumber(parser, kTimeout, 1, kMaximumTimeout, kDefaultTimeout);
    TDeviceSession session(port, timeScale);
    try {
        // Returns only when the count is reached. Without --count it leaves by an exception, so
        // the success status below belongs to a completed count alone.
        session.WatchSignal(count, std::chrono::seconds(timeout));
    } catch (const TInterrupted& interrupted) {
        // The usual way to end the watch: nothing to report.
        throw TInterrupted(QString(), interrupted.Signal());
    }
    return ExitSuccess;
}

}  // namespace

TCommand SignalCommand() {
    return {
        QStringLiteral("signal"),
        QStringLiteral("Print the GSM signal readings the device reports."),
        [](QCommandLineParser& parser) {
            parser.setApplicationDescription(QStringLiteral(
                "Open the port and print each GSM signal reading the device reports, as the\n"
                "window's \"Livello GSM:\" label and signal bar show it. Nothing is sent to the\n"
                "device. Runs until interrupted, or until --count readings have arrived.\n"
                "Ends with exit status 1 when no reading comes for --timeout seconds, when the\n"
                "device sends more than 32766 bytes without a reading (the link would take them\n"
                "for an image), and when the line hangs up."));
            SharedOptions::AddDevice(parser);
            parser.addOption({kCount,
                              QStringLiteral("Stop after N readings (1 to %1).").arg(kMaximumCount),
                              QStringLiteral("N")});
            parser.addOption(
                {kTimeout,
                 QStringLiteral("Fail when no reading comes for S seconds (1 to %1, default %2; "
                                "--time-scale scales it too).")
                     .arg(kMaximumTimeout)
                     .arg(kDefaultTimeout),
                 QStringLiteral("S")});
        },
        Run,
    };
}
