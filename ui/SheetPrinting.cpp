#include "ui/SheetPrinting.h"

#include <QDate>
#include <QFileInfo>
#include <QPagedPaintDevice>

#include "model/Error.h"
#include "sheet/ConfigurationSheet.h"
#include "texts/Italian.h"
#include "ui/Printing.h"
#include "ui/PrintingModule.h"
#include "ui/ToolsContext.h"
#include "ui/UserPrompts.h"

void PrintSheet(TToolsContext& context) {
    const QString fileName = QFileInfo(context.FileName()).fileName();
    const TPrintJob job{
        .DocName = fileName.isEmpty() ? Italian::Title()
                                      : Italian::Title() + QStringLiteral(" - ") + fileName,
        .Creator = QStringLiteral("dorvanex"),
        .Resolution = ConfigurationSheet::Resolution,
        .Layout = ConfigurationSheet::PageLayout(),
        .Choose = [&context](QPrinter& printer) { return context.Prompts.ChoosePrinter(printer); },
        .Paint =
            [&context, &fileName](QPagedPaintDevice& device) {
                return ConfigurationSheet::Paint(device, context.Configuration, fileName,
                                                 QDate::currentDate());
            },
    };
    if (Printing().Print(job) == TPrintOutcome::Failed) {
        throw TError(Italian::PrintFailed());
    }
}
