// Windows' own port names: COMn is the system's port COMn. The ports the system has are those it
// lists under HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, each with the name the Device Manager shows.
#include <QMap>
#include <algorithm>

#include "link/PortNames.h"
#include "texts/English.h"

#include <windows.h>
// After windows.h: the device classes' GUIDs are defined here, not only declared.
#include <initguid.h>

#include <devguid.h>
#include <setupapi.h>
#include <winioctl.h>

namespace PortNames {

namespace {

const QString kComPrefix = QStringLiteral("COM");

// The number in "COM12" (any case, as Windows takes it); 0 for anything else.
int ComNumber(const QString& name) {
    if (!name.startsWith(kComPrefix, Qt::CaseInsensitive)) {
        return 0;
    }
    bool isNumber = false;
    const int number = name.mid(kComPrefix.size()).toInt(&isNumber);
    return isNumber && number > 0 ? number : 0;
}

// What the driver's device name tells of the port.
QString KindOf(const QString& deviceName) {
    if (deviceName.startsWith(QLatin1String("\\Device\\Serial"), Qt::CaseInsensitive)) {
        return English::BuiltInSerialPort();
    }
    if (deviceName.startsWith(QLatin1String("\\Device\\USBSER"), Qt::CaseInsensitive)) {
        return English::UsbModem();
    }
    return English::OtherSerialPort();
}

// A text value as the registry holds it, without the NULs that may end it.
QString RegistryText(const wchar_t* data, DWORD bytes) {
    QString text = QString::fromWCharArray(data, int(bytes / sizeof(wchar_t)));
    while (text.endsWith(QChar(0))) {
        text.chop(1);
    }
    return text;
}

struct TListedPort {
    QString Device;  // "\Device\Serial0"
    QString Name;    // "COM1"
};

// The system's list of its COM ports: one value a port, named by the driver's device and
// holding the port's name.
QList<TListedPort> ListedPorts() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS) {
        return {};
    }
    QList<TListedPort> ports;
    for (DWORD index = 0;; ++index) {
        wchar_t device[256];
        DWORD deviceLength = DWORD(std::size(device));
        wchar_t name[256];
        DWORD nameBytes = sizeof name;
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, index, device, &deviceLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(name), &nameBytes);
        if (result == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (result == ERROR_SUCCESS && type == REG_SZ) {
            ports.append({QString::fromWCharArray(device, int(deviceLength)),
                          RegistryText(name, nameBytes)});
        }
    }
    RegCloseKey(key);
    return ports;
}

// The port name a device was given ("COM3"); empty when it has none.
QString PortNameOf(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    const HKEY key =
        SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    if (key == INVALID_HANDLE_VALUE) {
        return {};
    }
    wchar_t name[256];
    DWORD bytes = sizeof name;
    DWORD type = 0;
    const bool read = RegQueryValueExW(key, L"PortName", nullptr, &type,
                                       reinterpret_cast<BYTE*>(name), &bytes) == ERROR_SUCCESS &&
                      type == REG_SZ;
    RegCloseKey(key);
    return read ? RegistryText(name, bytes) : QString();
}

QString FriendlyNameOf(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    wchar_t name[512];
    DWORD bytes = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                           reinterpret_cast<BYTE*>(name), sizeof name, &bytes)) {
        return {};
    }
    return RegistryText(name, bytes);
}

// The names the Device Manager shows for the ports ("USB-SERIAL CH340 (COM3)"), by port name
// in capitals: the devices that offer a COM port, then those of the Ports class.
QMap<QString, QString> FriendlyNames() {
    QMap<QString, QString> names;
    const auto collect = [&names](const GUID& guid, DWORD flags) {
        const HDEVINFO devices =
            SetupDiGetClassDevsW(&guid, nullptr, nullptr, flags | DIGCF_PRESENT);
        if (devices == INVALID_HANDLE_VALUE) {
            return;
        }
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof device;
        for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
            const QString port = PortNameOf(devices, device).toUpper();
            if (!port.isEmpty() && !names.contains(port)) {
                const QString friendly = FriendlyNameOf(devices, device);
                if (!friendly.isEmpty()) {
                    names.insert(port, friendly);
                }
            }
        }
        SetupDiDestroyDeviceInfoList(devices);
    };
    collect(GUID_DEVINTERFACE_COMPORT, DIGCF_DEVICEINTERFACE);
    collect(GUID_DEVCLASS_PORTS, 0);
    return names;
}

}  // namespace

// In the order of their numbers, each port once.
QList<TSystemPort> SystemPorts() {
    QList<TListedPort> listed = ListedPorts();
    std::stable_sort(listed.begin(), listed.end(), [](const TListedPort& a, const TListedPort& b) {
        return std::pair{ComNumber(a.Name), a.Name} < std::pair{ComNumber(b.Name), b.Name};
    });
    const QMap<QString, QString> friendly = FriendlyNames();
    QList<TSystemPort> ports;
    for (const TListedPort& port : listed) {
        const bool seen = std::any_of(ports.begin(), ports.end(), [&port](const TSystemPort& p) {
            return p.Path.compare(port.Name, Qt::CaseInsensitive) == 0;
        });
        if (!seen && !port.Name.isEmpty()) {
            ports.append(
                {port.Name, KindOf(port.Device), friendly.value(port.Name.toUpper()), false});
        }
    }
    return ports;
}

QStringList SystemDevicePaths() {
    QStringList paths;
    for (const TSystemPort& port : SystemPorts()) {
        paths << port.Path;
    }
    return paths;
}

// Windows gives its console no COM name.
bool IsConsole(const QString&) {
    return false;
}

TSystemPort SystemPort(const QString& devicePath) {
    for (const TSystemPort& port : SystemPorts()) {
        if (port.Path.compare(devicePath, Qt::CaseInsensitive) == 0) {
            return port;
        }
    }
    return {};
}

QString DevicePathForPortName(const QString& name) {
    return name;
}

}  // namespace PortNames
