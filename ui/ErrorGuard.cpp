/*
 * Runs handlers so that an error leaving one becomes a message box and a false result.
 */
#include "ui/ErrorGuard.h"

#include "model/Error.h"
#include "ui/UserPrompts.h"

QString ErrorBoxText(const QString& message) {
    // Compares character codes: a final 'o' or '?' gains a stop, '!' does not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

void ShowErrorBox(IUserPrompts& prompts, const TError& error) {
    prompts.ShowError(ErrorBoxText(error.Message()));
}

bool RunGuarded(IUserPrompts& prompts, const std::function<void()>& handler) {
    const std::optional<TError> error = ErrorLeaving(handler);
    if (error) {
        ShowErrorBox(prompts, *error);
    }
    return !error;
}
