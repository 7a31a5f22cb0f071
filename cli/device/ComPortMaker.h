#pragma once

#include <memory>

#include "link/ComPortBase.h"

// The serial port a device session opens, one file per system: Qt's serial port from its
// module (link/SerialPortModule.h), loaded on the first call, so that the file commands run
// without Qt SerialPort; on Windows the program's own port on the system's calls.
namespace ComPortMaker {

// A new port, closed. Raises TError with the reason when the port's module is missing, does
// not load or is of another version.
std::unique_ptr<TComPortBase> Make();

}  // namespace ComPortMaker
