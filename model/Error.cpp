/*
 * Runs a handler and turns its exception into a value; TError is caught first, since its text is
 * UTF-8 rather than in the local encoding.
 */
#include "model/Error.h"

std::optional<TError> ErrorLeaving(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const TError& error) {
        return error;
    } catch (const std::exception& error) {
        return TError(QString::fromLocal8Bit(error.what()));
    }
    return std::nullopt;
}
