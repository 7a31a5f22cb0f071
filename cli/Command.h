#pragma once

#include <QCommandLineParser>
#include <QString>
#include <functional>
#include <stdexcept>

// Exit statuses of the program.
enum TExitCode : int {
    ExitSuccess = 0,
    ExitFailure = 1,  // the device or a file failed
    ExitUsage = 2,    // bad arguments or options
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
