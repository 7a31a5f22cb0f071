#pragma once

#include <QByteArray>

struct TConfiguration;

// The complete bytes of a ".dat" file for the configuration: 43 header lines and one record
// per slot.
QByteArray ConfigFileBytes(const TConfiguration& configuration);
