// The module the window loads for "Stampa scheda..." (PrintingModule.h).
#include "ui/PrintingModule.h"

#include <QPrintDialog>
#include <QPrinter>

#include "Version.h"

namespace {

TPrintOutcome Print(const TPrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(job.Resolution);
    printer.setPageLayout(job.Layout);
    printer.setDocName(job.DocName);
    printer.setCreator(job.Creator);
    if (!job.Choose(printer)) {
        return TPrintOutcome::Cancelled;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        return job.SavePdf(printer.outputFileName()) ? TPrintOutcome::Printed
                                                     : TPrintOutcome::Failed;
    }
    return job.Paint(printer) ? TPrintOutcome::Printed : TPrintOutcome::Failed;
}

TDialogOutcome RunDialog(QPrinter& printer, QWidget* parent, const QString& title) {
#ifdef Q_OS_WIN
    // With no printer installed Qt returns at once, as if the user had cancelled, and the item
    // would do nothing at all.
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        return TDialogOutcome::NoPrinter;
    }
#endif
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted ? TDialogOutcome::Chosen : TDialogOutcome::Cancelled;
}

constexpr TPrintingModule kModule{DorvanexVersion, Print, RunDialog};

}  // namespace

extern "C" Q_DECL_EXPORT const TPrintingModule* DorvanexPrintingModule() {
    return &kModule;
}
