#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "tests/support/TestFiles.h"

// One run of the built dorvanex-cli.
struct TCliRun {
    int ExitCode = -1;
    QString Out;
    QByteArray OutBytes;  // Out as the program wrote it
    QString Err;

    QStringList ErrLines() const;
};

TCliRun RunCli(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// One run of any program, collected the same way (for a test that wraps the CLI in a shell).
TCliRun RunProgram(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// What `read` says when its port cannot be opened: as bad usage (exit status 2), naming the
// option and pointing at the help, or as a device failure.
QStringList ReadPortFailure(const QString& port, const QString& message, int exitCode);

// The built program, for a test that starts it itself.
QString CliProgram();

// The program copied into `root`/bin, as an installation lays it out, with copies of the built
// modules `modules` in `moduleFolder` (relative to bin); empty when a copy failed.
QString InstalledCopy(const QString& root, const QString& moduleFolder = QString(),
                      const QStringList& modules = {});

// Where a copy of the program at `program` says it looked in vain for its module `fileName`:
// "its module NAME is in neither BIN nor BIN/FOLDER" (beside the program alone on Windows).
QString ModuleNotFound(const QString& program, const QString& fileName);

// Every name in the folder at `path`, hidden ones and FIFOs and devices too.
QStringList FolderEntries(const QString& path);
