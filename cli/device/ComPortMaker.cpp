/*
 * Makes a port from a module looked up once: the static reference serves later calls, while a
 * lookup that raises leaves it unset, so the next call tries again.
 */
#include "cli/device/ComPortMaker.h"

#include "link/SerialPortModule.h"
#include "modules/ModuleLoader.h"

namespace ComPortMaker {

std::unique_ptr<TComPortBase> Make() {
    static const TSerialPortModule& module = ModuleLoader::Require<TSerialPortModule>(
        QStringLiteral(DORVANEX_SERIAL_MODULE), SerialPortModuleEntry,
        QStringLiteral("cannot open the port: "));
    return std::unique_ptr<TComPortBase>(module.MakePort());
}

}  // namespace ComPortMaker
