// The serial port component on pseudo-terminals, and the names of the ports.

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "link/ComPort.h"
#include "link/PortNames.h"
#include "model/Error.h"
#include "sim/PseudoTerminal.h"
#include "tests/link/ReceiveLog.h"
#include "tests/support/SystemTree.h"

namespace {

// The test plays the device by writing to the master side. A short or failed write fails the
// comparison, which returns from this helper only.
void SendFromDevice(const TPseudoTerminal& terminal, QByteArrayView bytes) {
    QCOMPARE(::write(terminal.MasterDescriptor(), bytes.data(), bytes.size()),
             ssize_t(bytes.size()));
}

// Waits, without running the event loop, until the bytes sent from the device wait on the
// port's side of the line: how soon the system moves them across is no business of the tests.
bool QueuedForPort(const TPseudoTerminal& terminal, int count) {
    // The sleep leaves Qt's events undelivered, so the port's receive handler cannot run while the
    // bytes gather. The final comparison is for equality: more bytes than expected give false, as
    // does a timeout.
    QDeadlineTimer deadline(10000);
    while (terminal.QueuedForSlave() < count && !deadline.hasExpired()) {
        QThread::msleep(1);
    }
    return terminal.QueuedForSlave() == count;
}

// What the port sent, once `count` bytes have come (or after a generous time).
QByteArray ReceivedByDevice(const TPseudoTerminal& terminal, qsizetype count) {
    // The poll waits at most 10 ms at a time, so a silent line never blocks in read and the
    // deadline is checked again. What has come is returned even when it is short, and the caller's
    // comparison then shows the difference. It can also be longer than `count`, as one read takes
    // up to 4096 bytes.
    QByteArray received;
    QDeadlineTimer deadline(10000);
    while (received.size() < count && !deadline.hasExpired()) {
        pollfd descriptor{terminal.MasterDescriptor(), POLLIN, 0};
        if (::poll(&descriptor, 1, 10) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(terminal.MasterDescriptor(), buffer, sizeof buffer);
            if (n > 0) {
                received.append(buffer, n);
            }
        }
    }
    return received;
}

// An empty string means that the port opened, and it stays open for the caller. Only TError is
// turned into a message.
QString OpenFailure(TComPort& port) {
    try {
        port.Open();
    } catch (const TError& error) {
        return error.Message();
    }
    return QString();
}

}  // namespace

// Each test that needs a line makes its own pseudo-terminal: the port opens the slave's path and
// the test acts as the device through the master. Receive events need the event loop, which the
// QTRY macros and qWait run and the helpers above do not. A test can therefore queue bytes first
// and choose when the port may announce them. Failures of the port are compared by the text of the
// TError it throws.
class TestComPort : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void devicePathForPortName_data();
    void devicePathForPortName();
    void openFailures_data();
    void openFailures();
    void consoleIsNeverOpened();
    void writeWhileClosed();
    void lineSettingsAfterOpen();
    void writeReachesDevice();
    void receiveEventCoversEveryQueuedByte();
    void receiveEventNeverInsideWrite();
    void failedHandlerStopsEventsUntilReopened();
    void samePortNameKeepsPortOpen();
    void otherPortNameReopens();
    void closeDiscardsQueuedBytes();
    void writeFailureGivesSystemError();
    void hangUpIsReportedOnce();
    void lineThatHungUpClosesQuietly_data();
    void lineThatHungUpClosesQuietly();
};

// Qt Test calls this after each test function and each data row, also after a failed one, so a
// port name set for one case does not lead the next to its device.
void TestComPort::cleanup() {
    qunsetenv("DORVANEX_COM1");
    qunsetenv("DORVANEX_COM3");
}

// An empty override leaves the variable unset, and an empty path means that the name stands for no
// port. The "com3" row sets the override all the same: a lookup that ignored case would find
// /dev/ttyTEST3 and fail the row.
void TestComPort::devicePathForPortName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("overrideCom3");
    QTest::addColumn<QString>("path");
    QTest::newRow("COM3 from the environment") << "COM3"
                                               << "/dev/ttyTEST3"
                                               << "/dev/ttyTEST3";
    QTest::newRow("device path stands for itself") << "/dev/ttyUSB7"
                                                   << ""
                                                   << "/dev/ttyUSB7";
    QTest::newRow("lower case is no port name") << "com3"
                                                << "/dev/ttyTEST3"
                                                << "";
    QTest::newRow("COM9 is no port name") << "COM9"
                                          << ""
                                          << "";
    QTest::newRow("COM0 is no port name") << "COM0"
                                          << ""
                                          << "";
    QTest::newRow("COM10 is no port name") << "COM10"
                                           << ""
                                           << "";
}

