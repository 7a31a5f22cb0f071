#pragma once

#include <QDialog>
#include <memory>

#include "ui/UserPrompts.h"

// The dialog in which a tool of the "Strumenti" menu shows what it found: the report's title as
// caption, its sentence, its table when it has columns (read-only, one row a problem or a
// difference), and one OK button. Modal to every window of the program.
std::unique_ptr<QDialog> MakeReportDialog(const TReport& report);
