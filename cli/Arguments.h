#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// Checks of a parsed command line shared by the commands; each raises TUsageError.
namespace Arguments {

// The positional arguments, exactly as many as `names` lists (used in the message).
QStringList Positionals(const QCommandLineParser& parser, const QStringList& names);

// The value of an option that must be given.
QString Required(const QCommandLineParser& parser, const QString& option);

// The value of an option that must be a whole number from `minimum` to `maximum`; `fallback`
// when the option is absent.
int WholeNumber(const QCommandLineParser& parser, const QString& option, int minimum, int maximum,
                int fallback);

// The value of an option that must be a number from `minimum` to `maximum` (so never infinite
// or NaN); `fallback` when the option is absent.
double Number(const QCommandLineParser& parser, const QString& option, double minimum,
              double maximum, double fallback);

}  // namespace Arguments
