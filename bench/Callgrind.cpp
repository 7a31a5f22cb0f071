/*
 * Runs a program under valgrind and reads the instruction count back from the file callgrind
 * leaves. Every failure on the way goes through Fail, which ends the process, so a caller of
 * Instructions or Valgrind needs no error check.
 */
#include "bench/Callgrind.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

namespace Callgrind {

namespace {

// Under callgrind a program runs some fifty times slower.
constexpr int kTimeoutMs = 1800000;

}  // namespace

void Fail(const QString& message) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(message));
    // Exits without unwinding the stack: destructors of the callers' local objects do not run.
    std::exit(1);
}

QString Valgrind() {
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        Fail(QStringLiteral("valgrind not found"));
    }
    return valgrind;
}

double Instructions(const QDir& outDir, const QString& label, const QString& program,
                    const QStringList& arguments, const QList<int>& exitCodes,
                    const QStringList& options) {
    const QString out = outDir.filePath(label + QStringLiteral(".callgrind"));
    QProcess process;
    // Errors from valgrind and the program still reach the terminal, while standard output is
    // discarded.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(Valgrind(), QStringList{QStringLiteral("-q"), QStringLiteral("--tool=callgrind"),
                                          QStringLiteral("--callgrind-out-file=") + out} +
                                  options + QStringList{program} + arguments);
    // waitForFinished is also false when valgrind could not be started, and a crash is refused
    // whatever its exit code.
    if (!process.waitForFinished(kTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        !exitCodes.contains(process.exitCode())) {
        Fail(QStringLiteral("%1 %2 failed under callgrind (status %3)")
                 .arg(program, arguments.join(QLatin1Char(' ')))
                 .arg(process.exitCode()));
    }
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("no callgrind output ") + out);
    }
    // MultilineOption lets ^ match at each line's start. A line "totals: 123456" yields 123456;
    // the first matching line of either name is used.
    const QRegularExpression totals(QStringLiteral("^(?:totals|summary): (\\d+)"),
                                    QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = totals.match(QString::fromLatin1(file.readAll()));
    if (!match.hasMatch()) {
        Fail(QStringLiteral("no total in ") + out);
    }
    // A double holds whole counts exactly up to 2^53, far above an int's range.
    return match.captured(1).toDouble();
}

}  // namespace Callgrind
