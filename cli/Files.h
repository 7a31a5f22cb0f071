#pragma once

#include <QByteArray>
#include <QString>

struct TConfiguration;
class TNumberDirectory;

// File access for the commands. Every failure raises TError with the path in front of the
// message; every file is written atomically, so a failure leaves what was there before.
namespace Files {

// Loads a ".dat" file; a file without its marker fails with the window's "File non corretto".
void LoadConfiguration(const QString& path, TConfiguration& into);
void SaveConfiguration(const QString& path, TConfiguration& from);

// Replaces every slot's name with the name of the same slot in the ".dat" file at `path`.
void LoadNames(const QString& path, TNumberDirectory& into);

QByteArray ReadAll(const QString& path);
void WriteAtomically(const QString& path, const QByteArray& bytes);

}  // namespace Files
