/*
 * Reads a device into a configuration file. Run gathers the options, prepares a configuration with
 * start-up values and optional names, and lets a device session fill it; the session calls back
 * into Run to save while its read is still going on. An interrupt is passed on with a note on
 * whether the file was saved.
 */
#include "cli/Arguments.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SharedOptions.h"
#include "cli/device/DeviceSession.h"
#include "model/Configuration.h"

namespace {

int Run(const QCommandLineParser& parser) {
    Arguments::Positionals(parser, {});
    const QString port = SharedOptions::Port(parser);
    const double timeScale = SharedOptions::TimeScale(parser);
    const QString output = SharedOptions::RequiredOutput(parser);
    TConfiguration configuration;
    configuration.ApplyStartupValues();
    // The names file is loaded before the session is made, so one that cannot be read ends the
    // command before the long exchange begins.
    if (const std::optional<QString> names = SharedOptions::Names(parser)) {
        Files::LoadNames(*names, configuration.Directory);
    }
    TDeviceSession session(port, timeScale);
    // Saved as soon as the image is decoded: an interrupt in the closing wait keeps it.
    bool saved = false;
    try {
        // The callback works on Run's own variables by reference, which is sound because they
        // outlive the call. The flag is set only after the save returns, so a save that throws
        // never counts as done.
        session.Read(configuration, [&] {
            Files::SaveConfiguration(output, configuration);
            saved = true;
        });
    } catch (const TInterrupted& interrupted) {
        // A new exception carries the longer message but keeps the original signal, so the caller
        // can still tell which one it was. Other exceptions pass through unchanged.
        throw TInterrupted(
            interrupted.Message() +
                (saved ? QStringLiteral("; the configuration read is saved in %1").arg(output)
                       : QStringLiteral("; nothing was saved")),
            interrupted.Signal());
    }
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
                "slot by slot from --names. The file is written as soon as the image is in,\n"
                "so Ctrl+C in the closing wait keeps it."));
            SharedOptions::AddDevice(parser);
            SharedOptions::AddOutput(parser,
                                     QStringLiteral("The configuration file to write (required)."),
                                     QStringLiteral("OUT.dat"));
            SharedOptions::AddNames(parser);
        },
        Run,
    };
}
