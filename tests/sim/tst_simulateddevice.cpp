// The simulated dialer, driven through the slave side of its pseudo-terminal.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>

#include "link/EepromImage.h"
#include "model/Error.h"
#include "sim/DeviceImages.h"
#include "sim/SimulatedDevice.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The program's end of the line, without the serial port component.
class TLine {
public:
    explicit TLine(const QString& path)
        : descriptor_(::open(qPrintable(path), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~TLine() { ::close(descriptor_); }

    bool IsOpen() const { return descriptor_ >= 0; }
    void Send(QByteArrayView bytes) const {
        while (!bytes.isEmpty()) {
            const ssize_t n = ::write(descriptor_, bytes.data(), size_t(bytes.size()));
            if (n > 0) {
                bytes = bytes.sliced(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                QFAIL("the line refused the bytes");
            } else {
                pollfd descriptor{descriptor_, POLLOUT, 0};
                ::poll(&descriptor, 1, 5);
            }
        }
    }
    // Everything that arrives within `wait`, or until `count` bytes have.
    QByteArray Receive(std::chrono::milliseconds wait, qsizetype count = -1) const {
        QByteArray received;
        const auto end = Clock::now() + wait;
        while (Clock::now() < end && (count < 0 || received.size() < count)) {
            pollfd descriptor{descriptor_, POLLIN, 0};
            if (::poll(&descriptor, 1, 5) > 0) {
                char buffer[4096];
                const ssize_t n = ::read(descriptor_, buffer, sizeof buffer);
                if (n > 0) {
                    received.append(buffer, n);
                }
            }
        }
        return received;
    }

private:
    int descriptor_;
};

const QByteArray kReadCommand("\r\0AT&R\n\r\0", 9);
const QByteArray kWriteCommand("AT&S\n\r\0", 7);

// A configured image with one byte changed, as a write would bring it.
QByteArray WrittenImage() {
    QByteArray image = DeviceImages::Configured();
    image[100] = 'W';
    return image;
}

// Sends `image` after the write command and waits until the dialer has stored it.
void Write(const TLine& line, const TSimulatedDevice& device, const QByteArray& image) {
    const int stored = device.StoredImageCount();
    line.Send(kWriteCommand + image);
    QTRY_COMPARE_WITH_TIMEOUT(device.StoredImageCount(), stored + 1, 30000);
}

TSimulatedDeviceOptions FastOptions() {
    TSimulatedDeviceOptions options;
    options.ReplyDelay = 100ms;
    options.TimeScale = 0.01;
    return options;
}

}  // namespace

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
    void stateLastsAcrossRuns();
    void refusesAStateFileThatIsNoImage();
};

void TestSimulatedDevice::answersConnectAfterItsDelay() {
    TSimulatedDeviceOptions options;
    options.ReplyDelay = 150ms;
    TSimulatedDevice device(options);
    device.Start();
    TLine line(device.PortPath());
    QVERIFY(line.IsOpen());

    const auto sent = Clock::now();
    line.Send("AT+PC_CONN\n\r");
    const QByteArray reply = line.Receive(10s, 13);
    QVERIFY(Clock::now() - sent >= 150ms);
    QCOMPARE(reply, QByteArray("AT+Connesso\r\n"));
    QCOMPARE(device.ConnectCount(), 1);
}

void TestSimulatedDevice::neverAnswersWhenToldSo() {
    TSimulatedDeviceOptions options = FastOptions();
    options.ReplyDelay.reset();
    TSimulatedDevice device(options);
    device.Start();
    TLine line(device.PortPath());
    line.Send("AT+PC_CONN\n\r");
    QTRY_COMPARE(device.ConnectCount(), 1);
    QCOMPARE(line.Receive(300ms), QByteArray());
}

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

    const auto sent = Clock::now();
    line.Send(kReadCommand);
    const QByteArray received = line.Receive(30s, TEepromImage::Size);
    // 32768 bytes of 10 bits at 9600 baud take 34.1 s; scaled by 0.01.
    QVERIFY(Clock::now() - sent >= 340ms);
    QCOMPARE(received, image.isEmpty() ? DeviceImages::Configured() : image);
}

void TestSimulatedDevice::storesImageAfterWriteCommand() {
    TSimulatedDevice device(FastOptions());
    device.Start();
    TLine line(device.PortPath());
    const QByteArray image = WrittenImage();
    const QByteArray sent = kWriteCommand + image + "AT+PC_SCON\n\r";
    line.Send(sent);

    QTRY_COMPARE(device.DisconnectCount(), 1);
    QCOMPARE(device.StoredImageCount(), 1);
    QCOMPARE(device.StoredImage(), image);
    QCOMPARE(device.ReceivedData(), sent);
    const auto received = device.ReceivedBytes();
    QVERIFY(
        std::is_sorted(received.begin(), received.end(),
                       [](const TReceivedByte& a, const TReceivedByte& b) { return a.At < b.At; }));
    QCOMPARE(line.Receive(100ms), QByteArray());
}

void TestSimulatedDevice::signalLinesOnlyWhileNoLink() {
    TSimulatedDeviceOptions options = FastOptions();
    options.ReplyDelay.reset();
    options.SignalPeriod = 2000ms;
    options.SignalLevel = 7;
    TSimulatedDevice device(options);
    device.Start();
    TLine line(device.PortPath());

    QCOMPARE(line.Receive(10s, 12), QByteArray("+CSQ: 7,99\r\n"));
    line.Send("AT+PC_CONN\n\r");
    QTRY_COMPARE(device.ConnectCount(), 1);
    line.Receive(50ms);
    QCOMPARE(line.Receive(200ms), QByteArray());
    line.Send("AT+PC_SCON\n\r");
    QCOMPARE(line.Receive(10s, 12), QByteArray("+CSQ: 7,99\r\n"));
}

void TestSimulatedDevice::abandonsInterruptedWrite() {
    TSimulatedDevice device(FastOptions());
    device.Start();
    TLine line(device.PortPath());
    line.Send(kWriteCommand + QByteArray(1000, ' '));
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
    Write(line, device, WrittenImage());

    line.Send(kReadCommand);
    QCOMPARE(line.Receive(30s, TEepromImage::Size), expected);
}

void TestSimulatedDevice::stateLastsAcrossRuns() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString state = dir.filePath("dialer.img");
    TSimulatedDeviceOptions options = FastOptions();
    options.StatePath = state;
    {
        TSimulatedDevice first(options);
        first.Start();
        TLine line(first.PortPath());
        line.Send(kReadCommand);
        QCOMPARE(line.Receive(30s, TEepromImage::Size), DeviceImages::Configured());
        Write(line, first, WrittenImage());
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

void TestSimulatedDevice::refusesAStateFileThatIsNoImage() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString state = dir.filePath("dialer.img");
    QFile file(state);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("A\r\n") == 3);
    file.close();
    TSimulatedDeviceOptions options = FastOptions();
    options.StatePath = state;
    TSimulatedDevice device(options);
    try {
        device.Start();
        QFAIL("a state file of 3 bytes was taken for the memory");
    } catch (const TError& error) {
        QCOMPARE(error.Message(), state + " holds 3 bytes, not the 32768 of an image");
    }
}

QTEST_GUILESS_MAIN(TestSimulatedDevice)
#include "tst_simulateddevice.moc"
