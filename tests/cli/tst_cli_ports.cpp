// Which device each COM name stands for, as `ports` and `--port` tell it, on machines that a
// stand-in for the kernel's device tree describes: the console is never a COM port and never
// touched, and a name that can be no device says why.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "tests/cli/CliProcess.h"
#include "tests/support/SystemTree.h"

namespace {

const QString kConsole = QStringLiteral(
    "not a serial port: the system's console (the kernel writes its messages there)");
// A name of 4000 characters, one of them longer than any file name can be.
const QString kTooLong = QStringLiteral("/dev/") + QString(3995, QLatin1Char('x'));
const QString kTooLongProblem =
    QStringLiteral("no such device: the name is too long for a path (4000 characters)");

// One line for each name from `from` to COM8: 1 gives all eight, 2 the seven after a COM1 line
// that the row writes itself.
QString ComLinesWithoutDevice(int from) {
    QString lines;
    for (int n = from; n <= 8; ++n) {
        lines += QStringLiteral("COM%1  no device\n").arg(n);
    }
    return lines;
}

// What `ports` printed, without the advice on ModemManager, which depends on the machine.
QString WithoutModemManager(const QString& out) {
    // Everything from the advice on is cut, so whatever is printed after it goes unchecked.
    // Without the advice indexOf() gives -1 and the text stays whole.
    const qsizetype advice = out.indexOf(QLatin1String("ModemManager is running"));
    return advice < 0 ? out : out.left(advice);
}

}  // namespace

class TCliPortsTest : public QObject {
    Q_OBJECT

private slots:
    void portsOnMachines_data() {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("consoles");
        QTest::addColumn<QString>("com1");  // DORVANEX_COM1
        QTest::addColumn<QString>("out");
        const QString consoleLine = QStringLiteral(
            "  /dev/ttyS0  built-in serial port  the system's console (the kernel writes its "
            "messages there): no COM name\n");
        const QString reported = QStringLiteral("Serial ports the system reports:\n");
        // The console is listed among the reported ports but takes no COM name, so all eight names
        // stay without a device.
        QTest::newRow("a virtual machine whose only port is its console")
            << QStringList{"ttyS0"} << "ttyS0"
            << "" << ComLinesWithoutDevice(1) + reported + consoleLine;
        // The adapter becomes COM1 although ttyS0 comes first in the list of ports: the console
        // uses up no number. The adapter is also printed before the console.
        QTest::newRow("an adapter beside the console")
            << QStringList{"ttyS0", "ttyUSB9"} << "ttyS0"
            << ""
            << "COM1  /dev/ttyUSB9 (USB serial adapter)  cannot be opened: no such device\n" +
                   ComLinesWithoutDevice(2) + reported +
                   "  /dev/ttyUSB9  ttyUSB9 adapter  cannot be opened: no such device\n" +
                   consoleLine;
        // Naming the console in the variable does give it the COM1 line, but it is still refused,
        // and the reported list still says that it has no COM name.
        QTest::newRow("DORVANEX_COM1 naming the console")
            << QStringList{"ttyS0"} << "ttyS0"
            << "/dev/ttyS0"
            << "COM1  /dev/ttyS0 (DORVANEX_COM1)  cannot be opened: " + kConsole + "\n" +
                   ComLinesWithoutDevice(2) + reported + consoleLine;
        // With no ports at all the reported list reads "none", while the COM1 line repeats all
        // 4000 characters of the name.
        QTest::newRow("DORVANEX_COM1 too long for a path")
            << QStringList{} << "tty0" << kTooLong
            << "COM1  " + kTooLong + " (DORVANEX_COM1)  cannot be opened: " + kTooLongProblem +
                   "\n" + ComLinesWithoutDevice(2) + reported + "  none\n";
    }
    void portsOnMachines() {
        QFETCH(QStringList, ports);
        QFETCH(QString, consoles);
        QFETCH(QString, com1);
        const TSystemTree tree(ports, consoles);
        // A DORVANEX_COM1 set on the machine running the tests would change the COM1 line, so it
        // is removed first. An empty column means the variable is unset, not set to an empty text.
        QProcessEnvironment environment = tree.Environment();
        environment.remove("DORVANEX_COM1");
        if (!com1.isEmpty()) {
            environment.insert("DORVANEX_COM1", com1);
        }
        const TCliRun run = RunCli({"ports"}, environment);
        // A COM name that cannot be opened is part of the answer, not a failure: `ports` still
        // ends with 0 and writes nothing to standard error.
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        QTEST(WithoutModemManager(run.Out), "out");
    }

    // A port given by a name that is no device fails at once and says why, whichever way it
    // is named.
    void portOptionThatIsNoDevice_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("com1");  // DORVANEX_COM1
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("exitCode");
        // The number in the message does not decide the exit code: the console and a missing
        // device both show "Error: 2", but the first ends with 2 and the second with 1.
        const QString consoleRefused = "Unable to open com port (Error: 2) - " + kConsole;
        QTest::newRow("the console by its bare name") << "ttyS0"
                                                      << "" << consoleRefused << 2;
        QTest::newRow("the console by its path") << "/dev/ttyS0"
                                                 << "" << consoleRefused << 2;
        QTest::newRow("COM1 naming the console") << "COM1"
                                                 << "/dev/ttyS0" << consoleRefused << 2;
        // "relative:" is a mark for the test, not part of a port name. The folder holding the file
        // does not exist yet when the rows are built.
        QTest::newRow("a relative path to a regular file")
            << "relative:file"
            << ""
            << "Unable to open com port (Error: 25) - not a serial port: a regular file" << 2;
        QTest::newRow("a bare name with no device")
            << "ttyDORVANEX"
            << ""
            << "Unable to open com port (Error: 2) - no such device" << 1;
        QTest::newRow("COM1 named by a name too long for a path")
            << "COM1" << kTooLong << "Unable to open com port (Error: 36) - " + kTooLongProblem
            << 1;
    }
    void portOptionThatIsNoDevice() {
        QFETCH(QString, port);
        QFETCH(QString, com1);
        QFETCH(QString, message);
        QFETCH(int, exitCode);
        // In each row ttyS0 is the only port and also the console, so COM1 leads to a device only
        // through the variable.
        const TSystemTree tree({"ttyS0"}, "ttyS0");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(WriteBytes(folder.filePath("file"), "AT+Connesso\r\n"));
        // mid(9) drops the nine characters of "relative:", so "relative:file" becomes "file" in
        // the temporary folder, written as a path from the current directory. It holds only if the
        // program is started in that same directory.
        if (port.startsWith("relative:")) {
            port = QDir::current().relativeFilePath(folder.filePath(port.mid(9)));
        }
        QProcessEnvironment environment = tree.Environment();
        environment.remove("DORVANEX_COM1");
        if (!com1.isEmpty()) {
            environment.insert("DORVANEX_COM1", com1);
        }
        // No file may exist here afterwards: a port that fails to open must not leave an empty or
        // partial output.
        const QString out = folder.filePath("x.dat");
        const TCliRun run = RunCli({"read", "--port", port, "-o", out}, environment);
        QCOMPARE(run.ErrLines(), ReadPortFailure(port, message, exitCode));
        QCOMPARE(run.ExitCode, exitCode);
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(TCliPortsTest)
#include "tst_cli_ports.moc"
