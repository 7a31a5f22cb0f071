#pragma once

#include <QString>

// Why a serial device cannot be opened, in plain words; empty when it can be.
namespace PortCheck {

QString Problem(const QString& devicePath);

// How Problem begins for a path that can never be a serial port (a regular file, a folder, a
// FIFO, a device that is no terminal): the user named the wrong thing.
inline const QString NotSerialPort = QStringLiteral("not a serial port: ");

// How Problem goes on for the system's console, which is never opened.
inline const QString Console =
    QStringLiteral("the system's console (the kernel writes its messages there)");

// The stable name of a device under /dev/serial/by-id; empty when it has none.
QString StableName(const QString& devicePath);

// True when ModemManager runs: it probes new USB serial ports with AT commands and can hold
// them while it does.
bool ModemManagerRunning();

}  // namespace PortCheck
