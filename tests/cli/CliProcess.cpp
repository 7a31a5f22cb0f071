/*
 * Runs the command-line program, or a copy of it, as a child process and gathers its exit status
 * and both output streams. RunCli() goes through RunProgram(), which blocks until the child ends.
 * To test an installed layout, a caller takes the path InstalledCopy() returns and gives it to
 * RunProgram(), then to ModuleNotFound() for the text to expect. The other helpers build expected
 * messages or list a folder and start nothing.
 */
#include "tests/cli/CliProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

QStringList TCliRun::ErrLines() const {
    // Blank lines are dropped, so a comparison with this list does not notice them.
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
        // ExitCode keeps its -1 on this path, so a test that expects status 0, 1 or 2 fails.
        process.kill();
        process.waitForFinished();
        run.Err = QStringLiteral("dorvanex-cli did not finish: ") + process.errorString();
        return run;
    }
    run.ExitCode = process.exitCode();
    // The raw bytes are kept because decoding replaces invalid UTF-8 and could hide a difference.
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

QString InstalledCopy(const QString& root, const QString& moduleFolder,
                      const QStringList& modules) {
    const QDir bin(root + QStringLiteral("/bin"));
    const QString program = bin.filePath(QFileInfo(CliProgram()).fileName());
    // QFile::copy() does not overwrite, so a second call with the same `root` returns empty.
    if (!QDir().mkpath(bin.path()) || !QFile::copy(CliProgram(), program)) {
        return {};
    }
    // A folder such as "../lib" resolves to `root`/lib; an empty one leaves the modules beside the
    // program.
    const QDir folder(QDir::cleanPath(bin.filePath(moduleFolder)));
    for (const QString& module : modules) {
        if (!QDir().mkpath(folder.path()) ||
            !QFile::copy(module, folder.filePath(QFileInfo(module).fileName()))) {
            return {};
        }
    }
    return program;
}

QString ModuleNotFound(const QString& program, const QString& fileName) {
    const QString bin = QFileInfo(program).absolutePath();
    const QString installed = QStringLiteral(DORVANEX_MODULE_FOLDER);
    return QStringLiteral("its module ") + fileName +
           (installed.isEmpty()
                ? " is not in " + bin
                : " is in neither " + bin + " nor " + QDir::cleanPath(bin + "/" + installed));
}

QStringList FolderEntries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                QDir::NoDotAndDotDot);
}
