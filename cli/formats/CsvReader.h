#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Comma- or semicolon-separated text as spreadsheets write it: fields may be quoted, a quote
// inside a quoted field is doubled, and a quoted field may span lines. Lines end with CR LF,
// LF or CR. Blank lines are skipped.
struct TCsvRecord {
    int Line = 0;  // the line the record starts on, counted from 1
    QStringList Fields;
    QString Problem;  // empty when the record is well formed
};

struct TCsvTable {
    QChar Delimiter;
    QList<TCsvRecord> Records;
};

// The delimiter is the one the first line holds more of: ';' or else ','.
TCsvTable ParseCsv(QStringView text);
