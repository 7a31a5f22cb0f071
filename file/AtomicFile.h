#pragma once

#include <QByteArrayView>
#include <QString>

// Replaces the file at `path` with `bytes`, or raises TError with the system's message and
// leaves what was there byte for byte, with no temporary file beside it.
//
// The bytes go to a new file beside the target that is renamed over it once every byte is
// known to be on disk. Where the folder takes no new files but the file itself may be
// written, the file is written in place instead (a failure part-way then cannot be undone).
// An existing target that is not a regular file (a device, a FIFO, a loop of symbolic links)
// is refused, never replaced.
void WriteFileAtomically(const QString& path, QByteArrayView bytes);

// Raises TError, as WriteFileAtomically would, when `path` names something that is never
// replaced: a folder, a device, a FIFO or a loop of symbolic links. For a check before any work
// that would be lost.
void CheckSaveTarget(const QString& path);
