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

QByteArray ReadBytes(const QString& path);
// Replaces the whole file with `bytes`.
[[nodiscard]] bool WriteBytes(const QString& path, QByteArrayView bytes);
