#pragma once

#include <QString>

// Why a serial device cannot be opened, in plain words; empty when it can be.
namespace PortCheck {

QString Problem(const QString& devicePath);

// The stable name of a device under /dev/serial/by-id; empty when it has none.
QString StableName(const QString& devicePath);

// True when ModemManager runs: it probes new USB serial ports with AT commands and can hold
// them while it does.
bool ModemManagerRunning();

}  // namespace PortCheck
