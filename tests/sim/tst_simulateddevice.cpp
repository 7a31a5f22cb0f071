// The simulated dialer, driven through the slave side of its pseudo-terminal.

#include <sys/stat.h>

#include <QTemporaryDir>
#include <QtTest>

#include "file/InputFile.h"
#include "link/EepromImage.h"
#include "model/Error.h"
#include "sim/DeviceImages.h"
#include "sim/SimulatedDevice.h"
#include "tests/sim/DialerLine.h"
#include "tests/support/TestFiles.h"

using namespace std::chrono_literals;

namespace {

// Sends `image` after the write command and waits until the dialer has stored it.
void Write(const TLine& line, const TSimulatedDevice& device, const QByteArray& image) {
    // The count is read before anything is sent, so the wait is for this write alone, however many
    // images the device has stored already. A caller that returns from here may read the memory or
    // the state file at once.
    const int stored = device.StoredImageCount();
    line.Send(kWriteCommand + image);
    QTRY_COMPARE_WITH_TIMEOUT(device.StoredImageCount(), stored + 1, 30000);
}

// At a scale of 0.01 a whole image of 32768 bytes takes about 0.34 s on the line instead of 34 s.
// Tests change single fields of the returned copy before they construct the device.
TSimulatedDeviceOptions FastOptions() {
    TSimulatedDeviceOptions options;
    options.ReplyDelay = 100ms;
    options.TimeScale = 0.01;
    return options;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot named like it with _data supplies its rows,
// so the two names must change together. Every test builds its own device and options, so no
// memory, counter or received byte carries over from one to the next.
class TestSimulatedDevice : public QObject {
    Q_OBJECT
private slots:
    void answersConnectAfterItsDelay();
    void neverAnswersWhenToldSo();
    void sendsImageAtLineRate_data();
    void sendsImageAtLineRate();
    void storesImageAfterWriteCommand();
    void signalLinesOnlyWhileNoLink();
    void abandonsInterruptedWrite();
    void readAnswersTheMemory_data();
    void readAnswersTheMemory();
    void keepsReceivedBytesOnlyWhenAsked_data();
    void keepsReceivedBytesOnlyWhenAsked();
    void stateLastsAcrossRuns();
    void refusesAStateFileThatIsNoImage_data();
    void refusesAStateFileThatIsNoImage();
};

// Uses plain options rather than FastOptions(), so the 150 ms is checked without a changed time
// scale.
void TestSimulatedDevice::answersConnectAfterItsDelay() {
    TSimulatedDeviceOptions options;
    options.ReplyDelay = 150ms;
    TSimulatedDevice device(options);
    device.Start();
    TLine line(device.PortPath());
    QVERIFY(line.IsOpen());

    // Read before the command goes out, so the measured time covers the whole delay; reading it
    // after Send() could make a correct reply look early.
    const auto sent = Clock::now();
    line.Send("AT+PC_CONN\n\r");
    // 13 is the length of the expected reply, 11 characters and CR LF, so Receive() need not use
    // up its 10 s when the reply is there.
    const QByteArray reply = line.Receive(10s, 13);
    QVERIFY(Clock::now() - sent >= 150ms);
    QCOMPARE(reply, QByteArray("AT+Connesso\r\n"));
    QCOMPARE(device.ConnectCount(), 1);
}

void TestSimulatedDevice::neverAnswersWhenToldSo() {
    TSimulatedDeviceOptions options = FastOptions();
    // A ReplyDelay without a value means no reply at all, which is different from a delay of zero.
    options.ReplyDelay.reset();
    TSimulatedDevice device(options);
    device.Start();
    TLine line(device.PortPath());
    line.Send("AT+PC_CONN\n\r");
    // Waiting for the count first proves that the command was understood. Otherwise the silence
    // checked next could merely mean that the device had not read it yet.
    QTRY_COMPARE(device.ConnectCount(), 1);
    QCOMPARE(line.Receive(300ms), QByteArray());
}

// The empty row leaves options.Image empty, and the device is then expected to send
// DeviceImages::Configured(); the other row must come back as it was given.
void TestSimulatedDevice::sendsImageAtLineRate_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("configured by default") << QByteArray();
    QTest::newRow("erased") << DeviceImages::Erased();
}

void TestSimulatedDevice::sendsImageAtLineRate() {
    QFETCH(QByteArray, image);
    TSimulatedDeviceOptions options = FastOptions();
    options.Image = image;
    TSimulatedDevice device(options);
    device.Start();
    TLine line(device.PortPath());

    // Timing starts before the read command, so the interval can only be longer than the transfer
    // itself. The lower bound below sits just under the computed 341 ms; there is no upper bound
    // that a slow machine could break.
    const auto sent = Clock::now();
    line.Send(kReadCommand);
    const QByteArray received = line.Receive(30s, TEepromImage::Size);
    // 32768 bytes of 10 bits at 9600 baud take 34.1 s; scaled by 0.01.
    QVERIFY(Clock::now() - sent >= 340ms);
    QCOMPARE(received, image.isEmpty() ? DeviceImages::Configured() : image);
}

void TestSimulatedDevice::storesImageAfterWriteCommand() {
    TSimulatedDeviceOptions options = FastOptions();
    options.KeepReceived = true;
    TSimulatedDevice device(options);
    device.Start();
    TLine line(device.PortPath());
    const QByteArray image = WrittenImage();
    // The disconnect command follows the last image byte without a pause. The device must
    // therefore count the image bytes exactly: one too many would swallow the start of the
    // command, one too few would leave image data in front of it.
    const QByteArray sent = kWriteCommand + image + "AT+PC_SCON\n\r";
    line.Send(sent);

    // The disconnect is last in the stream, so once it is counted the image before it has been
    // dealt with and the checks below need no waiting of their own.
    QTRY_COMPARE(device.DisconnectCount(), 1);
    QCOMPARE(device.StoredImageCount(), 1);
    QCOMPARE(device.StoredImage(), image);
    QCOMPARE(device.ReceivedData(), sent);
    // Equal times are allowed, since is_sorted only objects to a byte stamped earlier than the one
    // before it.
    const auto received = device.ReceivedBytes();
    QVERIFY(
        std::is_sorted(received.begin(), received.end(),
                       [](const TReceivedByte& a, const TReceivedByte& b) { return a.At < b.At; }));
    // A write gets no answer on the line, neither for the image nor for the disconnect.
    QCOMPARE(line.Receive(100ms), QByteArray());
}

void TestSimulatedDevice::signalLinesOnlyWhileNoLink() {
    TSimulatedDeviceOptions options = FastOptions();
    // With no connect reply to come, any byte seen during the link can only be a signal line.
    options.ReplyDelay.reset();
    options.SignalPeriod = 2000ms;
    options.SignalLevel = 7;
    TSimulatedDevice device(options);
    device.Start();
    TLine line(device.PortPath());

    // The level from the options is the first number of the line, here 7; the 12 bytes are its 10
    // characters and CR LF.
    QCOMPARE(line.Receive(10s, 12), QByteArray("+CSQ: 7,99\r\n"));
    line.Send("AT+PC_CONN\n\r");
    QTRY_COMPARE(device.ConnectCount(), 1);
    // Takes off the line what was already under way when the link came up; without this a signal
    // line sent just before the connect would fail the silence check that follows.
    line.Receive(50ms);
    QCOMPARE(line.Receive(200ms), QByteArray());
    line.Send("AT+PC_SCON\n\r");
    // The lines must start again after the disconnect, and with a whole line, as the comparison
    // begins at its first byte.
    QCOMPARE(line.Receive(10s, 12), QByteArray("+CSQ: 7,99\r\n"));
}

void TestSimulatedDevice::abandonsInterruptedWrite() {
    TSimulatedDevice device(FastOptions());
    device.Start();
    TLine line(device.PortPath());
    // Only 1000 of the 32768 bytes an image needs, so the device is left in the middle of a write.
    line.Send(kWriteCommand + QByteArray(1000, ' '));
    // The silence is what marks the write as interrupted. Without it the 12 bytes of the connect
    // command could pass for image bytes 1001 to 1012, and no connect would be counted.
    QThread::msleep(1200);
    line.Send("AT+PC_CONN\n\r");
    QTRY_COMPARE(device.ConnectCount(), 1);
    QCOMPARE(device.StoredImageCount(), 0);
    QCOMPARE(line.Receive(10s, 13), QByteArray("AT+Connesso\r\n"));
}

void TestSimulatedDevice::readAnswersTheMemory_data() {
    QTest::addColumn<bool>("fixedImage");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("the image last written") << false << WrittenImage();
    QTest::newRow("fixed: the starting image") << true << DeviceImages::Configured();
}

void TestSimulatedDevice::readAnswersTheMemory() {
    QFETCH(bool, fixedImage);
    QFETCH(QByteArray, expected);
    TSimulatedDeviceOptions options = FastOptions();
    options.FixedImage = fixedImage;
    TSimulatedDevice device(options);
    device.Start();
    TLine line(device.PortPath());
    // The write is counted as stored in both rows, as Write() waits for that; FixedImage changes
    // only what a later read sends.
    Write(line, device, WrittenImage());

    line.Send(kReadCommand);
    QCOMPARE(line.Receive(30s, TEepromImage::Size), expected);
}

void TestSimulatedDevice::stateLastsAcrossRuns() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString state = dir.filePath("dialer.img");
    TSimulatedDeviceOptions options = FastOptions();
    // The folder is new, so the first run finds no file at this path and must start from the
    // configured image.
    options.StatePath = state;
    {
        TSimulatedDevice first(options);
        first.Start();
        TLine line(first.PortPath());
        line.Send(kReadCommand);
        QCOMPARE(line.Receive(30s, TEepromImage::Size), DeviceImages::Configured());
        Write(line, first, WrittenImage());
        // Read while the first device still runs: the file has to be up to date as soon as the
        // write is counted, not only when the device is destroyed. The block then ends both line
        // and device before the second one opens the same state.
        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), WrittenImage());
    }
    // The state file wins over the starting image of the options.
    options.Image = DeviceImages::Erased();
    TSimulatedDevice second(options);
    second.Start();
    TLine line(second.PortPath());
    line.Send(kReadCommand);
    QCOMPARE(line.Receive(30s, TEepromImage::Size), WrittenImage());
}

