#include "link/PortNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>

#include "texts/English.h"

namespace PortNames {

namespace {

const QString kComPrefix = QStringLiteral("COM");
const QString kDev = QStringLiteral("/dev/");
// How far above a port's device the USB device that names its product can sit (interface,
// then device).
constexpr int kProductLevels = 3;

// 1..ComPortCount for "COM1".."COM8" exactly; 0 otherwise.
int ComPortNumber(const QString& name) {
    if (name.size() != kComPrefix.size() + 1 || !name.startsWith(kComPrefix)) {
        return 0;
    }
    const int number = name.back().unicode() - '0';
    return number >= 1 && number <= ComPortCount ? number : 0;
}

// "COM" and digits in any case: a port name out of range ("COM9", "com3"), which stands for
// no device rather than for a file of that name.
bool LooksLikeComName(const QString& name) {
    if (name.size() <= kComPrefix.size() || !name.startsWith(kComPrefix, Qt::CaseInsensitive)) {
        return false;
    }
    return std::all_of(name.begin() + kComPrefix.size(), name.end(),
                       [](QChar c) { return c.isDigit(); });
}

bool IsAdapter(const QString& deviceName) {
    return deviceName.startsWith(QLatin1String("ttyUSB")) ||
           deviceName.startsWith(QLatin1String("ttyACM"));
}

QString KindOf(const QString& deviceName) {
    if (deviceName.startsWith(QLatin1String("ttyUSB"))) {
        return English::UsbSerialAdapter();
    }
    if (deviceName.startsWith(QLatin1String("ttyACM"))) {
        return English::UsbModem();
    }
    if (deviceName.startsWith(QLatin1String("ttyS"))) {
        return English::BuiltInSerialPort();
    }
    return English::OtherSerialPort();
}

// Name order with the trailing number compared by value, so ttyS2 comes before ttyS10.
bool NameLess(const QString& a, const QString& b) {
    auto split = [](const QString& name) {
        qsizetype digits = name.size();
        while (digits > 0 && name.at(digits - 1).isDigit()) {
            --digits;
        }
        return std::pair{name.left(digits), name.mid(digits).toULongLong()};
    };
    return split(a) < split(b);
}

QString SystemTree() {
    const QString tree = qEnvironmentVariable(SystemTreeVariable);
    return tree.isEmpty() ? QStringLiteral("/sys") : tree;
}

QString TtyClass() {
    return SystemTree() + QStringLiteral("/class/tty");
}

QString ReadLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLocal8Bit(file.readLine(4096)).trimmed();
}

// The names the kernel writes its console to ("ttyS0"; "tty0" for the screen), as it lists
// them in its device tree.
QStringList ConsoleNames() {
    return ReadLine(TtyClass() + QStringLiteral("/console/active"))
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A tty with a device behind it. A built-in port the kernel set up without finding its chip
// says type 0 there: nothing answers on it.
bool HasHardware(const QString& ttyFolder) {
    if (!QFileInfo::exists(ttyFolder + QStringLiteral("/device"))) {
        return false;
    }
    const QString type = ReadLine(ttyFolder + QStringLiteral("/type"));
    return type != QLatin1String("0");
}

// What a USB device calls itself, found on the device itself or the ones it hangs from.
QString ProductOf(const QString& ttyFolder) {
    QDir device(QFileInfo(ttyFolder + QStringLiteral("/device")).canonicalFilePath());
    for (int level = 0; level < kProductLevels && !device.path().isEmpty(); ++level) {
        const QString product = ReadLine(device.filePath(QStringLiteral("product")));
        if (!product.isEmpty()) {
            return product;
        }
        if (!device.cdUp()) {
            break;
        }
    }
    return {};
}

}  // namespace

// Read from the kernel's device tree rather than through QSerialPortInfo, which opens every
// built-in port to see whether a chip answers there, the console too.
QList<TSystemPort> SystemPorts() {
    const QDir ttyClass(TtyClass());
    QStringList names = ttyClass.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    names.removeIf(
        [&ttyClass](const QString& name) { return !HasHardware(ttyClass.filePath(name)); });
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        if (IsAdapter(a) != IsAdapter(b)) {
            return IsAdapter(a);
        }
        return NameLess(a, b);
    });
    const QStringList consoles = ConsoleNames();
    QList<TSystemPort> ports;
    for (const QString& name : names) {
        // The device tree writes '!' where the device's name below /dev has a '/'.
        QString belowDev = name;
        belowDev.replace(QLatin1Char('!'), QLatin1Char('/'));
        ports.append({kDev + belowDev, KindOf(name), ProductOf(ttyClass.filePath(name)),
                      consoles.contains(name)});
    }
    return ports;
}

QStringList SystemDevicePaths() {
    QStringList paths;
    for (const TSystemPort& port : SystemPorts()) {
        if (!port.IsConsole) {
            paths << port.Path;
        }
    }
    return paths;
}

bool IsConsole(const QString& devicePath) {
    const QStringList consoles = ConsoleNames() << QStringLiteral("console");
    if (consoles.contains(QFileInfo(devicePath).fileName())) {
        return true;
    }
    // Only the link itself is read (empty when the path is no link): its target is never
    // looked at.
    const QString target = QFile::symLinkTarget(devicePath);
    return !target.isEmpty() && consoles.contains(QFileInfo(target).fileName());
}

TSystemPort SystemPort(const QString& devicePath) {
    for (const TSystemPort& port : SystemPorts()) {
        if (port.Path == devicePath) {
            return port;
        }
    }
    return {};
}

QString DevicePathForPortName(const QString& name) {
    if (name.startsWith(QLatin1Char('/'))) {
        return name;
    }
    const int number = ComPortNumber(name);
    if (number == 0) {
        if (name.isEmpty() || LooksLikeComName(name)) {
            return {};
        }
        return name.contains(QLatin1Char('/')) ? QDir::current().absoluteFilePath(name)
                                               : kDev + name;
    }
    const QString overridden = qEnvironmentVariable(qPrintable(QStringLiteral("DORVANEX_") + name));
    if (!overridden.isEmpty()) {
        return overridden;
    }
    return SystemDevicePaths().value(number - 1);
}

}  // namespace PortNames
