/*
 * Turns a configuration file into a printable PDF. Run settles the arguments first, then gets the
 * sheet module and loads the file, and renders last, so that a failure in an earlier step ends the
 * command before the output file is written. The parser set-up and Run depend on each other: the
 * output and strict options have to be added there before Run can read them.
 */
#include <QDate>
#include <QFileInfo>

#include "cli/Arguments.h"
#include "cli/Files.h"
#include "cli/SheetLoader.h"
#include "cli/commands/CheckedLoad.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SharedOptions.h"
#include "model/Configuration.h"
#include "sheet/SheetModule.h"

namespace {

int Run(const QCommandLineParser& parser) {
    const QString path = Arguments::Positionals(parser, {QStringLiteral("FILE.dat")}).first();
    const QString output = SharedOptions::RequiredOutput(parser);
    const TSheetModule& sheet = SheetLoader::Module();
    TConfiguration configuration;
    CheckedLoad::Load(QStringLiteral("report"), path, configuration,
                      CheckedLoad::StrictOrWarn(parser));
    // The PDF is made whole, as an argument, before WriteOutput is entered, so an error while
    // rendering leaves the output file as it was. The heading gets the file's name without its
    // folder.
    Files::WriteOutput(output,
                       sheet.Pdf(configuration, QFileInfo(path).fileName(), QDate::currentDate()));
    return ExitSuccess;
}

}  // namespace

TCommand ReportCommand() {
    return {
        QStringLiteral("report"),
        QStringLiteral("Write a printable sheet of a configuration file as a PDF."),
        [](QCommandLineParser& parser) {
            parser.setApplicationDescription(QStringLiteral(
                "Write a printable sheet of a configuration file for the customer: an A4 PDF\n"
                "with the settings, the eleven options and every slot in use (slot, name,\n"
                "number), each page headed by the file's name and today's date. Needs no\n"
                "display. A file the check command finds problems in is read as the window\n"
                "would load it, with the problems on stderr (--strict refuses it)."));
            SharedOptions::AddOutput(parser, QStringLiteral("The PDF file to write (required)."),
                                     QStringLiteral("OUT.pdf"));
            CheckedLoad::AddStrict(parser);
            parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                         QStringLiteral("The configuration file."));
        },
        Run,
    };
}
