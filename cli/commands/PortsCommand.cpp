#include <QSerialPortInfo>

#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/commands/Commands.h"
#include "cli/device/PortCheck.h"
#include "link/PortNames.h"

namespace {

QString State(const QString& devicePath) {
    const QString problem = PortCheck::Problem(devicePath);
    return problem.isEmpty() ? QStringLiteral("can be opened")
                             : QStringLiteral("cannot be opened: ") + problem;
}

bool IsUsbAdapter(const QString& devicePath) {
    return devicePath.contains(QLatin1String("ttyUSB")) ||
           devicePath.contains(QLatin1String("ttyACM"));
}

int Run(const QCommandLineParser& parser) {
    Arguments::Positionals(parser, {});
    QTextStream& out = Console::Out();
    bool usb = false;
    for (const QString& name : PortNames::ComPortNames()) {
        const QString path = PortNames::DevicePathForPortName(name);
        if (path.isEmpty()) {
            out << name << "  no device\n";
            continue;
        }
        const bool overridden = !qEnvironmentVariableIsEmpty(qPrintable("DORVANEX_" + name));
        out << name << "  " << Console::Shown(path)
            << (overridden ? QStringLiteral(" (DORVANEX_") + name + ')' : "") << "  "
            << Console::Shown(State(path)) << '\n';
        usb = usb || IsUsbAdapter(path);
    }
    out << "Serial ports the system reports:\n";
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    if (ports.isEmpty()) {
        out << "  none\n";
    }
    for (const QSerialPortInfo& port : ports) {
        // A device names itself: its description is shown escaped like a path.
        const QString path = port.systemLocation();
        QString line = QStringLiteral("  ") + path;
        if (!port.description().isEmpty()) {
            line += QStringLiteral("  ") + port.description();
        }
        const QString stable = PortCheck::StableName(path);
        if (!stable.isEmpty()) {
            line += QStringLiteral("  ") + stable;
        }
        out << Console::Shown(line + QStringLiteral("  ") + State(path)) << '\n';
        usb = usb || IsUsbAdapter(path);
    }
    if (usb && PortCheck::ModemManagerRunning()) {
        out << "ModemManager is running: it probes new USB serial ports with AT commands and can "
               "hold them meanwhile\n(sudo systemctl stop ModemManager, or tell it to leave the "
               "adapter alone with a udev rule).\n";
    }
    out.flush();
    return ExitSuccess;
}

}  // namespace

TCommand PortsCommand() {
    return {
        QStringLiteral("ports"),
        QStringLiteral("List COM1 to COM8 and the serial ports, and why one cannot be opened."),
        [](QCommandLineParser& parser) {
            parser.setApplicationDescription(QStringLiteral(
                "List COM1 to COM8 with the device each stands for (the n-th serial port the\n"
                "system reports, USB adapters first, unless DORVANEX_COMn names a device), then\n"
                "the serial ports with their description and /dev/serial/by-id name. A port\n"
                "that cannot be opened is shown with the reason: no such device, permission\n"
                "(the group that owns it), or another program holding it."));
        },
        Run,
    };
}
