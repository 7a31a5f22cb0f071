/*
 * Finds the command named on the command line, runs it and turns the outcome into an exit status.
 * RunProgram decodes the arguments, answers the general help and the version itself and hands the
 * rest to RunCommand. That builds a parser, lets the command add its options and calls its Run,
 * catching usage errors, interruptions and other TErrors on separate paths. Messages pass through
 * Console::Shown before they reach stderr.
 */
#include "cli/Program.h"

#include <QCommandLineParser>
#include <QStringDecoder>
#include <csignal>
#include <functional>

#include "Version.h"
#include "cli/Console.h"
#include "cli/commands/Commands.h"
#include "model/Error.h"

namespace {

const QString kProgram = QStringLiteral("dorvanex-cli");
#ifdef Q_OS_WIN
// What a console program that Ctrl+C ended exits with (STATUS_CONTROL_C_EXIT). Raising the
// signal would exit with 3 there, the status of a write stopped part-way.
constexpr int kInterruptedExit = int(0xC000013Au);
#endif

// The order here is the order in the general help, and RunProgram looks a name up only in this
// list.
QList<TCommand> AllCommands() {
    return {PortsCommand(),  ShowCommand(), CheckCommand(),  ExportCommand(),
            ImportCommand(), ReadCommand(), WriteCommand(),  EncodeCommand(),
            DecodeCommand(), DiffCommand(), SignalCommand(), ReportCommand()};
}

QString OverallHelp(const QList<TCommand>& commands) {
    QString text =
        QStringLiteral(
            "Usage: %1 COMMAND [options] [arguments]\n\n"
            "Reads, writes and checks the Dorvanex dialer over a serial port, and works with its\n"
            "\".dat\" configuration files, CSV lists and raw device images.\n\n"
            "Commands:\n")
            .arg(kProgram);
    for (const TCommand& command : commands) {
        // The width of -9 pads the name on the right: "export" gets three blanks. A name of nine
        // letters or more would run into its summary.
        text += QStringLiteral("  %1%2\n").arg(command.Name, -9).arg(command.Summary);
    }
    text += QStringLiteral(
                "\nRun '%1 COMMAND --help' for the options of a command, '%1 --version' for the\n"
                "version.\n"
                "Exit status: 0 success, 1 a device or file failure, 2 bad usage, 3 a write\n"
                "stopped part-way by a second Ctrl+C; diff, as diff(1): 0 the same, 1\n"
                "different, 2 trouble.\n")
                .arg(kProgram);
    return text;
}

// Qt's help names the executable as it was started; the command belongs in the usage line.
QString CommandHelp(const TCommand& command, const QCommandLineParser& parser) {
    QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const QString usagePrefix = QStringLiteral("Usage: ") + kProgram;
    const qsizetype optionsStart = text.indexOf(QStringLiteral(" [options]"));
    // Replaces everything before " [options]" if that stands in the first line, and otherwise the
    // whole first line. "Usage: ./tool [options] FILE.dat" becomes "Usage: dorvanex-cli export
    // [options] FILE.dat".
    text.replace(0, optionsStart >= 0 && optionsStart < lineEnd ? optionsStart : lineEnd,
                 usagePrefix + QLatin1Char(' ') + command.Name);
    if (!text.endsWith(QLatin1Char('\n'))) {
        text += QLatin1Char('\n');
    }
    return text;
}

int UsageFailure(const QString& commandName, const QString& message) {
    // Without a command's name, the hint leads to the general help.
    const QString invocation =
        commandName.isEmpty() ? kProgram : kProgram + QLatin1Char(' ') + commandName;
    Console::Err() << Console::Shown(invocation) << ": " << Console::Shown(message) << Qt::endl
                   << "Run '" << Console::Shown(invocation) << " --help' for usage." << Qt::endl;
    return ExitUsage;
}

int EndInterrupted(const TInterrupted& interrupted,
                   const std::function<int(const QString&)>& failure) {
    if (!interrupted.Message().isEmpty()) {
        // Called for its message alone; the status it returns is dropped, as the lines below
        // choose their own.
        failure(interrupted.Message());
    }
    // Must come before the signal is raised again, since a process ended by a signal could not
    // return this status.
    if (interrupted.WriteStopped()) {
        return ExitWriteStopped;
    }
    // The raised signal ends the process without running destructors, so buffered text has to go
    // out now.
    Console::Out().flush();
    Console::Err().flush();
#ifdef Q_OS_WIN
    return kInterruptedExit;
#else
    // With the default action back in place, the signal ends the process instead of reaching a
    // handler again. The caller then sees a real interruption: after SIGINT, number 2, a shell
    // usually reports 128 + 2 = 130.
    std::signal(interrupted.Signal(), SIG_DFL);
    std::raise(interrupted.Signal());
    // Reached only if the signal did not end the process, for example because it is blocked.
    return ExitFailure;
#endif
}

int RunCommand(const TCommand& command, const QStringList& arguments) {
    QCommandLineParser parser;
    // Only a default: Configure may set a longer description, as export and check do.
    parser.setApplicationDescription(command.Summary);
    parser.addOption(
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")});
    command.Configure(parser);
    // parse reports an error and returns, where process would end the program itself, so the
    // message and status stay with UsageFailure.
    if (!parser.parse(arguments)) {
        return UsageFailure(command.Name, parser.errorText());
    }
    // Answered before Run, so help works even when the required arguments are missing.
    if (parser.isSet(QStringLiteral("help"))) {
        Console::Out() << CommandHelp(command, parser) << Qt::flush;
        return ExitSuccess;
    }
    const auto failure = [&command](const QString& message) {
        Console::Err() << kProgram << ' ' << command.Name << ": " << Console::Shown(message)
                       << Qt::endl;
        // The failure status belongs to the command, because 1 is not a failure everywhere: for
        // diff it means "different".
        return command.FailureExit;
    };
    int exitCode = ExitSuccess;
    try {
        exitCode = command.Run(parser);
    } catch (const TInterrupted& interrupted) {
        return EndInterrupted(interrupted, failure);
    } catch (const TUsageError& error) {
        return UsageFailure(command.Name, error.Message());
    } catch (const TError& error) {
        exitCode = failure(error.Message());
    }
    // Also asked after a TError. Lost output overrides the status so far, so a list cut short by a
    // full disk does not end in success.
    if (const std::optional<QString> lost = Console::OutFailure()) {
        return failure(QStringLiteral("standard output: ") + *lost);
    }
    return exitCode;
}

// The arguments as text; the position of the first that is not UTF-8 text in `notText`.
QStringList Decoded(const QByteArrayList& raw, qsizetype& notText) {
    QStringList arguments;
    notText = -1;
    for (const QByteArray& argument : raw) {
        // A new decoder for each argument keeps an error in one from marking the next. Stateless
        // makes a sequence cut off at the argument's end an error too, instead of a state waiting
        // for more bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        arguments << decoder.decode(argument);
        if (decoder.hasError() && notText < 0) {
            // The argument is already appended, so its index is the size less one: a bad third
            // argument gives 3 - 1 = 2. Later bad ones leave the first position in place.
            notText = arguments.size() - 1;
        }
    }
    return arguments;
}

}  // namespace

int RunProgram(const QByteArrayList& raw) {
    qsizetype notText = -1;
    const QStringList arguments = Decoded(raw, notText);
    if (notText >= 0) {
        // The command's name is quoted only if the bad argument comes after it; at position 1 the
        // name itself is the one that could not be decoded.
        return UsageFailure(notText > 1 ? arguments[1] : QString(),
                            QStringLiteral("argument \"%1\" is not UTF-8 text (rename the "
                                           "file: names must be UTF-8)")
                                .arg(arguments[notText]));
    }
    const QList<TCommand> commands = AllCommands();
    // value gives an empty string when there is no such argument, so a bare call and an empty
    // first argument both end as "no command given".
    const QString first = arguments.value(1);
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        Console::Out() << OverallHelp(commands) << Qt::flush;
        return ExitSuccess;
    }
    if (first == QLatin1String("--version")) {
        Console::Out() << kProgram << ' ' << DorvanexVersion << Qt::endl;
        return ExitSuccess;
    }
    if (first.isEmpty()) {
        return UsageFailure(QString(), QStringLiteral("no command given"));
    }
    for (const TCommand& command : commands) {
        if (command.Name == first) {
            // The command's name stays as the first element, which the parser skips as it would a
            // program's name.
            return RunCommand(command, arguments.mid(1));
        }
    }
    return UsageFailure(QString(), QStringLiteral("unknown command \"%1\"").arg(first));
}
