#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Opening and reading files that come from the user. Failures raise TError with the system's
// message.
namespace InputFile {

// Opens `file` for reading on the regular file at `path` and returns the size the file had
// when it was opened, so that a caller can refuse it before reading a byte. It never waits: a
// FIFO with no writer or a device would hold the caller in the open or the read for good, so
// anything that is not a regular file is refused.
qint64 OpenRegular(QFile& file, const QString& path);

// The first bytes of an open file, at most `limit` of them.
struct TStart {
    QByteArray Bytes;
    bool Whole = true;  // false when the file holds more than the limit
};
TStart ReadStart(QFile& file, qint64 limit);

// Both steps at once, closing the file again.
TStart ReadRegular(const QString& path, qint64 limit);

}  // namespace InputFile
