#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Saving files so that the file there before is never lost. Failures raise TError with the
// system's message, or with one of the texts below.
//
// The bytes go to a temporary file beside the target (".dorvanex-save-" and a random part,
// whatever the target's name), which takes the target's permission bits and, where the
// system allows, its owner and group; once every byte is on disk it is renamed over the
// target. A failure removes the temporary file; a kill leaves either the old file or the new
// one whole, and perhaps a temporary file, which the next save in that folder removes.
// Symbolic links are followed as ResolveSaveTarget says.

// The message when the folder takes no new files: a save there could only write over the
// old file, and a failure part-way would lose it.
QString NoNewFilesMessage();

// Replaces the file at `path` with `bytes`, or makes it. A file that may not be written, and
// an existing target that is not a regular file (a folder, a device, a FIFO, a loop of
// symbolic links), are refused, never replaced.
void WriteFileAtomically(const QString& path, QByteArrayView bytes);

// Saves `bytes` under the first of `names` (all in one folder) that nothing holds yet, and
// returns that name, or an empty text when every name is taken; the file appears whole or not
// at all, and never replaces anything. It takes the owner, group and permission bits of the file
// at `permissionsOf` as a replacement would, or the usual ones when there is none.
QString WriteNewFile(const QStringList& names, QByteArrayView bytes, const QString& permissionsOf);

// Raises TError, as WriteFileAtomically would, when `path` could not be saved: it names
// something that is never replaced or a file that may not be written, a link is refused, or
// the folder takes no new files. For a check before any work that would be lost.
void CheckSaveTarget(const QString& path);
