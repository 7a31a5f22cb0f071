#pragma once

struct TToolsContext;

// "Stampa scheda...": the customer's sheet of the window's configuration (the content of
// `dorvanex-cli report`), headed by the file last opened or saved and today's date, through the
// system's print dialog, which can also save it as a PDF.
void PrintSheet(TToolsContext& context);
