#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Files as the tests read and write them. Every helper fails the same way: a warning that names
// the file, then an empty result (ReadBytes) or false (WriteBytes) for the test to check.

// The path of a file in tests/data.
QString TestDataPath(const QString& name);
// The bytes of a file in tests/data. A missing one ends the test program: it means a broken
// checkout, and nothing can be checked without it.
QByteArray Fixture(const QString& name);

// The system's own message for a file that is not there, and for a path through a folder that
// is not there: "No such file or directory" for both on Linux, two texts on Windows.
QString MissingFileMessage();
QString MissingFolderMessage();

// The message a safe save of `bytes` to `path` (WriteFileAtomically), or the check before one
// (CheckSaveTarget), fails with; empty when it succeeds.
QString SaveError(const QString& path, QByteArrayView bytes);
QString SaveCheckError(const QString& path);

QByteArray ReadBytes(const QString& path);
// Replaces the whole file with `bytes`.
[[nodiscard]] bool WriteBytes(const QString& path, QByteArrayView bytes);