void TestComPort::devicePathForPortName() {
    QFETCH(QString, name);
    QFETCH(QString, overrideCom3);
    if (!overrideCom3.isEmpty()) {
        qputenv("DORVANEX_COM3", overrideCom3.toLocal8Bit());
    }
    QTEST(PortNames::DevicePathForPortName(name), "path");
}

// The held port's row has no name, because the pseudo-terminal's path is known only once the test
// has made it. In the last row the part after /dev/ is 3995 characters long, far over Linux's
// limit of 255 for one file name, so the system answers 36, ENAMETOOLONG.
void TestComPort::openFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("overrideCom3");
    QTest::addColumn<bool>("heldByAnother");
    QTest::addColumn<QString>("message");
    QTest::newRow("COM3 pointing at a missing device")
        << "COM3"
        << "/nonexistent/ttyDORVANEX" << false << "Unable to open com port (Error: 2)";
    QTest::newRow("name with no device") << "PORTX"
                                         << "" << false << "Unable to open com port (Error: 2)";
    QTest::newRow("port held by another") << ""
                                          << "" << true << "Unable to open com port (Error: 5)";
    // Said as no device, not as a port that another program holds.
    QTest::newRow("COM3 named by a path too long to be one")
        << "COM3" << QStringLiteral("/dev/") + QString(3995, QLatin1Char('x')) << false
        << "Unable to open com port (Error: 36)";
}

void TestComPort::openFailures() {
    QFETCH(QString, name);
    QFETCH(QString, overrideCom3);
    QFETCH(bool, heldByAnother);
    if (!overrideCom3.isEmpty()) {
        qputenv("DORVANEX_COM3", overrideCom3.toLocal8Bit());
    }
    TPseudoTerminal terminal;
    TComPort holder;
    // The holder is a second component of the same process and keeps the terminal open until the
    // test ends, so the attempt below meets a port already taken.
    if (heldByAnother) {
        name = terminal.SlavePath();
        holder.SetPortName(name);
        holder.Open();
    }
    TComPort port;
    port.SetPortName(name);
    QTEST(OpenFailure(port), "message");
    QVERIFY(!port.IsOpen());
}

// The console reached through a link, as DORVANEX_COM3 may name it, is refused as no port. A
// terminal stands in for it: once it is no longer the console, it opens, so the refusal came
// from its name alone.
void TestComPort::consoleIsNeverOpened() {
    TPseudoTerminal terminal;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString link = folder.filePath("serial-console");
    QVERIFY(QFile::link(terminal.SlavePath(), link));
    // Only the last part of the slave's path is passed, such as "3" for /dev/pts/3. The port is
    // given the link's path instead, so the refusal depends on the link being followed to its
    // target.
    const TSystemTree tree({"ttyS0"}, QFileInfo(terminal.SlavePath()).fileName());
    qputenv("DORVANEX_COM3", link.toLocal8Bit());
    TComPort port;
    port.SetPortName("COM3");
    QCOMPARE(OpenFailure(port), QStringLiteral("Unable to open com port (Error: 2)"));
    QVERIFY(!port.IsOpen());
    qunsetenv(PortNames::SystemTreeVariable);
    TComPort other;
    other.SetPortName(terminal.SlavePath());
    QCOMPARE(OpenFailure(other), QString());
}

void TestComPort::writeWhileClosed() {
    TComPort port;
    QString message;
    // The comparison stands after the try block, so a write that throws nothing leaves the message
    // empty and fails the test.
    try {
        port.Write("AT");
    } catch (const TError& error) {
        message = error.Message();
    }
    QCOMPARE(message, QStringLiteral("Port Not Open"));
}

