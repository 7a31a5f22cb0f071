#include "ui/ErrorGuard.h"

#include <exception>

#include "model/Error.h"
#include "ui/UserPrompts.h"

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

bool RunGuarded(IUserPrompts& prompts, const std::function<void()>& handler) {
    QString message;
    try {
        handler();
        return true;
    } catch (const TError& error) {
        message = error.Message();
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    }
    // Shown outside the catch block: the box runs a modal loop, and handlers that run inside
    // it may raise errors of their own.
    prompts.ShowError(ErrorBoxText(message));
    return false;
}