// A session of many writes must not grow with every byte: what is received is kept only for
// a check that asks for it.
void TestSimulatedDevice::keepsReceivedBytesOnlyWhenAsked_data() {
    QTest::addColumn<bool>("keep");
    QTest::newRow("kept on request") << true;
    QTest::newRow("nothing kept per byte by default") << false;
}

void TestSimulatedDevice::keepsReceivedBytesOnlyWhenAsked() {
    QFETCH(bool, keep);
    TSimulatedDeviceOptions options = FastOptions();
    options.KeepReceived = keep;
    TSimulatedDevice device(options);
    device.Start();
    TLine line(device.PortPath());
    constexpr int kWrites = 3;
    QByteArray sent;
    for (int write = 0; write < kWrites; ++write) {
        // Each write is waited for before the next begins, so `sent` grows in the order in which
        // the device received the bytes.
        Write(line, device, WrittenImage());
        sent += kWriteCommand + WrittenImage();
    }

    // The stored image is there in both rows; only the record of received bytes depends on
    // KeepReceived.
    QCOMPARE(device.StoredImage(), WrittenImage());
    QCOMPARE(device.ReceivedData(), keep ? sent : QByteArray());
    QCOMPARE(device.ReceivedBytes().size(), keep ? size_t(sent.size()) : size_t(0));
}

