#pragma once

#include <QByteArray>

// Images the simulated dialer can hold.
namespace DeviceImages {

// A configured dialer: settings other than the defaults, a few flags and numbers in the
// first slots and in the last.
QByteArray Configured();

// An erased memory (all 0xFF): no marker, the dialer was never programmed.
QByteArray Erased();

}  // namespace DeviceImages
