#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

struct TConfiguration;

// Copies of a configuration kept beside a configuration file before something replaces what
// it stands for (the dialer's contents before a write): "FILE-backup-DATE-TIME.dat", then
// "-2", "-3" and so on when a name is taken.
namespace ConfigBackup {

// The names a backup beside the file at `path` may take in the second of `time`, in order.
QStringList Names(const QString& path, const QDateTime& time);

// Saves `from` under the first of `names` that nothing holds (WriteNewFile): whole or not at
// all, never replacing a file, with the owner, group and permission bits of the file at `path`.
// Returns the name taken, or an empty text when every one is taken. Raises TError with the
// system's message.
QString Save(const QStringList& names, const TConfiguration& from, const QString& path);

}  // namespace ConfigBackup
