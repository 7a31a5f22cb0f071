#include "cli/device/ComPortMaker.h"

#include "link/ComPort.h"

// Windows' port needs no Qt library of its own: the program links it.
namespace ComPortMaker {

std::unique_ptr<TComPortBase> Make() {
    return std::make_unique<TComPort>();
}

}  // namespace ComPortMaker
