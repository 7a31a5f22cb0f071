#pragma once

#include <QString>

struct TToolsContext;

// "Importa elenco...": the directory from a CSV list, by the rules of `dorvanex-cli import
// --base` (the settings stay, the list is the directory). A list with problems is refused in a
// dialog that lists them with their lines, and nothing changes; when the directory holds names
// or numbers, the user is asked first. "Annulla" takes the import back.
void ImportList(TToolsContext& context);

// "Esporta elenco...": the slots in use as a CSV list, the bytes of `dorvanex-cli export`, or
// of `export --excel` when the user chose the Excel form, saved through WriteFileAtomically.
void ExportList(TToolsContext& context);

// The question before an import replaces `inUse` slots in use.
QString ReplaceQuestion(int inUse);
