// A long session: after a read the port stays open and the dialer keeps reporting its signal
// for a whole day; what the window keeps of it stays bounded.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <algorithm>

#include "tests/ui/Rendered.h"
#include "tests/ui/WindowOnLine.h"
#include "ui/AutoSizeLabel.h"

using namespace std::chrono_literals;

namespace {

constexpr int kPatience = 30000;
// A day at one reading every 5 s, played 250 times faster than the rest of the line's time,
// on a line fast enough to carry it.
constexpr int kReadingsPerDay = 24 * 3600 / 5;
constexpr auto kCompressedReadingPeriod = 20ms;
constexpr int kCompressedBaudRate = 100 * 9600;
constexpr int kDayPatience = 900000;
const QByteArray kReading = QByteArrayLiteral("+CSQ: 18,99\r\n");

}  // namespace

class TLongSessionTest : public QObject {
    Q_OBJECT
private slots:
    void dayOfReadingsAfterARead();
};

void TLongSessionTest::dayOfReadingsAfterARead() {
    TSimulatedDeviceOptions options;
    options.SignalPeriod = kCompressedReadingPeriod;
    options.BaudRate = kCompressedBaudRate;
    TWindowOnLine rig(options);
    TForm1& form = rig.Form();
    const TDeviceLink& link = form.DeviceLink();
    qsizetype largestBuffer = 0;
    rig.Port().AfterReceiveEvent = [&] {
        largestBuffer = std::max(largestBuffer, link.RxBuffer().size());
    };

    form.Bleggi()->click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.ReadCompleted(), kPatience);
    QVERIFY(rig.Port().IsOpen());
    largestBuffer = 0;

    // Each reading handled as it comes: QTRY's pauses between its rounds would hold the dialer
    // back, and a day of readings would then take minutes on a busy machine.
    QTimer wakeUp;
    wakeUp.start(100ms);
    QDeadlineTimer patience(kDayPatience);
    while (link.RxTotal() < kReadingsPerDay * kReading.size() && !patience.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    wakeUp.stop();
    QVERIFY(link.RxTotal() >= kReadingsPerDay * kReading.size());
    // Kept, never shown: receive processing is off after a read.
    QCOMPARE(Rendered::Text(*form.Label18()), QStringLiteral("Livello GSM:"));
    QCOMPARE(Rendered::FilledColumns(*form.ProgressBar2(), Rendered::IsGreen), 0);
    QCOMPARE(largestBuffer, qsizetype(TDeviceLink::IdleBufferLimit));
    QVERIFY(link.RxBuffer().contains(QLatin1String(kReading)));
    QCOMPARE(rig.Prompts().Errors, QStringList());

    // The day's input is not taken for an image: the next reading is shown.
    form.BleggiGSM()->click();
    QTRY_COMPARE_WITH_TIMEOUT(Rendered::Text(*form.Label18()), QStringLiteral("Livello GSM: 18"),
                              kPatience);
    const int filled = Rendered::FilledColumns(*form.ProgressBar2(), Rendered::IsGreen);
    QVERIFY2(qAbs(filled - 54 * form.ProgressBar2()->width() / 100) <= 2,
             qPrintable(QString::number(filled)));
    QCOMPARE(Rendered::Text(*form.Label13()), QString());
}

QTEST_MAIN(TLongSessionTest)
#include "tst_longsession.moc"
