#pragma once

#include <QCommandLineParser>
#include <QString>

// The options every device command takes: the port and the time scale.
namespace DeviceOptions {

void Add(QCommandLineParser& parser);

QString Port(const QCommandLineParser& parser);
double TimeScale(const QCommandLineParser& parser);

}  // namespace DeviceOptions
