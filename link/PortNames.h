#pragma once

#include <QString>
#include <QStringList>

// The user picks a port as "COM1".."COM8". On Windows those are the device names. Elsewhere
// COMn is the n-th serial device the system reports (USB and ACM adapters first, then the
// others, each group in name order), unless the environment variable DORVANEX_COMn holds a
// device path for it. A name that already is a device path ("/dev/...") stands for itself.
namespace PortNames {

constexpr int ComPortCount = 8;

// "COM1".."COM8".
QStringList ComPortNames();

// The device paths the system reports, in the order COMn counts them.
QStringList SystemDevicePaths();

// The device behind a port name; empty when there is none.
QString DevicePathForPortName(const QString& name);

}  // namespace PortNames
