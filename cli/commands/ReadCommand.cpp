#include "cli/Arguments.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "cli/commands/DeviceOptions.h"
#include "cli/device/DeviceSession.h"
#include "model/Configuration.h"

namespace {

int Run(const QCommandLineParser& parser) {
    Arguments::Positionals(parser, {});
    const QString port = DeviceOptions::Port(parser);
    const double timeScale = DeviceOptions::TimeScale(parser);
    const QString output = Arguments::Required(parser, QStringLiteral("output"));
    TConfiguration configuration;
    configuration.ApplyStartupValues();
    if (parser.isSet(QStringLiteral("names"))) {
        Files::LoadNames(parser.value(QStringLiteral("names")), configuration.Directory);
    }
    TDeviceSession session(port, timeScale);
    session.Read(configuration);
    Files::SaveConfiguration(output, configuration);
    return ExitSuccess;
}

}  // namespace

TCommand ReadCommand() {
    return {
        QStringLiteral("read"),
        QStringLiteral("Read the device into a configuration file."),
        [](QCommandLineParser& parser) {
            parser.setApplicationDescription(QStringLiteral(
                "Read the device into a configuration file, as the window's \"Leggi\" does:\n"
                "handshake, link wait, the 32768-byte image, disconnect and the closing wait\n"
                "(about a minute in all). The device holds no names: they are empty, or taken\n"
                "slot by slot from --names."));
            DeviceOptions::Add(parser);
            parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("The configuration file to write (required)."),
                              QStringLiteral("OUT.dat")});
            parser.addOption({QStringLiteral("names"),
                              QStringLiteral("Take the names from this configuration file."),
                              QStringLiteral("FROM.dat")});
        },
        Run,
    };
}
