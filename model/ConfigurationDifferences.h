#pragma once

#include <QList>

struct TConfiguration;

// One field in which two configurations differ.
struct TConfigurationDifference {
    enum class TField {
        Setting,  // Index: the setting's place in SettingsText::Settings()
        Flag,     // Index: the option flag
        Slot,     // Index: the slot, which differs in its name or its number
    };
    TField Field;
    int Index;

    friend bool operator==(const TConfigurationDifference&,
                           const TConfigurationDifference&) = default;
};

// Where `a` and `b` differ, field by field: the four settings, then the eleven flags, then the
// slots in order. Slots are compared as they are shown (SlotText), so trailing blanks count for
// nothing: a slot read from a file and the same slot as stored compare equal.
QList<TConfigurationDifference> ConfigurationDifferences(const TConfiguration& a,
                                                         const TConfiguration& b);
