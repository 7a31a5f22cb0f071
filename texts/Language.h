#pragma once

#include <QString>
#include <QStringView>

#include "texts/MessageKinds.h"

// One language's wording of what the checks, the import and the comparison find: the command
// line speaks English (English::Language), the window Italian (Italian::Language), about the
// very same findings. A pattern names its arguments %1, %2, ... in the order its kind lists them
// (MessageKinds.h).
struct TLanguage {
    QString (*Finding)(TDatProblem problem);
    QString (*ImportProblem)(TImportProblemKind kind);
    QString (*ImportWarning)(TImportWarningKind kind);
    QStringView CutExcerpt;            // %1 the start of a long text, %2 its whole length
    QStringView ColumnWithoutHeading;  // %1 the column's place
    QStringView SlotField;             // %1 the slot
    QStringView FlagOn;
    QStringView FlagOff;
};
