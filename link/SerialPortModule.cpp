// The module dorvanex-cli loads for its device commands (SerialPortModule.h).
#include "link/SerialPortModule.h"

#include "Version.h"
#include "link/ComPort.h"

namespace {

TComPortBase* MakePort() {
    return new TComPort;
}

constexpr TSerialPortModule kModule{DorvanexVersion, MakePort};

}  // namespace

extern "C" Q_DECL_EXPORT const TSerialPortModule* DorvanexSerialPortModule() {
    return &kModule;
}
