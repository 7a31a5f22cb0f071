#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "file/ConfigReader.h"

struct TConfiguration;
class TNumberDirectory;

// File access for the commands. Every failure raises TError with the path in front of the
// message; every file is written atomically, so a failure leaves what was there before.
namespace Files {

// Loads a ".dat" file; a file without its marker fails with the window's "File non corretto".
// What the check would find in it is not looked for: the commands that load through here say
// nothing of it.
void LoadConfiguration(const QString& path, TConfiguration& into,
                       TRecordFields fields = TRecordFields::NamesAndNumbers);
// Saved with WriteOutput.
void SaveConfiguration(const QString& path, const TConfiguration& from);

// Replaces every slot's name with the name of the same slot in the ".dat" file at `path`.
void LoadNames(const QString& path, TNumberDirectory& into);

// The bytes of the file at `path`, read as ReadLimitedInput reads them; a file of more than
// `limit` bytes is refused with the message `tooLarge` gives for its size.
QByteArray ReadInput(const QString& path, qint64 limit,
                     const std::function<QString(qint64 size)>& tooLarge);

// Raises when `path` names what an output never replaces (a folder, a device, a FIFO), so that
// a command fails before its work rather than after. "/dev/stdout" passes: see WriteOutput.
void CheckOutput(const QString& path);

// Replaces the file at `path` atomically (WriteFileAtomically), except that "/dev/stdout" writes
// `bytes` to the standard output as they are: a pipe or a terminal cannot be replaced, and a user
// who names it means just that. Every command's -o goes through here.
void WriteOutput(const QString& path, const QByteArray& bytes);

// Saves `from` beside the file at `path` as "FILE-backup-DATE-TIME.dat", or with "-2", "-3" and
// so on when that name is taken, and returns the name. The backup is written whole aside and
// only then takes a name nothing holds (WriteNewFile), so two writes in the same second never
// share a backup, an earlier one is never replaced, and a failed or killed save leaves no
// partial backup. It takes the owner, group and permission bits of the file at `path`.
QString SaveBackup(const QString& path, const TConfiguration& from);
// Fails as SaveBackup would when the folder of `path` cannot take a backup, for a backup whose
// contents take a while to come: a folder that takes no file fails before any of that work.
void CheckBackup(const QString& path);

}  // namespace Files
