#pragma once

class TComPortBase;

// The serial port on Qt's serial port (ComPort.h) as a module of its own
// (modules/ModuleLoader.h), which dorvanex-cli loads only when a device command opens its port,
// so that the file commands do not load Qt SerialPort and what it brings. Its one exported
// function, named by SerialPortModuleEntry, hands out this table.
struct TSerialPortModule {
    const char* Version;  // DorvanexVersion
    // A new port, closed; the caller owns it.
    TComPortBase* (*MakePort)();
};

using TSerialPortModuleEntry = const TSerialPortModule* (*)();
inline constexpr char SerialPortModuleEntry[] = "DorvanexSerialPortModule";
