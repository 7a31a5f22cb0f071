#pragma once

#include <QByteArray>

class TDeviceSettings;
class TNumberDirectory;

// The complete bytes of a ".dat" file for the model: 43 header lines and one record per slot.
QByteArray ConfigFileBytes(const TDeviceSettings& settings, const TNumberDirectory& directory);
