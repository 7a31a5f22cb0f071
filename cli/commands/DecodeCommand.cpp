/*
 * Turns a raw device image into a configuration file. Run reads the image, prepares a
 * configuration with start-up values and optional names, decodes the image over it and saves the
 * result; DecodeCommand binds Run to the options it asks for. A wrong size or an image that does
 * not decode throws before the save, so the output is not written then.
 */
#include "cli/Arguments.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SharedOptions.h"
#include "link/EepromImage.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"
#include "model/Error.h"
#include "texts/Italian.h"

namespace {

int Run(const QCommandLineParser& parser) {
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.img")}).first();
    const QString output = SharedOptions::RequiredOutput(parser);
    // Handed to ReadInput and used again by the check below, so that a size complaint reads the
    // same from either place.
    const auto wrongSize = [](qint64 size) {
        return QStringLiteral("a device image is %1 bytes, this file is %2")
            .arg(TEepromImage::Size)
            .arg(size);
    };
    const QByteArray image = Files::ReadInput(path, TEepromImage::Size, wrongSize);
    // The size has to match exactly: a 32767-byte image that ReadInput returns still ends here,
    // with both sizes in the message.
    if (image.size() != TEepromImage::Size) {
        throw TError(QStringLiteral("%1: %2").arg(path, wrongSize(image.size())));
    }
    TConfiguration configuration;
    // This is the base that the names and the image are laid over, so it has to come before both.
    configuration.ApplyStartupValues();
    if (const std::optional<QString> names = SharedOptions::Names(parser)) {
        Files::LoadNames(*names, configuration.Directory);
    }
    // The bytes become characters as the serial line delivers them.
    if (!TEepromImage::Decode(AnsiCodePage::Decode(image), configuration)) {
        throw TError(QStringLiteral("%1: %2").arg(path, Italian::Uninitialised()));
    }
    Files::SaveConfiguration(output, configuration);
    return ExitSuccess;
}

}  // namespace

TCommand DecodeCommand() {
    return {
        QStringLiteral("decode"),
        QStringLiteral("Make a configuration file from a 32768-byte device image."),
        [](QCommandLineParser& parser) {
            parser.setApplicationDescription(QStringLiteral(
                "Make a configuration file from a 32768-byte device image, stored as a read from\n"
                "the device stores it into the window's start-up values. The image holds no\n"
                "names: they are empty, or taken slot by slot from --names."));
            SharedOptions::AddOutput(parser,
                                     QStringLiteral("The configuration file to write (required)."),
                                     QStringLiteral("OUT.dat"));
            SharedOptions::AddNames(parser);
            parser.addPositionalArgument(QStringLiteral("FILE.img"),
                                         QStringLiteral("The device image."));
        },
        Run,
    };
}
