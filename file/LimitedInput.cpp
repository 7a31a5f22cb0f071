/*
 * Refuses a file over the limit by its size at opening, or else by what the read brings.
 */
#include "file/LimitedInput.h"

#include <QFile>

#include "file/InputFile.h"

TLimitedInput ReadLimitedInput(const QString& path, qint64 limit) {
    QFile file;
    const qint64 size = InputFile::OpenRegular(file, path);
    if (size > limit) {
        return {QByteArray(), size};
    }
    InputFile::TStart start = InputFile::ReadStart(file, limit);
    if (!start.Whole) {
        // The size at opening was within the limit, so it is asked again.
        return {QByteArray(), file.size()};
    }
    return {std::move(start.Bytes), std::nullopt};
}
