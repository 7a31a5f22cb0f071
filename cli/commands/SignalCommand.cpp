#include "cli/Arguments.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SharedOptions.h"
#include "cli/device/DeviceSession.h"

namespace {

int Run(const QCommandLineParser& parser) {
    Arguments::Positionals(parser, {});
    const QString port = SharedOptions::Port(parser);
    const double timeScale = SharedOptions::TimeScale(parser);
    const int count = Arguments::PositiveInteger(parser, QStringLiteral("count"), 1, 0);
    TDeviceSession session(port, timeScale);
    session.WatchSignal(count);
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
                "device. Runs until interrupted, or until --count readings have arrived."));
            SharedOptions::AddDevice(parser);
            parser.addOption({QStringLiteral("count"), QStringLiteral("Stop after N readings."),
                              QStringLiteral("N")});
        },
        Run,
    };
}
