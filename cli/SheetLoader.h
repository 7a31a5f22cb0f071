#pragma once

#include <QCoreApplication>
#include <memory>

struct TSheetModule;

// The printable sheet's module (sheet/SheetModule.h), which only `report` loads: every other
// command runs on Qt Core alone.
namespace SheetLoader {

// The application for a run of `report`: the sheet's, when its module loads; otherwise a plain
// QCoreApplication, so that the command still parses its arguments, and Module() says why.
std::unique_ptr<QCoreApplication> ReportApplication(int& argc, char** argv);

// The module ReportApplication loaded; raises TError with the reason when there is none.
const TSheetModule& Module();

}  // namespace SheetLoader
