#include "cli/Arguments.h"
#include "cli/Console.h"
#include "cli/commands/Commands.h"
#include "link/PortCheck.h"
#include "link/PortNames.h"
#include "texts/English.h"

namespace {

QString State(const QString& devicePath) {
    const QString problem = PortCheck::Problem(devicePath);
    return problem.isEmpty() ? QStringLiteral("can be opened")
                             : QStringLiteral("cannot be opened: ") + problem;
}

#ifdef Q_OS_WIN
// COMn is Windows' own port COMn: the name the Device Manager shows for it, or the kind of port
// the system lists there.
QString ComLine(const QString& comName) {
    const PortNames::TSystemPort port = PortNames::SystemPort(comName);
    const QString state = State(comName);
    if (port.Path.isEmpty() && state == QLatin1String("cannot be opened: no such device")) {
        return comName + QStringLiteral("  no device");
    }
    const QString what = port.Path.isEmpty()      ? QStringLiteral("not listed by the system")
                         : port.Product.isEmpty() ? port.Kind
                                                  : port.Product;
    return comName + QStringLiteral("  ") + Console::Shown(what) + QStringLiteral("  ") +
           Console::Shown(state);
}
#else
// Where a COM name's device comes from: the variable that names it, or the kind of port the
// system reports there.
QString Origin(const QString& comName, const QString& devicePath) {
    if (!qEnvironmentVariableIsEmpty(qPrintable("DORVANEX_" + comName))) {
        return QStringLiteral("DORVANEX_") + comName;
    }
    return PortNames::SystemPort(devicePath).Kind;
}

// The device a COM name stands for, where it comes from and whether it can be opened.
QString ComLine(const QString& comName) {
    const QString path = PortNames::DevicePathForPortName(comName);
    if (path.isEmpty()) {
        return comName + QStringLiteral("  no device");
    }
    const QString origin = Origin(comName, path);
    return comName + QStringLiteral("  ") + Console::Shown(path) +
           (origin.isEmpty() ? QString() : QStringLiteral(" (") + origin + ')') +
           QStringLiteral("  ") + Console::Shown(State(path));
}
#endif

// A port of the system, with what it calls itself and its stable name. The console is named
// as such and left alone.
QString SystemPortLine(const PortNames::TSystemPort& port) {
    QString line = QStringLiteral("  ") + port.Path + QStringLiteral("  ") +
                   (port.Product.isEmpty() ? port.Kind : port.Product);
    if (port.IsConsole) {
        return line + QStringLiteral("  ") + English::SystemConsole() +
               QStringLiteral(": no COM name");
    }
    const QString stable = PortCheck::StableName(port.Path);
    if (!stable.isEmpty()) {
        line += QStringLiteral("  ") + stable;
    }
    return line + QStringLiteral("  ") + State(port.Path);
}

int Run(const QCommandLineParser& parser) {
    Arguments::Positionals(parser, {});
    QTextStream& out = Console::Out();
    for (const QString& name : PortNames::ComPortNames()) {
        out << ComLine(name) << '\n';
    }
    out << "Serial ports the system reports:\n";
    const QList<PortNames::TSystemPort> ports = PortNames::SystemPorts();
    if (ports.isEmpty()) {
        out << "  none\n";
    }
    bool usb = false;
    for (const PortNames::TSystemPort& port : ports) {
        // A device names itself: what it says is shown escaped like a path.
        out << Console::Shown(SystemPortLine(port)) << '\n';
        usb = usb || port.Path.contains(QLatin1String("ttyUSB")) ||
              port.Path.contains(QLatin1String("ttyACM"));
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
#ifdef Q_OS_WIN
            parser.setApplicationDescription(QStringLiteral(
                "List COM1 to COM8, Windows' own ports of those names, with the name the Device\n"
                "Manager shows for each, then every serial port the system lists (COM9 and up\n"
                "too, for --port). A port that cannot be opened is shown with the reason: no\n"
                "such port, or another program holding it (Windows gives a port to one program\n"
                "at a time)."));
#else
            parser.setApplicationDescription(QStringLiteral(
                "List COM1 to COM8 with the device each stands for (the n-th serial port the\n"
                "system reports, USB adapters first, unless DORVANEX_COMn names a device), then\n"
                "the serial ports with their description and /dev/serial/by-id name. A port\n"
                "that cannot be opened is shown with the reason: no such device, permission\n"
                "(the group that owns it), or another program holding it. The system's console\n"
                "is listed but never given a COM name, nor opened."));
#endif
        },
        Run,
    };
}
