#pragma once

#include <QCommandLineParser>
#include <QString>

#include "file/ConfigReader.h"

struct TConfiguration;
struct TDatFinding;

// Loading a ".dat" file for a command, with the check the check command runs on the very bytes
// loaded (the file is read once). Every finding is printed on stderr with its line; what else
// happens to a damaged file depends on the command. A file without its marker is refused alone.
namespace CheckedLoad {

enum class TDamaged {
    Warn,    // taken as the window would load it, with a warning; the exit status stays
    Refuse,  // nothing done: TError
    Force,   // taken all the same, as the user asked (write --force)
};

// A finding as the commands print it, in English: "FILE:12: ...", "FILE:44-1043: ...", or
// "FILE:..." for the file as a whole.
QString FindingLine(const QString& path, const TDatFinding& finding);

// --strict, for the commands that warn about a damaged file.
void AddStrict(QCommandLineParser& parser);
// Warn, or Refuse with --strict.
TDamaged StrictOrWarn(const QCommandLineParser& parser);

// Loads the file at `path` into `into`; `command` names the command in the warnings. Raises
// TError when the file cannot be read or lacks its marker ("File non corretto"), and for a
// damaged file with Refuse. With NumbersOnly every name is left empty.
void Load(const QString& command, const QString& path, TConfiguration& into, TDamaged damaged,
          TRecordFields fields = TRecordFields::NamesAndNumbers);

}  // namespace CheckedLoad
