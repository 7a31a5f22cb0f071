#pragma once

#include <QByteArray>

struct TConfiguration;

// The complete bytes of a ".dat" file for the configuration: the header lines and one record
// per slot (see ConfigFormat).
QByteArray ConfigFileBytes(const TConfiguration& configuration);
