#pragma once

#include <QByteArrayView>

struct TConfiguration;

// How far the reading rules got through the bytes they were given.
struct TConfigReadResult {
    // Line 1 began with the marker; without it nothing past line 1 is read.
    bool Marked = false;
    // The rules asked for a byte past the last one given (an end of file that was not a 0x1A).
    bool RanOut = false;
};

// What is taken from each record.
enum class TRecordFields {
    NamesAndNumbers,
    // The digit cells alone, the names left as they are: for a caller that never looks at the
    // names, which then costs no text per slot. Everything else is read as with both.
    NumbersOnly,
    // The settings and flags alone, every record passed over: for a caller that replaces the
    // whole directory. How far the reading got is told as with both.
    SettingsOnly,
};

// Reads the bytes of a ".dat" file into the configuration by the format's reading rules:
// settings and flags from the first character of the value lines, then one fixed-width record per
// slot until the file ends, a 0x1A is met or the last slot is filled. The directory is not
// cleared first.
TConfigReadResult ReadConfig(QByteArrayView bytes, TConfiguration& configuration,
                             TRecordFields fields = TRecordFields::NamesAndNumbers);
