#include "tests/cli/CliProcess.h"

#include <QDir>
#include <QProcess>
#include <QTest>

QStringList TCliRun::ErrLines() const {
    return Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TCliRun RunCli(const QStringList& arguments, const QProcessEnvironment& environment) {
    return RunProgram(CliProgram(), arguments, environment);
}

TCliRun RunProgram(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    TCliRun run;
    // A guard against a hang, not a speed requirement.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        run.Err = QStringLiteral("dorvanex-cli did not finish: ") + process.errorString();
        return run;
    }
    run.ExitCode = process.exitCode();
    run.OutBytes = process.readAllStandardOutput();
    run.Out = QString::fromUtf8(run.OutBytes);
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList ReadPortFailure(const QString& port, const QString& message, int exitCode) {
    const QString prefix = QStringLiteral("dorvanex-cli read: ");
    if (exitCode == 2) {
        return {prefix + QStringLiteral("option --port: ") + port + QStringLiteral(": ") + message,
                QStringLiteral("Run 'dorvanex-cli read --help' for usage.")};
    }
    return {prefix + port + QStringLiteral(": ") + message};
}

QString CliProgram() {
    return QStringLiteral(DORVANEX_CLI);
}

QStringList FolderEntries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                QDir::NoDotAndDotDot);
}
