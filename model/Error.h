#pragma once

#include <QString>
#include <stdexcept>

// A failure that ends the running handler and reaches the user in the error box.
// The message is exactly the text the user sees (before the box's own full stop rule).
class TError : public std::runtime_error {
public:
    explicit TError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};
