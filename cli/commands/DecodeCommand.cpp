#include "cli/Arguments.h"
#include "cli/Files.h"
#include "cli/commands/Commands.h"
#include "link/EepromImage.h"
#include "link/StatusTexts.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"
#include "model/Error.h"

namespace {

int Run(const QCommandLineParser& parser) {
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.img")}).first();
    const QString output = Arguments::Required(parser, QStringLiteral("output"));
    const QByteArray image = Files::ReadAll(path);
    if (image.size() != TEepromImage::Size) {
        throw TError(QStringLiteral("%1: a device image is %2 bytes, this file is %3")
                         .arg(path)
                         .arg(TEepromImage::Size)
                         .arg(image.size()));
    }
    TConfiguration configuration;
    configuration.ApplyStartupValues();
    if (parser.isSet(QStringLiteral("names"))) {
        Files::LoadNames(parser.value(QStringLiteral("names")), configuration.Directory);
    }
    // The bytes become characters as the serial line delivers them.
    if (!TEepromImage::Decode(AnsiCodePage::Decode(image), configuration)) {
        throw TError(QStringLiteral("%1: %2").arg(path, StatusTexts::Uninitialised));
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
            parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("The configuration file to write (required)."),
                              QStringLiteral("OUT.dat")});
            parser.addOption({QStringLiteral("names"),
                              QStringLiteral("Take the names from this configuration file."),
                              QStringLiteral("FROM.dat")});
            parser.addPositionalArgument(QStringLiteral("FILE.img"),
                                         QStringLiteral("The device image."));
        },
        Run,
    };
}
