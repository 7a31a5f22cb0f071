#include "file/InputFile.h"

#include <QFile>

#include "model/Error.h"

// Reading what was opened, the same on every system; the opening is InputFilePosix.cpp or
// InputFileWin32.cpp.
namespace InputFile {

namespace {

QByteArray ReadChecked(QFile& file, qint64 size) {
    QByteArray bytes = file.read(size);
    if (file.error() != QFileDevice::NoError) {
        throw TError(file.errorString());
    }
    return bytes;
}

}  // namespace

TStart ReadStart(QFile& file, qint64 limit) {
    // A buffer as large as what the file holds, not as the limit: one of the limit's size for
    // every small file cost more than reading it. A byte more than expected shows a file that
    // grew meanwhile; it is then read on up to the limit.
    const qint64 expected = qBound<qint64>(0, file.size() - file.pos(), limit);
    TStart start;
    start.Bytes = ReadChecked(file, expected + 1);
    if (start.Bytes.size() > expected && expected < limit) {
        start.Bytes += ReadChecked(file, limit - expected);
    }
    if (start.Bytes.size() > limit) {
        start.Bytes.truncate(limit);
        start.Whole = false;
    }
    return start;
}

TStart ReadRegular(const QString& path, qint64 limit) {
    QFile file;
    OpenRegular(file, path);
    return ReadStart(file, limit);
}

}  // namespace InputFile
