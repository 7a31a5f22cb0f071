#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

// A failure that ends the running handler and reaches the user in the error box.
// The message is exactly the text the user sees (before the box's own full stop rule).
class TError : public std::runtime_error {
public:
    explicit TError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

// Runs one handler and returns the error that left it (any standard exception, its text as the
// message); none when it ran to its end. The error is handed back rather than dealt with inside
// a catch block: showing it may run an event loop whose handlers raise errors of their own.
std::optional<TError> ErrorLeaving(const std::function<void()>& handler);
