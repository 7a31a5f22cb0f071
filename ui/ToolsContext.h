#pragma once

#include <QString>
#include <functional>

class IUserPrompts;
class TUndoSlot;
struct TConfiguration;

// What the tools of the "Strumenti" menu work on: the window's configuration, its prompts, its
// "Annulla", and the name of the file it last opened or saved (empty when none), which heads the
// printed sheet.
struct TToolsContext {
    TConfiguration& Configuration;
    IUserPrompts& Prompts;
    TUndoSlot& Undo;
    std::function<QString()> FileName;
};
