#pragma once

#include <QString>
#include <functional>

#include "file/DatCheck.h"
#include "lists/DirectoryImport.h"
#include "model/ConfigurationDifferences.h"

struct TConfiguration;
struct TDirectoryEntry;

// One language's wording of what the checks and the comparison find: the command line speaks
// English, the window Italian, about the very same findings. Each language's texts are in one
// file (English.cpp, Italian.cpp). A pattern names its arguments %1, %2, ... in the order its
// kind lists them; each is filled in once, so a "%2" inside the user's data stays as it is.
struct TLanguage {
    QString (*Finding)(TDatProblem problem);
    QString (*ImportProblem)(TImportProblem::TKind kind);
    QString (*ImportWarning)(TImportWarning::TKind kind);
    QString CutExcerpt;            // %1 the start of a long text, %2 its whole length
    QString ColumnWithoutHeading;  // %1 the column's place
    QString SlotField;             // %1 the slot
    QString FlagOn;
    QString FlagOff;
};

const TLanguage& English();
const TLanguage& Italian();

QString Worded(const TLanguage& language, const TDatFinding& finding);
QString Worded(const TLanguage& language, const TImportProblem& problem);
QString Worded(const TLanguage& language, const TImportWarning& warning);

// A difference between `a` and `b` as a row: the field's name and its two values, a slot's
// values as `slotValue` shows an entry (each face lays slots out its own way).
struct TDifferenceText {
    QString Field;
    QString Left;
    QString Right;
};
TDifferenceText Worded(const TLanguage& language, const TConfigurationDifference& difference,
                       const TConfiguration& a, const TConfiguration& b,
                       const std::function<QString(const TDirectoryEntry&)>& slotValue);
