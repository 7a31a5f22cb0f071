#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

// The printer and the system's print dialog as a module of its own (modules/ModuleLoader.h),
// which the window loads when "Stampa scheda..." runs: the window starts without Qt
// PrintSupport. Its one exported function, named by PrintingModuleEntry, hands out this table.

struct TPrintJob {
    QString DocName;
    QString Creator;
    int Resolution = 0;  // dots per inch
    QPageLayout Layout;
    // Sets the printer up as the user chooses (the print dialog, or a test's answer); false
    // when nothing is to be printed.
    std::function<bool(QPrinter&)> Choose;
    // Paints the pages; false when the printer cannot be painted on.
    std::function<bool(QPagedPaintDevice&)> Paint;
    // Keeps the pages as the PDF file the user chose in the dialog instead, written as every
    // save of the program is, never by the printer straight into the file; false when it was
    // not written.
    std::function<bool(const QString& path)> SavePdf;
};

enum class TPrintOutcome { Printed, Cancelled, Failed };

// How the system's print dialog ended. NoPrinter: it did not open, since the system's own
// dialog opens only on a printer the system has, and it has none (Windows).
enum class TDialogOutcome { Chosen, Cancelled, NoPrinter };

struct TPrintingModule {
    const char* Version;  // DorvanexVersion
    // A high-resolution printer set up as `job` says, chosen and painted on.
    TPrintOutcome (*Print)(const TPrintJob& job);
    // The system's print dialog on `printer`, titled `title`.
    TDialogOutcome (*RunDialog)(QPrinter& printer, QWidget* parent, const QString& title);
};

using TPrintingModuleEntry = const TPrintingModule* (*)();
inline constexpr char PrintingModuleEntry[] = "DorvanexPrintingModule";
