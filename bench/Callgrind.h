#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// Instructions counted by valgrind's callgrind, which gives the same count on a busy machine as
// on an idle one, where times move by tens of percent.
namespace Callgrind {

// valgrind's path; ends the benchmark with a message when it is not installed.
QString Valgrind();

// Every instruction of one run of `program` (or, with callgrind's --toggle-collect among
// `options`, those inside that function), its standard output thrown away; callgrind's output
// goes into `outDir`, named by `label`. Ends the benchmark with a message when the run fails
// or ends with a status not among `exitCodes`.
double Instructions(const QDir& outDir, const QString& label, const QString& program,
                    const QStringList& arguments, const QList<int>& exitCodes = {0},
                    const QStringList& options = {});

// For the figures: millions, one decimal.
inline double Millions(double instructions) {
    return instructions / 1e6;
}

[[noreturn]] void Fail(const QString& message);

}  // namespace Callgrind
