#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <optional>

#include "file/FileDescriptor.h"

// Where a save puts its file: the folder, held open so that a link swapped in on the way
// afterwards cannot send the save elsewhere, and the name in it.
struct TSaveTarget {
    TFileDescriptor Folder;
    QByteArray Name;
    std::optional<struct stat> Existing;  // the regular file under that name now, if any
};

// The message for a symbolic link that another user planted in a shared folder.
QString ForeignLinkMessage();

// Walks `path` one name at a time, following symbolic links as the system does, up to its
// limit of 40. A link in a folder that everyone may write and that keeps its entries to their
// owners (a sticky folder such as /tmp) is followed only when it belongs to the folder's owner
// or to this user, the rule the kernel applies with fs.protected_symlinks: anyone could have
// left it there, pointing at a file of ours. Raises TError with the system's message when the
// walk fails, when the link rule refuses, or when the last name is a folder or anything else
// that is not a regular file; a last name that does not exist yet is a target too.
TSaveTarget ResolveSaveTarget(const QString& path);

// The folder at `path`, reached the same way, held open.
TFileDescriptor ResolveFolder(const QString& path);