// The port is given no name here: a new component starts as COM1, and the environment leads that
// name to the terminal.
void TestComPort::lineSettingsAfterOpen() {
    TPseudoTerminal terminal;
    qputenv("DORVANEX_COM1", terminal.SlavePath().toLocal8Bit());
    TComPort port;
    QCOMPARE(port.PortName(), QStringLiteral("COM1"));
    port.Open();

    // The master side reports the settings of the slave.
    termios settings{};
    QCOMPARE(tcgetattr(terminal.MasterDescriptor(), &settings), 0);
    QCOMPARE(cfgetospeed(&settings), speed_t(B9600));
    QCOMPARE(cfgetispeed(&settings), speed_t(B9600));
    // The character size is a field of several bits, so it is masked with CSIZE and compared as a
    // whole. The next two checks want no parity, one stop bit and neither hardware nor software
    // flow control.
    QCOMPARE(settings.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QCOMPARE(settings.c_iflag & (IXON | IXOFF | IXANY), tcflag_t(0));
}

void TestComPort::writeReachesDevice() {
    TPseudoTerminal terminal;
    TComPort port;
    port.SetPortName(terminal.SlavePath());
    port.Open();
    // Opening a port that is already open must do no harm: the write below still has to reach the
    // device.
    port.Open();
    // The length is given because a plain C string would end at the zero byte. The bytes are
    // chosen to show a line that is not raw: a terminal that processes output could turn \n into
    // \r\n, and seven data bits would spoil 0xff.
    const QByteArray bytes("AT&R\n\r\0\xff", 8);
    QCOMPARE(port.Write(bytes), qint64(8));
    QCOMPARE(ReceivedByDevice(terminal, 8), bytes);
}

void TestComPort::receiveEventCoversEveryQueuedByte() {
    TPseudoTerminal terminal;
    TComPort port;
    TReceiveLog log;
    log.Attach(port);
    port.SetPortName(terminal.SlavePath());
    port.Open();

    // The pieces are 6 and 8 bytes long, so the single event must announce 14. The second has an
    // explicit length to carry its zero byte across.
    SendFromDevice(terminal, "AT+Con");
    SendFromDevice(terminal, QByteArray("nesso\0\r\n", 8));
    // Both pieces are queued before the event loop runs: one event covers them.
    QVERIFY(QueuedForPort(terminal, 14));
    QTRY_COMPARE(log.Data, QByteArray("AT+Connesso\0\r\n", 14));
    QCOMPARE(log.Counts, QList<int>{14});
}

// The 13 bytes are already waiting when the write starts, so a write that delivered input would
// call the handler with InsideWrite set. They must come only afterwards, when QTRY_COMPARE runs
// the event loop.
void TestComPort::receiveEventNeverInsideWrite() {
    TPseudoTerminal terminal;
    TComPort port;
    TReceiveLog log;
    log.Attach(port);
    port.SetPortName(terminal.SlavePath());
    port.Open();

    SendFromDevice(terminal, "+CSQ: 18,99\r\n");
    QVERIFY(QueuedForPort(terminal, 13));
    log.InsideWrite = true;
    port.Write(QByteArray(256, 'x'));
    log.InsideWrite = false;
    QVERIFY(log.Counts.isEmpty());
    QTRY_COMPARE(log.Data, QByteArray("+CSQ: 18,99\r\n"));
    QVERIFY(!log.CalledInsideWrite);
}

// The handler reads its bytes and then throws, which stops further events although the line itself
// is still good. Closing and opening the port again starts them anew with the same handler.
void TestComPort::failedHandlerStopsEventsUntilReopened() {
    TPseudoTerminal terminal;
    TComPort port;
    int calls = 0;
    port.SetReceiveHandler([&](int count) {
        ++calls;
        port.Read(count);
        throw TError(QStringLiteral("ReadFile function failed (Error: 5)"));
    });
    port.SetPortName(terminal.SlavePath());
    port.Open();

    SendFromDevice(terminal, "a");
    QTRY_COMPARE(calls, 1);
    SendFromDevice(terminal, "b");
    // "b" has to be on the port's side before the wait, or a count still at 1 could merely mean
    // that nothing had arrived. The 200 ms then run the event loop, giving a wrong second event
    // time to come.
    QVERIFY(QueuedForPort(terminal, 1));
    QTest::qWait(200);
    QCOMPARE(calls, 1);

    port.Close();
    port.Open();
    SendFromDevice(terminal, "c");
    QTRY_COMPARE(calls, 2);
}

void TestComPort::samePortNameKeepsPortOpen() {
    TPseudoTerminal terminal;
    TComPort port;
    TReceiveLog log;
    port.SetPortName(terminal.SlavePath());
    port.Open();
    SendFromDevice(terminal, "kept");
    QVERIFY(QueuedForPort(terminal, 4));
    // A reopen would have discarded the queued bytes.
    port.SetPortName(terminal.SlavePath());
    QVERIFY(port.IsOpen());
    // The handler is attached only now, after the bytes were queued, so this also shows that input
    // which came before there was a handler is still announced.
    log.Attach(port);
    QTRY_COMPARE(log.Data, QByteArray("kept"));
}

void TestComPort::otherPortNameReopens() {
    TPseudoTerminal first;
    TPseudoTerminal second;
    TComPort port;
    port.SetPortName(first.SlavePath());
    port.Open();
    // A new name given to an open port moves it at once: it is open on the second terminal with no
    // call to Open.
    port.SetPortName(second.SlavePath());
    QVERIFY(port.IsOpen());
    QCOMPARE(port.PortName(), second.SlavePath());
    port.Write("AT+PC_SCON\n\r");
    QCOMPARE(ReceivedByDevice(second, 12), QByteArray("AT+PC_SCON\n\r"));

    // The first port was let go: another component can have it.
    TComPort other;
    // Had the first terminal still been held, this open would fail with error 5, as in the row
    // "port held by another" of openFailures.
    other.SetPortName(first.SlavePath());
    QCOMPARE(OpenFailure(other), QString());
}

void TestComPort::closeDiscardsQueuedBytes() {
    TPseudoTerminal terminal;
    TComPort port;
    port.SetPortName(terminal.SlavePath());
    port.Open();
    SendFromDevice(terminal, "old");
    QVERIFY(QueuedForPort(terminal, 3));
    // One turn of the event loop lets the port notice the bytes while no handler is set. Close
    // must then drop them wherever they wait. The second Close checks that closing a closed port
    // does nothing.
    QCoreApplication::processEvents();
    port.Close();
    port.Close();
    QVERIFY(!port.IsOpen());

    TReceiveLog log;
    log.Attach(port);
    port.Open();
    SendFromDevice(terminal, "new");
    // The whole data is compared: if "old" had survived, the log would hold "oldnew" and never
    // match.
    QTRY_COMPARE(log.Data, QByteArray("new"));
}

void TestComPort::writeFailureGivesSystemError() {
    // The terminal is held by a pointer so that the test can destroy it, and with it the device's
    // end, while the port is still open.
    auto terminal = std::make_unique<TPseudoTerminal>();
    TComPort port;
    port.SetPortName(terminal->SlavePath());
    port.Open();
    // Without its master the terminal is hung up: writes fail with EIO.
    terminal.reset();
    QString message;
    try {
        port.Write("AT+PC_CONN\n\r");
    } catch (const TError& error) {
        message = error.Message();
    }
    QCOMPARE(message, QStringLiteral("WriteFile function failed (Error: 5)"));
    QVERIFY(port.HungUp());
}

// The device's end closes: the handler's read raises, once, and nothing more is delivered.
void TestComPort::hangUpIsReportedOnce() {
    auto terminal = std::make_unique<TPseudoTerminal>();
    TComPort port;
    QByteArray data;
    QStringList failures;
    // The error is recorded and thrown again, as the port's own caller would see it: a handler
    // that fails is what ends the events.
    port.SetReceiveHandler([&](int count) {
        try {
            data += port.Read(count);
        } catch (const TError& error) {
            failures << error.Message();
            throw;
        }
    });
    port.SetPortName(terminal->SlavePath());
    port.Open();
    SendFromDevice(*terminal, "+CSQ: 18,99\r\n");
    QTRY_COMPARE(data, QByteArray("+CSQ: 18,99\r\n"));
    QVERIFY(!port.HungUp());
    terminal.reset();

    QTRY_COMPARE(failures, QStringList{QStringLiteral("ReadFile function failed (Error: 5)")});
    QVERIFY(port.HungUp());
    // The line stays hung up while the event loop runs on, so a port that kept announcing it would
    // add a second failure here.
    QTest::qWait(100);
    QCOMPARE(failures.size(), 1);
}

void TestComPort::lineThatHungUpClosesQuietly_data() {
    QTest::addColumn<bool>("seenByWrite");
    QTest::newRow("hang-up seen by the input") << false;
    QTest::newRow("hang-up seen by a write") << true;
}

// A line whose device went away (an unplugged adapter) closes without an error, and the port
// then opens another line and receives from it.
void TestComPort::lineThatHungUpClosesQuietly() {
    QFETCH(bool, seenByWrite);
    auto terminal = std::make_unique<TPseudoTerminal>();
    TComPort port;
    TReceiveLog log;
    log.Attach(port);
    port.SetPortName(terminal->SlavePath());
    port.Open();
    terminal.reset();
    if (seenByWrite) {
        // No event loop has run since the terminal went, so the write is the first to meet the
        // hang-up. In the other row the loop inside QTRY_VERIFY lets the input find it.
        QVERIFY_THROWS_EXCEPTION(TError, port.Write("AT+PC_CONN\n\r"));
    }
    QTRY_VERIFY(port.HungUp());

    // Close must not throw on a line whose device is gone, as nothing here catches an error.
    port.Close();
    QVERIFY(!port.IsOpen());

    TPseudoTerminal next;
    port.SetPortName(next.SlavePath());
    port.Open();
    SendFromDevice(next, "AT+Connesso\r\n");
    // The log's handler may have failed on the old line, so this also shows that opening the next
    // one starts the events again. A failed read adds no data, which leaves exactly the new line's
    // bytes.
    QTRY_COMPARE(log.Data, QByteArray("AT+Connesso\r\n"));
}

// This main creates a QCoreApplication, which gives the tests their event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestComPort)
#include "tst_comport.moc"
