#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of the built dorvanex-cli.
struct TCliRun {
    int ExitCode = -1;
    QString Out;
    QString Err;

    QStringList ErrLines() const;
};

TCliRun RunCli(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Small helpers for fixtures written by the tests themselves.
QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
