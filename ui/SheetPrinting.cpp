#include "ui/SheetPrinting.h"

#include <QDate>
#include <QFileInfo>
#include <QPrinter>

#include "model/Error.h"
#include "model/WindowTexts.h"
#include "sheet/ConfigurationSheet.h"
#include "ui/ToolsContext.h"
#include "ui/UserPrompts.h"

void PrintSheet(TToolsContext& context) {
    const QString fileName = QFileInfo(context.FileName()).fileName();
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(ConfigurationSheet::Resolution);
    printer.setPageLayout(ConfigurationSheet::PageLayout());
    printer.setDocName(fileName.isEmpty() ? WindowTexts::Title
                                          : WindowTexts::Title + QStringLiteral(" - ") + fileName);
    printer.setCreator(QStringLiteral("dorvanex"));
    if (!context.Prompts.ChoosePrinter(printer)) {
        return;
    }
    if (!ConfigurationSheet::Paint(printer, context.Configuration, fileName,
                                   QDate::currentDate())) {
        throw TError(QStringLiteral("La stampa non è riuscita: la stampante non si può usare"));
    }
}
