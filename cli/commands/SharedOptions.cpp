/*
 * Declares command-line options that several commands share and reads them back, both sides using
 * the same name constants so that the two cannot drift apart. A command calls an Add function
 * while its parser is set up and the matching reader once the arguments are parsed. Optional
 * values come back as std::optional, and an output path is checked as it is read.
 */
#include "cli/commands/SharedOptions.h"

#include "cli/Arguments.h"
#include "cli/Files.h"

namespace SharedOptions {

namespace {

const QString kOutput = QStringLiteral("output");
const QString kNames = QStringLiteral("names");
const QString kPort = QStringLiteral("port");
const QString kTimeScale = QStringLiteral("time-scale");

// Tells an option left out from one given with an empty value, which parser.value() alone would
// return as the same empty string.
std::optional<QString> ValueIfSet(const QCommandLineParser& parser, const QString& option) {
    if (!parser.isSet(option)) {
        return std::nullopt;
    }
    return parser.value(option);
}

}  // namespace

void AddOutput(QCommandLineParser& parser, const QString& description, const QString& valueName) {
    parser.addOption({{QStringLiteral("o"), kOutput}, description, valueName});
}

QString RequiredOutput(const QCommandLineParser& parser) {
    const QString output = Arguments::Required(parser, kOutput);
    // Checked here and not at the write, so a command that reads its options first fails before
    // doing any work.
    Files::CheckOutput(output);
    return output;
}

std::optional<QString> Output(const QCommandLineParser& parser) {
    const std::optional<QString> output = ValueIfSet(parser, kOutput);
    if (output) {
        Files::CheckOutput(*output);
    }
    return output;
}

void AddNames(QCommandLineParser& parser) {
    parser.addOption({kNames, QStringLiteral("Take the names from this configuration file."),
                      QStringLiteral("FROM.dat")});
}

std::optional<QString> Names(const QCommandLineParser& parser) {
    return ValueIfSet(parser, kNames);
}

void AddDevice(QCommandLineParser& parser) {
#ifdef Q_OS_WIN
    const QString port = QStringLiteral(
        "The serial port: COM1 to COM8 (see the ports command) or another port name such as "
        "COM12 (required).");
#else
    const QString port = QStringLiteral(
        "The serial port: COM1 to COM8 (see the ports command) or a device path such as "
        "/dev/ttyUSB0 (required).");
#endif
    parser.addOption({kPort, port, QStringLiteral("PORT")});
    parser.addOption({kTimeScale,
                      QStringLiteral("For testing against the simulated device only: multiply "
                                     "every wait and the link timer by F, from 0.001 to 10 "
                                     "(for example 0.01). The dialer needs the real timings."),
                      QStringLiteral("F")});
}

QString Port(const QCommandLineParser& parser) {
    return Arguments::Required(parser, kPort);
}

double TimeScale(const QCommandLineParser& parser) {
    // The last argument stands in for an option not given and leaves the waits at their real
    // length. With 0.01 a device session turns its 30000 ms stall limit into 300 ms.
    return Arguments::Number(parser, kTimeScale, MinimumTimeScale, MaximumTimeScale, 1.0);
}

}  // namespace SharedOptions