namespace {

enum class TStateFile { ShortFile, LongFile, Fifo, Folder, ZeroDevice };

// Makes `kind` at `path` (a device is there already); the path of what is to be refused.
QString MakeStateFile(TStateFile kind, const QString& path) {
    // An empty result means that the file could not be made, which the test checks before it
    // starts a device. The two regular files miss the right length on either side: 3 bytes, and
    // 32768 + 1 = 32769.
    switch (kind) {
        case TStateFile::ShortFile:
            return WriteBytes(path, QByteArray(3, 'A')) ? path : QString();
        case TStateFile::LongFile:
            return WriteBytes(path, QByteArray(TEepromImage::Size + 1, 'A')) ? path : QString();
        case TStateFile::Fifo:
            return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
        case TStateFile::Folder:
            return QDir().mkdir(path) ? path : QString();
        case TStateFile::ZeroDevice:
            return QStringLiteral("/dev/zero");
    }
    return QString();
}

// The reason the program's input files give for what is no regular file.
QString ReadRefusal(const QString& path) {
    // The expected reason comes from the reader itself, so the test follows its wording instead of
    // repeating it. If nothing is thrown, the text returned makes the mismatch plain in the
    // comparison.
    try {
        InputFile::ReadRegular(path, 1);
    } catch (const TError& error) {
        return error.Message();
    }
    return QStringLiteral("(read without a refusal)");
}

}  // namespace

// Whatever the state names, the dialer starts at once or says why it cannot: it never waits
// on a FIFO's writer nor reads a device without end.
void TestSimulatedDevice::refusesAStateFileThatIsNoImage_data() {
    QTest::addColumn<int>("kind");                   // a TStateFile, or -1 for /dev/zero
    QTest::addColumn<QString>("expectedAfterPath");  // empty: the input files' refusal
    QTest::newRow("3 bytes") << int(TStateFile::ShortFile)
                             << " holds 3 bytes, not the 32768 of an image";
    QTest::newRow("a byte too many")
        << int(TStateFile::LongFile) << " holds 32769 bytes, not the 32768 of an image";
    QTest::newRow("a FIFO without a writer") << int(TStateFile::Fifo) << QString();
    QTest::newRow("a folder") << int(TStateFile::Folder) << QString();
    QTest::newRow("/dev/zero") << int(TStateFile::ZeroDevice) << QString();
}

void TestSimulatedDevice::refusesAStateFileThatIsNoImage() {
    QFETCH(int, kind);
    QFETCH(QString, expectedAfterPath);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString state = MakeStateFile(TStateFile(kind), dir.filePath("dialer.img"));
    QVERIFY(!state.isEmpty());
    // There are two forms of message: a regular file of the wrong length gives "<path> holds 3
    // bytes, ...", anything else "cannot read <path>: <reason>".
    const QString expected = expectedAfterPath.isEmpty()
                                 ? "cannot read " + state + ": " + ReadRefusal(state)
                                 : state + expectedAfterPath;
    TSimulatedDeviceOptions options = FastOptions();
    options.StatePath = state;
    TSimulatedDevice device(options);
    // Only Start() is inside the try, because the refusal is expected there and not from the
    // constructor.
    try {
        device.Start();
        QFAIL("the state was taken for the memory");
    } catch (const TError& error) {
        QCOMPARE(error.Message(), expected);
    }
}

// Runs without a GUI application, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSimulatedDevice)
#include "tst_simulateddevice.moc"
