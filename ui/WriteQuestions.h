#pragma once

#include <QString>
#include <optional>

#include "file/DatCheck.h"

class IUserPrompts;
class TNumberDirectory;

// The warning after opening a ".dat" file that CheckDat finds damaged, naming the first problem
// and its line: "Il file sembra danneggiato: riga 1: ...".
QString DamagedFileWarning(const TDatFinding& first);

// The questions "Scrivi" asks before it programs the dialer, each with No as the default: when
// the directory holds no number (the write would wipe every number the dialer has), and when
// the configuration came from a damaged file (`damage`: its first problem). True when the write
// may go ahead: no question was needed, or each was answered Yes.
bool ConfirmWrite(const TNumberDirectory& directory, const std::optional<TDatFinding>& damage,
                  IUserPrompts& prompts);
