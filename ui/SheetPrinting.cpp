#include "ui/SheetPrinting.h"

#include <QDate>
#include <QFileInfo>
#include <QPrinter>

#include "model/Error.h"
#include "sheet/ConfigurationSheet.h"
#include "texts/Italian.h"
#include "ui/ToolsContext.h"
#include "ui/UserPrompts.h"

void PrintSheet(TToolsContext& context) {
    const QString fileName = QFileInfo(context.FileName()).fileName();
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(ConfigurationSheet::Resolution);
    printer.setPageLayout(ConfigurationSheet::PageLayout());
    printer.setDocName(fileName.isEmpty() ? Italian::Title()
                                          : Italian::Title() + QStringLiteral(" - ") + fileName);
    printer.setCreator(QStringLiteral("dorvanex"));
    if (!context.Prompts.ChoosePrinter(printer)) {
        return;
    }
    if (!ConfigurationSheet::Paint(printer, context.Configuration, fileName,
                                   QDate::currentDate())) {
        throw TError(Italian::PrintFailed());
    }
}
