// Which device each COM name stands for, read from a stand-in for the kernel's device tree, and
// the system's console, which is never one of them.

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "link/PortNames.h"
#include "tests/support/SystemTree.h"

// Compares PortNames' answers with the ports and console names each test hands to a TSystemTree,
// which stays in scope while the questions are asked. The data functions supply rows, and Qt Test
// runs the function of the same name once for each row. Numbering is checked first, then the
// descriptions of the ports, the names that are not COM ports, and last the recognition of the
// console. The console takes no COM number but does appear in the list of descriptions, so the two
// lists can differ in length.
class TestPortNames : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void comPortsCountTheSystemsPorts_data();
    void comPortsCountTheSystemsPorts();
    void systemPortsSayWhatTheyAre();
    void otherNamesStandForDevicePaths_data();
    void otherNamesStandForDevicePaths();
    void consoleIsKnownByNameOrLink_data();
    void consoleIsKnownByNameOrLink();
};

// Qt Test runs this after each data row, even one that failed, so a value of the variable cannot
// carry over into the next row.
void TestPortNames::cleanup() {
    qunsetenv("DORVANEX_COM1");
}

void TestPortNames::comPortsCountTheSystemsPorts_data() {
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("consoles");
    QTest::addColumn<QStringList>("comPaths");  // COM1, COM2, ...
    // Leaving out the only port empties the list, so each COM name has to give an empty path.
    QTest::newRow("a virtual machine whose only port is its console")
        << QStringList{"ttyS0"} << "ttyS0" << QStringList{};
    QTest::newRow("a desktop's built-in port, the console on the screen")
        << QStringList{"ttyS0"} << "tty0" << QStringList{"/dev/ttyS0"};
    // The console string may hold several names parted by blanks. Here ttyS1 is the second of them
    // and is still left out, which leaves COM2 without a device.
    QTest::newRow("the console among several names")
        << QStringList{"ttyS0", "ttyS1"} << "tty0 ttyS1" << QStringList{"/dev/ttyS0"};
    // COM numbers follow the position in the list, not the number in the device's name: with ttyS0
    // and ttyS1 gone, ttyS2 comes third and is COM3.
    QTest::newRow("adapters first, built-in ports without a chip left out")
        << QStringList{"ttyS0", "ttyS1-nochip", "ttyS2", "ttyUSB0", "ttyACM0"} << "ttyS0"
        << QStringList{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyS2"};
    // Sorting as text would put ttyUSB10 before ttyUSB2 and ttyS10 before ttyS9. The kind of port
    // still goes first, so ttyUSB10 stands before ttyS9.
    QTest::newRow("numbers in order by value")
        << QStringList{"ttyUSB10", "ttyUSB2", "ttyS10", "ttyS9"} << "tty0"
        << QStringList{"/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyS9", "/dev/ttyS10"};
    QTest::newRow("no port at all") << QStringList{} << "tty0" << QStringList{};
}

void TestPortNames::comPortsCountTheSystemsPorts() {
    QFETCH(QStringList, ports);
    QFETCH(QString, consoles);
    QFETCH(QStringList, comPaths);
    const TSystemTree tree(ports, consoles);
    QCOMPARE(PortNames::SystemDevicePaths(), comPaths);
    // The loop runs past the end of the list on purpose: value() gives an empty string for an
    // index out of range, so with one port COM2 and those after it must give no path.
    for (int n = 1; n <= PortNames::ComPortCount; ++n) {
        QCOMPARE(PortNames::DevicePathForPortName(QStringLiteral("COM%1").arg(n)),
                 comPaths.value(n - 1));
    }
}

// The console is listed as what it is; an adapter by what it calls itself.
void TestPortNames::systemPortsSayWhatTheyAre() {
    const TSystemTree tree({"ttyS0", "ttyUSB0", "ttyACM1", "ttyS1"}, "ttyS0");
    QStringList seen;
    for (const PortNames::TSystemPort& port : PortNames::SystemPorts()) {
        // An empty part leaves its bars side by side, so a missing product name shows as "||" and
        // a port that is not the console ends in a bar.
        seen << QStringLiteral("%1|%2|%3|%4")
                    .arg(port.Path, port.Kind, port.Product,
                         port.IsConsole ? QStringLiteral("console") : QString());
    }
    // The ports were given in another order, so this also holds the sorting: ACM, USB, then
    // built-in.
    QCOMPARE(seen, (QStringList{
                       "/dev/ttyACM1|USB modem (ACM)|ttyACM1 adapter|",
                       "/dev/ttyUSB0|USB serial adapter|ttyUSB0 adapter|",
                       "/dev/ttyS0|built-in serial port||console",
                       "/dev/ttyS1|built-in serial port||",
                   }));
    QCOMPARE(PortNames::SystemPort("/dev/ttyUSB0").Kind, QStringLiteral("USB serial adapter"));
    // A device the tree does not hold gives a port with an empty path, which is how a caller can
    // tell that nothing was found.
    QCOMPARE(PortNames::SystemPort("/dev/ttyUSB9").Path, QString());
}

void TestPortNames::otherNamesStandForDevicePaths_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");  // %1: the current folder
    QTest::newRow("a bare name is a device in /dev") << "ttyUSB0"
                                                     << "/dev/ttyUSB0";
    QTest::newRow("a relative path is below the current folder") << "sub/port"
                                                                 << "%1/sub/port";
    QTest::newRow("a path from the current folder") << "./port"
                                                    << "%1/port";
    QTest::newRow("a path above the current folder") << "../port"
                                                     << "%1/../port";
    QTest::newRow("an absolute path") << "/dev/pts/7"
                                      << "/dev/pts/7";
    // A name that looks like a COM port but is none gives an empty path. It must not fall through
    // to the rule for bare names and become /dev/COM9.
    QTest::newRow("COM9 is a port name out of range") << "COM9"
                                                      << "";
    QTest::newRow("com2 is a port name in the wrong case") << "com2"
                                                           << "";
    QTest::newRow("an empty name") << ""
                                   << "";
}

