/*
 * Each function checks one part of a parsed command line and either returns a usable value or
 * throws TUsageError with a message that names the argument or option at fault. An absent option
 * gives an error in one function and the caller's fallback in the two numeric ones.
 */
#include "cli/Arguments.h"

#include "cli/Command.h"

namespace Arguments {

QStringList Positionals(const QCommandLineParser& parser, const QStringList& names) {
    const QStringList given = parser.positionalArguments();
    if (names.isEmpty() && !given.isEmpty()) {
        throw TUsageError(QStringLiteral("takes no arguments, got \"%1\"").arg(given.first()));
    }
    // With `names` as "slot name" and one argument given, the text reads "expected 2 arguments
    // (slot name), got 1".
    if (given.size() != names.size()) {
        throw TUsageError(QStringLiteral("expected %1 argument%2 (%3), got %4")
                              .arg(names.size())
                              .arg(names.size() == 1 ? "" : "s")
                              .arg(names.join(QLatin1Char(' ')))
                              .arg(given.size()));
    }
    return given;
}

QString Required(const QCommandLineParser& parser, const QString& option) {
    if (!parser.isSet(option)) {
        throw TUsageError(QStringLiteral("option --%1 is required").arg(option));
    }
    return parser.value(option);
}

int WholeNumber(const QCommandLineParser& parser, const QString& option, int minimum, int maximum,
                int fallback) {
    // The fallback is returned without a range check, so a caller may pass one outside the limits
    // to mean "not given".
    if (!parser.isSet(option)) {
        return fallback;
    }
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    // An empty text, trailing letters or a number too large for an int clears `ok`, so none of
    // them passes as 0.
    if (!ok || value < minimum || value > maximum) {
        throw TUsageError(QStringLiteral("option --%1 needs a whole number from %2 to %3")
                              .arg(option)
                              .arg(minimum)
                              .arg(maximum));
    }
    return value;
}

double Number(const QCommandLineParser& parser, const QString& option, double minimum,
              double maximum, double fallback) {
    if (!parser.isSet(option)) {
        return fallback;
    }
    bool ok = false;
    const double value = parser.value(option).toDouble(&ok);
    // Written so that NaN fails too.
    if (!ok || !(value >= minimum && value <= maximum)) {
        throw TUsageError(QStringLiteral("option --%1 needs a number from %2 to %3")
                              .arg(option)
                              .arg(minimum)
                              .arg(maximum));
    }
    return value;
}

}  // namespace Arguments
