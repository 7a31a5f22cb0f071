// The Windows serial port component under Wine, on COM1, which tests/windows/e2e-comport points
// at a pseudo-terminal on the Linux side. Its far end, dorvanex-line-peer, answers what the
// tests send it: "echo N", "say HEX", "settings" and "hangup", one command a line.
#include <QtTest>
#include <functional>

#include "link/ComPort.h"
#include "model/Error.h"
#include "tests/link/ReceiveLog.h"

namespace {

QByteArray Say(QByteArrayView bytes) {
    return "say " + bytes.toByteArray().toHex() + '\n';
}

QString Failure(const std::function<void()>& step) {
    try {
        step();
    } catch (const TError& error) {
        return error.Message();
    }
    return QString();
}

// Every byte value, in an order that repeats only after 256 of them.
QByteArray Pattern(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = char((i * 7 + i / 256) & 0xff);
    }
    return bytes;
}

// A line that hung up is replaced by the far end at once, yet an open can fall between the two.
bool OpenWhenThere(TComPort& port) {
    QDeadlineTimer deadline(20000);
    while (!Failure([&port] { port.Open(); }).isEmpty()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

// COM1 open on the far end's line, its receive events logged.
struct TOpenPort {
    TComPort Port;
    TReceiveLog Log;
    bool Opened = false;

    TOpenPort() {
        Log.Attach(Port);
        Opened = OpenWhenThere(Port);
    }
};

}  // namespace

class TestComPortWin32 : public QObject {
    Q_OBJECT
private slots:
    void openFailures_data();
    void openFailures();
    void closedPortRefusesTransfers();
    void lineSettingsAfterOpen();
    void bytesCrossBothWaysIntact();
    void closeDiscardsQueuedBytes();
    void failedHandlerStopsEventsUntilReopened();
    void hangUpIsReportedOnce();
    void hangUpSeenByAWrite();
};

void TestComPortWin32::openFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("a port the system does not have") << "COM7"
                                                     << "Unable to open com port (Error: 2)";
    QTest::newRow("no name") << ""
                             << "Unable to open com port (Error: 2)";
    QTest::newRow("a name that is no port") << "PORTX"
                                            << "Unable to open com port (Error: 2)";
}

void TestComPortWin32::openFailures() {
    QFETCH(QString, name);
    TComPort port;
    port.SetPortName(name);
    QTEST(Failure([&port] { port.Open(); }), "message");
    QVERIFY(!port.IsOpen());
}

void TestComPortWin32::closedPortRefusesTransfers() {
    TComPort port;
    QCOMPARE(Failure([&port] { port.Write("AT"); }), QStringLiteral("Port Not Open"));
    QCOMPARE(Failure([&port] { port.Read(1); }), QStringLiteral("Port Not Open"));
}

// What the far end's line says of itself once the port has set it up.
void TestComPortWin32::lineSettingsAfterOpen() {
    TOpenPort com1;
    QVERIFY(com1.Opened);
    TComPort& port = com1.Port;
    TReceiveLog& log = com1.Log;
    QCOMPARE(port.PortName(), QStringLiteral("COM1"));
    port.Write("settings\n");
    QTRY_COMPARE(log.Data, QByteArray("settings 9600 8N1 none\n"));
}

// An image's worth each way at once: the far end echoes what the write sends while the write
// is under way, yet no receive event comes inside it, and each event brings what it announces.
void TestComPortWin32::bytesCrossBothWaysIntact() {
    TOpenPort com1;
    QVERIFY(com1.Opened);
    TComPort& port = com1.Port;
    TReceiveLog& log = com1.Log;
    const QByteArray bytes = Pattern(32768);
    port.Write("echo 32768\n");
    log.InsideWrite = true;
    const qint64 written = port.Write(bytes);
    log.InsideWrite = false;
    QCOMPARE(written, qint64(bytes.size()));
    QTRY_COMPARE_WITH_TIMEOUT(log.Data.size(), bytes.size(), 60000);
    QVERIFY(log.Data == bytes);
    QVERIFY(!log.CalledInsideWrite);
    QVERIFY(!log.ReadShort);
}

