#include "link/PortNames.h"

#include <QSerialPortInfo>
#include <QtGlobal>
#include <algorithm>

namespace PortNames {

namespace {

const QString kComPrefix = QStringLiteral("COM");

// 1..ComPortCount for "COM1".."COM8" exactly; 0 otherwise.
int ComPortNumber(const QString& name) {
    if (name.size() != kComPrefix.size() + 1 || !name.startsWith(kComPrefix)) {
        return 0;
    }
    const int number = name.back().unicode() - '0';
    return number >= 1 && number <= ComPortCount ? number : 0;
}

bool IsAdapter(const QString& deviceName) {
    return deviceName.startsWith(QLatin1String("ttyUSB")) ||
           deviceName.startsWith(QLatin1String("ttyACM"));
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

}  // namespace

QStringList ComPortNames() {
    QStringList names;
    for (int n = 1; n <= ComPortCount; ++n) {
        names << kComPrefix + QString::number(n);
    }
    return names;
}

QStringList SystemDevicePaths() {
    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    std::stable_sort(ports.begin(), ports.end(),
                     [](const QSerialPortInfo& a, const QSerialPortInfo& b) {
                         const bool aFirst = IsAdapter(a.portName());
                         const bool bFirst = IsAdapter(b.portName());
                         if (aFirst != bFirst) {
                             return aFirst;
                         }
                         return NameLess(a.portName(), b.portName());
                     });
    QStringList paths;
    for (const QSerialPortInfo& port : ports) {
        paths << port.systemLocation();
    }
    return paths;
}

QString DevicePathForPortName(const QString& name) {
#ifdef Q_OS_WIN
    return name;
#else
    if (name.startsWith(QLatin1Char('/'))) {
        return name;
    }
    const int number = ComPortNumber(name);
    if (number == 0) {
        return {};
    }
    const QString overridden = qEnvironmentVariable(qPrintable(QStringLiteral("DORVANEX_") + name));
    if (!overridden.isEmpty()) {
        return overridden;
    }
    return SystemDevicePaths().value(number - 1);
#endif
}

}  // namespace PortNames
