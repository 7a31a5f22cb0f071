/*
 * Declares the port and time-scale options on a parser and reads them back checked. Add has to run
 * on the parser before it parses; Port and TimeScale then look the values up under the same
 * constants.
 */
#include "cli/commands/DeviceOptions.h"

#include "cli/Arguments.h"
#include "cli/Command.h"

namespace DeviceOptions {

namespace {

const QString kPort = QStringLiteral("port");
const QString kTimeScale = QStringLiteral("time-scale");

}  // namespace

void Add(QCommandLineParser& parser) {
    parser.addOption({kPort,
                      QStringLiteral("The serial port: COM1 to COM8 (see the ports command) or a "
                                     "device path such as /dev/ttyUSB0 (required)."),
                      QStringLiteral("PORT")});
    parser.addOption({kTimeScale,
                      QStringLiteral("For testing against the simulated device only: multiply "
                                     "every wait and the link timer by F (for example 0.01). "
                                     "The dialer needs the real timings."),
                      QStringLiteral("F")});
}

QString Port(const QCommandLineParser& parser) {
    return Arguments::Required(parser, kPort);
}

double TimeScale(const QCommandLineParser& parser) {
    // Without the option the factor is 1.0, which leaves a wait multiplied by it unchanged.
    if (!parser.isSet(kTimeScale)) {
        return 1.0;
    }
    bool ok = false;
    const double scale = parser.value(kTimeScale).toDouble(&ok);
    // NaN compares false with everything, so the negated test refuses it along with 0 and negative
    // numbers, where scale <= 0 would let it through.
    if (!ok || !(scale > 0)) {
        throw TUsageError(QStringLiteral("option --time-scale needs a number above 0"));
    }
    return scale;
}

}  // namespace DeviceOptions
