#pragma once

#include <QString>
#include <functional>

#include "file/DatCheck.h"
#include "lists/DirectoryImport.h"
#include "model/ConfigurationDifferences.h"
#include "texts/Language.h"

struct TConfiguration;
struct TDirectoryEntry;

// What the checks, the import and the comparison found, worded in a language (English::Language
// for the command line, Italian::Language for the window): the kind's pattern with its
// arguments filled in, each once, so that a "%2" inside the user's data stays as it is.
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

// The same, each part appended to a text: the field's name, and the value it has in `side`
// (one of the two configurations), a slot's as `slotValue` appends an entry.
void AppendField(QString& text, const TLanguage& language,
                 const TConfigurationDifference& difference, const TConfiguration& side);
using TSlotValue = std::function<void(QString& text, const TDirectoryEntry& entry)>;
void AppendValue(QString& text, const TLanguage& language,
                 const TConfigurationDifference& difference, const TConfiguration& side,
                 const TSlotValue& slotValue);
