#pragma once

#include <QString>
#include <functional>

#include "file/DatCheck.h"
#include "lists/DirectoryImport.h"
#include "model/ConfigurationDifferences.h"
#include "texts/Language.h"
#include "wording/FilledPattern.h"

struct TConfiguration;
struct TDirectoryEntry;
class TTextBuilder;

// What the checks, the import and the comparison found, worded in a language (English::Language
// for the command line, Italian::Language for the window): the kind's pattern with its
// arguments filled in, each once, so that a "%2" inside the user's data stays as it is.
QString Worded(const TLanguage& language, const TDatFinding& finding);
QString Worded(const TLanguage& language, const TImportProblem& problem);
QString Worded(const TLanguage& language, const TImportWarning& warning);

// The comparison's differences worded in one language, its slot pattern split once: each part
// appended to a text, the field's name, and the value it has in `side` (one of the two
// configurations), a slot's as `slotValue` appends an entry (each face lays slots out its own
// way).
class TDifferenceWording {
public:
    explicit TDifferenceWording(const TLanguage& language);

    void AppendField(TTextBuilder& text, const TConfigurationDifference& difference,
                     const TConfiguration& side) const;
    // How long AppendField() makes the field's name.
    qsizetype FieldSize(const TConfigurationDifference& difference,
                        const TConfiguration& side) const;

    using TSlotValue = std::function<void(TTextBuilder& text, const TDirectoryEntry& entry)>;
    void AppendValue(TTextBuilder& text, const TConfigurationDifference& difference,
                     const TConfiguration& side, const TSlotValue& slotValue) const;

private:
    const TLanguage& language_;
    TFilledPattern slotField_;
};

// A difference between `a` and `b` as a row: the field's name and its two values, a slot's
// values as `slotValue` shows an entry.
struct TDifferenceText {
    QString Field;
    QString Left;
    QString Right;
};
TDifferenceText Worded(const TLanguage& language, const TConfigurationDifference& difference,
                       const TConfiguration& a, const TConfiguration& b,
                       const std::function<QString(const TDirectoryEntry&)>& slotValue);
