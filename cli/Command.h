#pragma once

#include <QCommandLineParser>
#include <QString>
#include <functional>
#include <stdexcept>

#include "model/Error.h"

// Exit statuses of the program.
enum TExitCode : int {
    ExitSuccess = 0,
    ExitFailure = 1,  // the device or a file failed
    ExitUsage = 2,    // bad arguments or options
    // A second interrupt stopped a write between two blocks: the dialer holds part of the new
    // configuration.
    ExitWriteStopped = 3,
    // diff, as diff(1) and cmp(1): 0 equal, 1 different, 2 trouble of any kind.
    ExitDifferent = 1,
    ExitTrouble = 2,
};

// Wrong arguments or options: reported on stderr with a pointer to the help, exit ExitUsage.
class TUsageError : public std::runtime_error {
public:
    explicit TUsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

// The user interrupted a command (Ctrl+C, SIGTERM). The message, when there is one, is
// reported as a TError's is; then the program ends by that signal, as a shell expects of an
// interrupted program, except for a write stopped part-way, which exits with ExitWriteStopped.
class TInterrupted : public TError {
public:
    TInterrupted(const QString& message, int signal, bool writeStopped = false)
        : TError(message), signal_(signal), writeStopped_(writeStopped) {}
    int Signal() const { return signal_; }
    bool WriteStopped() const { return writeStopped_; }

private:
    int signal_;
    bool writeStopped_;
};

// One command of the program: its name, a one-line summary for the overall help, the options
// and arguments it declares, and what it does with them. Run returns the exit status; device
// and file failures are raised as TError, bad usage as TUsageError. A TError ends the program
// with FailureExit.
struct TCommand {
    QString Name;
    QString Summary;
    std::function<void(QCommandLineParser&)> Configure;
    std::function<int(const QCommandLineParser&)> Run;
    int FailureExit = ExitFailure;
};
