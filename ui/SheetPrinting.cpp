/*
 * Prints the configuration's sheet by handing the printing module a job with three callbacks. The
 * module calls Choose first, then SavePdf when a PDF file was chosen, otherwise Paint. The
 * callbacks refer to locals of PrintSheet, which works because Print runs them before it returns.
 */
#include "ui/SheetPrinting.h"

#include <QDate>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <optional>

#include "file/AtomicFile.h"
#include "model/Error.h"
#include "sheet/ConfigurationSheet.h"
#include "texts/Italian.h"
#include "ui/Printing.h"
#include "ui/PrintingModule.h"
#include "ui/ToolsContext.h"
#include "ui/UserPrompts.h"

void PrintSheet(TToolsContext& context) {
    // An error of the choice or of the save is carried past the module and raised here, not
    // thrown through the module's frames.
    std::optional<TError> refused;
    const QString fileName = QFileInfo(context.FileName()).fileName();
    const TPrintJob job{
        .DocName = fileName.isEmpty() ? Italian::Title()
                                      : Italian::Title() + QStringLiteral(" - ") + fileName,
        .Creator = QStringLiteral("dorvanex"),
        .Resolution = ConfigurationSheet::Resolution,
        .Layout = ConfigurationSheet::PageLayout(),
        .Choose =
            [&context, &refused](QPrinter& printer) {
                bool chosen = false;
                // On an error `chosen` stays false, so the module stops as if cancelled and the
                // error waits in `refused`.
                refused = ErrorLeaving([&] { chosen = context.Prompts.ChoosePrinter(printer); });
                return chosen;
            },
        .Paint =
            [&context, &fileName](QPagedPaintDevice& device) {
                return ConfigurationSheet::Paint(device, context.Configuration, fileName,
                                                 QDate::currentDate());
            },
        .SavePdf =
            [&context, &fileName, &refused](const QString& path) {
                refused = ErrorLeaving([&] {
                    WriteFileAtomically(path,
                                        ConfigurationSheet::Pdf(context.Configuration, fileName,
                                                                QDate::currentDate()));
                });
                return !refused;
            },
    };
    const TPrintOutcome outcome = Printing().Print(job);
    // Checked before the outcome: a failed save also comes back as Failed, and the general message
    // would hide its real reason. A plain cancel passes both checks and ends quietly.
    if (refused) {
        throw *refused;
    }
    if (outcome == TPrintOutcome::Failed) {
        throw TError(Italian::PrintFailed());
    }
}
