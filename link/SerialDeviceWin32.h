#pragma once

#include <QString>
#include <string>

#include <windows.h>

// How a port name reaches the system on Windows: "COM12" is the device \\.\COM12 (the only
// form CreateFile takes for ports above COM9); a path given whole ("\\.\CNCA0", "C:\file")
// is opened as it stands.
namespace SerialDevice {

// True when the name is a path in the file system rather than the name of a device.
bool IsFileSystemPath(const QString& name);

// The path CreateFile opens for a port name; empty for an empty name.
std::wstring Path(const QString& name);

// Opens the device for this program alone, for overlapped transfers. INVALID_HANDLE_VALUE when
// it cannot, with the system's code in GetLastError().
HANDLE Open(const QString& name);

}  // namespace SerialDevice
