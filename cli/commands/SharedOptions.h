#pragma once

#include <QCommandLineParser>
#include <QString>
#include <optional>

// The options that several commands take, each declared here once. Every check raises
// TUsageError.
namespace SharedOptions {

// -o/--output FILE: `description` tells what is written there, `valueName` the kind of file.
void AddOutput(QCommandLineParser& parser, const QString& description, const QString& valueName);
// The output file; raises when it is not given. Both raise TError when it names a folder, a
// device or a FIFO (Files::CheckOutput).
QString RequiredOutput(const QCommandLineParser& parser);
// The output file; none when not given.
std::optional<QString> Output(const QCommandLineParser& parser);

// --names FROM.dat: the configuration file whose names a command takes slot by slot.
void AddNames(QCommandLineParser& parser);
// The file to take the names from; none when not given.
std::optional<QString> Names(const QCommandLineParser& parser);

// --port and --time-scale, taken by every command that talks to the device.
void AddDevice(QCommandLineParser& parser);
// The port, which must be given.
QString Port(const QCommandLineParser& parser);
// The time scale, from MinimumTimeScale to MaximumTimeScale; 1 when not given. Beyond these a
// scaled wait either rounds to nothing or overflows the timers.
constexpr double MinimumTimeScale = 0.001;
constexpr double MaximumTimeScale = 10;
double TimeScale(const QCommandLineParser& parser);

}  // namespace SharedOptions