void TestComPortWin32::closeDiscardsQueuedBytes() {
    TComPort port;
    QList<int> announced;
    // Reads nothing: the bytes stay queued in the port.
    port.SetReceiveHandler([&announced](int count) { announced << count; });
    QVERIFY(OpenWhenThere(port));
    port.Write(Say("old"));
    QTRY_COMPARE(announced, QList<int>{3});
    port.Close();
    port.Close();
    QVERIFY(!port.IsOpen());

    TReceiveLog log;
    log.Attach(port);
    QVERIFY(OpenWhenThere(port));
    port.Write(Say("new"));
    QTRY_COMPARE(log.Data, QByteArray("new"));
}

void TestComPortWin32::failedHandlerStopsEventsUntilReopened() {
    TComPort port;
    int calls = 0;
    port.SetReceiveHandler([&](int count) {
        ++calls;
        port.Read(count);
        throw TError(QStringLiteral("ReadFile function failed (Error: 5)"));
    });
    QVERIFY(OpenWhenThere(port));
    port.Write(Say("a"));
    QTRY_COMPARE(calls, 1);
    port.Write(Say("b"));
    QTest::qWait(500);
    QCOMPARE(calls, 1);

    port.Close();
    QVERIFY(OpenWhenThere(port));
    port.Write(Say("c"));
    QTRY_COMPARE(calls, 2);
}

// The far end closes its line: the handler's read raises with the code Wine gives for a read on
// a line that hung up, once; a write then fails with the code of a device that is not ready,
// and the port closes without an error.
void TestComPortWin32::hangUpIsReportedOnce() {
    TOpenPort com1;
    QVERIFY(com1.Opened);
    TComPort& port = com1.Port;
    TReceiveLog& log = com1.Log;
    port.Write(Say("+CSQ: 18,99\r\n"));
    QTRY_COMPARE(log.Data, QByteArray("+CSQ: 18,99\r\n"));
    QVERIFY(!port.HungUp());
    port.Write("hangup\n");
    QTRY_COMPARE(log.Failures,
                 QStringList{QStringLiteral("ReadFile function failed (Error: 109)")});
    QVERIFY(port.HungUp());
    QTest::qWait(200);
    QCOMPARE(log.Failures.size(), 1);
    QCOMPARE(Failure([&port] { port.Write("AT+PC_SCON\n\r"); }),
             QStringLiteral("WriteFile function failed (Error: 21)"));

    QCOMPARE(Failure([&port] { port.Close(); }), QString());
    QVERIFY(!port.IsOpen());
    QVERIFY(OpenWhenThere(port));
    QVERIFY(!port.HungUp());
    port.Write(Say("AT+Connesso\r\n"));
    QTRY_COMPARE(log.Data, QByteArray("+CSQ: 18,99\r\nAT+Connesso\r\n"));
}

// A write finds the hang-up before the event loop has: the port says so at once, and the
// handler's read then reports it as the input saw it.
void TestComPortWin32::hangUpSeenByAWrite() {
    TOpenPort com1;
    QVERIFY(com1.Opened);
    TComPort& port = com1.Port;
    TReceiveLog& log = com1.Log;
    port.Write("hangup\n");
    QString failure;
    QDeadlineTimer deadline(20000);
    // No event loop runs here: only the writes can see the line go.
    while (failure.isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(20);
        failure = Failure([&port] { port.Write("\n"); });
    }
    QCOMPARE(failure, QStringLiteral("WriteFile function failed (Error: 21)"));
    QVERIFY(port.HungUp());
    QTRY_COMPARE(log.Failures,
                 QStringList{QStringLiteral("ReadFile function failed (Error: 109)")});
    QCOMPARE(log.Data, QByteArray());
}

QTEST_GUILESS_MAIN(TestComPortWin32)
#include "tst_comport_win32.moc"
