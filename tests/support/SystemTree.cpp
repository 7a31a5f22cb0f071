/*
 * Builds a folder laid out like the kernel's: each port has a folder under class/tty whose
 * `device` link leads into devices. The constructor tells USB from built-in ports by name and sets
 * the environment variable only once the tree is complete. A step that fails ends the test
 * program, so a test does not run against half a tree.
 */
#include "tests/support/SystemTree.h"

#include <QDir>
#include <QFile>

#include "link/PortNames.h"
#include "tests/support/TestFiles.h"

namespace {

const QString kNoChip = QStringLiteral("-nochip");
// What the kernel gives a 16550A, and a port where it found no chip.
const QString kChipType = QStringLiteral("4");
const QString kNoChipType = QStringLiteral("0");

void Check(bool done, const QString& what) {
    if (!done) {
        qFatal("cannot build the device tree: %s", qPrintable(what));
    }
}

void WriteText(const QString& path, const QString& text) {
    Check(WriteBytes(path, text.toUtf8() + '\n'), path);
}

}  // namespace

TSystemTree::TSystemTree(const QStringList& ports, const QString& consoles) {
    Check(folder_.isValid(), folder_.path());
    const QDir root(folder_.path());
    Check(root.mkpath(QStringLiteral("class/tty/console")), QStringLiteral("class/tty"));
    WriteText(root.filePath(QStringLiteral("class/tty/console/active")), consoles);
    // A virtual terminal: a tty without a device behind it, as every machine has.
    Check(root.mkpath(QStringLiteral("class/tty/tty1")), QStringLiteral("tty1"));
    for (const QString& port : ports) {
        if (port.startsWith(QLatin1String("ttyUSB")) || port.startsWith(QLatin1String("ttyACM"))) {
            AddUsb(port);
        } else if (port.endsWith(kNoChip)) {
            // "ttyS1-nochip" loses its last 7 characters and becomes "ttyS1" with type 0.
            AddBuiltIn(port.chopped(kNoChip.size()), kNoChipType);
        } else {
            AddBuiltIn(port, kChipType);
        }
    }
    qputenv(PortNames::SystemTreeVariable, QFile::encodeName(folder_.path()));
}

TSystemTree::~TSystemTree() {
    // The variable is removed, not put back to an earlier value, so two trees must not be alive at
    // once.
    qunsetenv(PortNames::SystemTreeVariable);
}

QProcessEnvironment TSystemTree::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set explicitly, so the started program gets this object's tree whatever the variable holds
    // in this process by then.
    environment.insert(QString::fromLatin1(PortNames::SystemTreeVariable), folder_.path());
    return environment;
}

// AddTty comes first because it makes the class/tty folder that the type file goes into; WriteText
// makes no folders.
void TSystemTree::AddBuiltIn(const QString& name, const QString& type) {
    const QString device = QStringLiteral("devices/platform/serial8250/") + name;
    AddTty(name, device);
    WriteText(QDir(folder_.path()).filePath(QStringLiteral("class/tty/%1/type").arg(name)), type);
}

// For "ttyUSB0" the device link leads to devices/usb1/1-ttyUSB0/interface/ttyUSB0, while the
// product file lies two levels higher, in the folder of the USB device.
void TSystemTree::AddUsb(const QString& name) {
    const QString usbDevice = QStringLiteral("devices/usb1/1-") + name;
    AddTty(name, usbDevice + QStringLiteral("/interface/") + name);
    WriteText(QDir(folder_.path()).filePath(usbDevice + QStringLiteral("/product")),
              name + QStringLiteral(" adapter"));
}

// The tty's folder with its link to the device, as the kernel lays them out.
void TSystemTree::AddTty(const QString& name, const QString& device) {
    const QDir root(folder_.path());
    Check(root.mkpath(device), device);
    const QString tty = QStringLiteral("class/tty/") + name;
    Check(root.mkpath(tty), tty);
    // The link is not made over an existing name, so a port listed twice ends the program here.
    Check(QFile::link(root.filePath(device), root.filePath(tty + QStringLiteral("/device"))),
          tty + QStringLiteral("/device"));
}
