#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The user picks a port as "COM1".."COM8". On Windows those are the system's own port names
// (PortNamesWin32.cpp: the ports it lists, with their Device Manager names), and any other name
// is a port name too. Elsewhere COMn is the n-th serial device the system reports (USB and ACM
// adapters first, then the others, each group in name order), unless the environment variable
// DORVANEX_COMn holds a device path for it. The system's console is never one of them: the
// kernel writes its messages there and a log-in may wait on it. Another name stands for a
// device path: an absolute path for itself, a bare name ("ttyUSB0") for the device of that name
// in /dev, a relative path for the path below the current folder.
namespace PortNames {

constexpr int ComPortCount = 8;

// The variable that names the folder read in place of /sys, so that tests can stand a small
// tree of their own for the system's serial ports and console.
inline constexpr char SystemTreeVariable[] = "DORVANEX_SYSFS";

// A serial port the system reports.
struct TSystemPort {
    QString Path;  // "/dev/ttyUSB0"; on Windows the port's name, "COM3"
    // What kind of port it is, in a few words ("USB serial adapter").
    QString Kind;
    // The name the device gives itself ("FT232R USB UART"); empty when it gives none.
    QString Product;
    // The system's console: listed, never given a COM name, never opened.
    bool IsConsole = false;
};

// "COM1".."COM8".
inline QStringList ComPortNames() {
    QStringList names;
    for (int n = 1; n <= ComPortCount; ++n) {
        names << QStringLiteral("COM") + QString::number(n);
    }
    return names;
}

// Every serial port the system reports, the console too, in the order COMn counts them.
QList<TSystemPort> SystemPorts();

// The device paths COMn counts: the system's ports without its console.
QStringList SystemDevicePaths();

// True when the device path is the system's console, named or reached through a link. A
// name is compared before anything on disk is looked at, so the console is never touched.
bool IsConsole(const QString& devicePath);

// The system port at a device path; empty when the system reports none there.
TSystemPort SystemPort(const QString& devicePath);

// The device behind a port name; empty when there is none.
QString DevicePathForPortName(const QString& name);

}  // namespace PortNames
