#pragma once

#include <QFont>

// The window's fonts, by the design's family names and pixel heights. Where "Tahoma" or
// "MS Sans Serif" is not installed (Linux), Liberation Sans stands in for both: at these
// sizes its text widths come closest to the design's.
namespace FormFonts {

// Once per process, before the first of the fonts below is used.
void InstallSubstitutes();

QFont Default();  // "Tahoma" 11, regular: the window's own font
QFont F1();       // "MS Sans Serif" 19, regular
QFont F2();       // "MS Sans Serif" 16, bold
QFont F3();       // "Tahoma" 13, bold
QFont F4();       // "Tahoma" 12, bold

}  // namespace FormFonts
