#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A whole file from the user that may hold at most so many bytes: a list, an image.
struct TLimitedInput {
    QByteArray Bytes;                // the whole file; empty when it holds too much
    std::optional<qint64> SizeOver;  // the size of a file that holds more than the limit
};

// The bytes of the regular file at `path`, read without waiting for anything: anything but a
// regular file (a FIFO, a device, a folder) is refused (InputFile::OpenRegular). A file of more
// than `limit` bytes is refused by the size it has when opened, before a byte is read, and
// otherwise once more than `limit` bytes came (one that grows meanwhile, or whose size says
// nothing, as the files of /proc); no more than that is ever read. Raises TError with the
// system's message when the file cannot be opened or read.
TLimitedInput ReadLimitedInput(const QString& path, qint64 limit);