void TestPortNames::otherNamesStandForDevicePaths() {
    QFETCH(QString, name);
    QFETCH(QString, path);
    const TSystemTree tree({"ttyUSB0"}, "tty0");
    // Both sides are cleaned before they are compared, so "%1/../port" matches whether or not the
    // ".." was already resolved. Only the rows with a place marker go through arg().
    const QString expected =
        path.contains("%1") ? QDir::cleanPath(path.arg(QDir::currentPath())) : path;
    QCOMPARE(QDir::cleanPath(PortNames::DevicePathForPortName(name)), expected);
}

void TestPortNames::consoleIsKnownByNameOrLink_data() {
    QTest::addColumn<QString>("path");  // %1: a folder of the test's own
    QTest::addColumn<QString>("linkTarget");
    QTest::addColumn<bool>("console");
    QTest::newRow("the console's device") << "/dev/ttyS0"
                                          << "" << true;
    QTest::newRow("the kernel's console device") << "/dev/console"
                                                 << "" << true;
    QTest::newRow("a link to the console") << "%1/dialer"
                                           << "/dev/ttyS0" << true;
    // A relative target counts from the link's own folder: from one two levels below the root,
    // such as /tmp/x, it leads to /dev/ttyS0.
    QTest::newRow("a relative link to the console") << "%1/dialer"
                                                    << "../../dev/ttyS0" << true;
    QTest::newRow("another port") << "/dev/ttyUSB0"
                                  << "" << false;
    QTest::newRow("a link to another port") << "%1/dialer"
                                            << "/dev/ttyUSB0" << false;
    // No link is made for this row and nothing exists at the path; the last part of the name alone
    // decides.
    QTest::newRow("a file of the console's name elsewhere is still taken for it") << "%1/ttyS0"
                                                                                  << "" << true;
}

// Decided by names alone: the console's device is never looked at, let alone opened.
void TestPortNames::consoleIsKnownByNameOrLink() {
    QFETCH(QString, path);
    QFETCH(QString, linkTarget);
    QFETCH(bool, console);
    const TSystemTree tree({"ttyS0", "ttyUSB0"}, "ttyS0");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    path = path.arg(folder.path());
    if (!linkTarget.isEmpty()) {
        // A symbolic link can be made without its target being there, so the machine running the
        // test needs no such device.
        QVERIFY(QFile::link(linkTarget, path));
    }
    QCOMPARE(PortNames::IsConsole(path), console);
    // ttyS0 is the console in each row, so COM1 passes over it to the adapter, whatever path was
    // asked about.
    QCOMPARE(PortNames::DevicePathForPortName("COM1"), QStringLiteral("/dev/ttyUSB0"));
}

QTEST_GUILESS_MAIN(TestPortNames)
#include "tst_portnames.moc"
