#include "cli/Arguments.h"

#include "cli/Command.h"

namespace Arguments {

QStringList Positionals(const QCommandLineParser& parser, const QStringList& names) {
    const QStringList given = parser.positionalArguments();
    if (names.isEmpty() && !given.isEmpty()) {
        throw TUsageError(QStringLiteral("takes no arguments, got \"%1\"").arg(given.first()));
    }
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

int PositiveInteger(const QCommandLineParser& parser, const QString& option, int minimum,
                    int fallback) {
    if (!parser.isSet(option)) {
        return fallback;
    }
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < minimum) {
        throw TUsageError(QStringLiteral("option --%1 needs a whole number of at least %2")
                              .arg(option)
                              .arg(minimum));
    }
    return value;
}

}  // namespace Arguments
