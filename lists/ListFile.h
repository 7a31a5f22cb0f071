#pragma once

#include <QString>
#include <optional>

#include "lists/DirectoryImport.h"

// A CSV list as a file holds it, before its rows are checked.
namespace ListFile {

// Far more than any list of 1000 slots needs, even with columns of notes beside them.
constexpr qint64 SizeLimit = 16 * 1024 * 1024;

struct TText {
    QString Text;
    // ListTooLarge or ListNotUtf8: the list cannot be read as a list, and Text is empty.
    std::optional<TImportProblem> Problem;
};

// The text of the list at `path`, read as ReadLimitedInput reads (at most SizeLimit bytes) and
// decoded as UTF-8, with or without a byte-order mark. Raises TError with the system's message
// when the file cannot be opened or read.
TText Read(const QString& path);

}  // namespace ListFile
