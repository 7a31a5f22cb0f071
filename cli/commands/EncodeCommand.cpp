/*
 * Turns a configuration file into the raw image a device holds. Run loads the file through the
 * checked loader, which either warns about problems or refuses the file, and writes the encoded
 * bytes. EncodeCommand declares the options that Run and its helpers look up.
 */
#include "cli/Arguments.h"
#include "cli/Files.h"
#include "cli/commands/CheckedLoad.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SharedOptions.h"
#include "link/EepromImage.h"
#include "model/Configuration.h"

namespace {

int Run(const QCommandLineParser& parser) {
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.dat")}).first();
    // Asked for before the load, so that a missing output option is reported without first working
    // through the input file.
    const QString output = SharedOptions::RequiredOutput(parser);
    TConfiguration configuration;
    // The image holds no names: reading them would only cost a text per slot.
    CheckedLoad::Load(QStringLiteral("encode"), path, configuration,
                      CheckedLoad::StrictOrWarn(parser), TRecordFields::NumbersOnly);
    // Reached only when the load returns: a file refused by an exception leaves the output path
    // untouched.
    Files::WriteOutput(output, TEepromImage::Encode(configuration));
    return ExitSuccess;
}

}  // namespace

TCommand EncodeCommand() {
    return {
        QStringLiteral("encode"),
        QStringLiteral("Write the 32768-byte device image of a configuration file."),
        [](QCommandLineParser& parser) {
            parser.setApplicationDescription(QStringLiteral(
                "Write the 32768-byte device image of a configuration file: exactly the bytes a\n"
                "write sends to the device. Names are not part of it. A file the check\n"
                "command finds problems in is read as the window would load it, with the\n"
                "problems on stderr (--strict refuses it)."));
            SharedOptions::AddOutput(parser, QStringLiteral("The image file to write (required)."),
                                     QStringLiteral("FILE.img"));
            // Goes with StrictOrWarn in Run, which picks from the parser whether problems in the
            // file stop the command or are only reported.
            CheckedLoad::AddStrict(parser);
            parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                         QStringLiteral("The configuration file."));
        },
        Run,
    };
}
