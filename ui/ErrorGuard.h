#pragma once

#include <QString>
#include <functional>

class IUserPrompts;
class TError;

// The text of the error box: the message, with a full stop added when its last character
// comes after '.' (so a message ending in ")" gets none).
QString ErrorBoxText(const QString& message);

// Shows `error` in the error box.
void ShowErrorBox(IUserPrompts& prompts, const TError& error);

// Runs one handler of the window. An error that leaves it ends it at the failing step and is
// shown in the error box; the window then carries on. Returns false when it ended that way.
bool RunGuarded(IUserPrompts& prompts, const std::function<void()>& handler);
