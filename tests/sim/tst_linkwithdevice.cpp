// The link end to end: the serial port component over a pseudo-terminal against the
// simulated dialer, in scaled time.

#include <QtTest>
#include <algorithm>

#include "link/ComPort.h"
#include "link/DeviceLink.h"
#include "link/EepromImage.h"
#include "link/SystemClock.h"
#include "model/Configuration.h"
#include "model/Error.h"
#include "sim/DeviceImages.h"
#include "sim/SimulatedDevice.h"
#include "tests/support/ObservedPort.h"
#include "tests/support/RecordingLinkView.h"

using namespace std::chrono_literals;

namespace {

const QByteArray kConnect("AT+PC_CONN\n\r");
const QByteArray kDisconnect("AT+PC_SCON\n\r");
// The length is given because the literal contains null characters: without it the array would end
// after the first \r.
const QByteArray kReadCommands("\r\0AT&R\n\r\0", 9);
const QByteArray kWriteCommand("AT&S\n\r\0", 7);
// Milliseconds of real time, not scaled: an upper limit for a stuck link, as the waits end as soon
// as their condition holds.
constexpr auto kFinishWithin = 60000;

// Scaled, and keeping every byte received for the checks.
TSimulatedDeviceOptions Recording(TSimulatedDeviceOptions options, double scale) {
    options.TimeScale = scale;
    options.KeepReceived = true;
    return options;
}

// The window's side as the program has it: one dialer on COM1, waits scaled by `scale`.
struct TLinkOverLine {
    TSimulatedDevice Device;
    TSystemClock Clock;
    TComPort ComPort;
    TObservedPort Port{ComPort};
    TRecordingLinkView View;
    TConfiguration Configuration;
    TDeviceLink Link{Port, Clock, View, Configuration};

    TLinkOverLine(TSimulatedDeviceOptions options, double scale)
        : Device(Recording(std::move(options), scale)), Clock(scale) {
        Device.Start();
        // The path has to be in place before the link is set up below. The destructor removes the
        // variable, so it does not outlast the rig.
        qputenv("DORVANEX_COM1", Device.PortPath().toLocal8Bit());
        View.OnProcessMessages = [] { QCoreApplication::processEvents(); };
        Link.FormCreate();
        Configuration.ApplyStartupValues();
    }
    ~TLinkOverLine() { qunsetenv("DORVANEX_COM1"); }
};

}  // namespace

class TestLinkWithDevice : public QObject {
    Q_OBJECT
private slots:
    void readReplacesModelAndKeepsNames();
    void writeStoresImageWithPausesBetweenBlocks();
    void lateReplyFailsHandshake();
};

void TestLinkWithDevice::readReplacesModelAndKeepsNames() {
    TLinkOverLine rig({}, 0.02);
    // The numbers stored here must be replaced by the dialer's, while the two names must survive
    // the read.
    rig.Configuration.Directory.StoreEntry(0, QStringLiteral("ANNA"), QStringLiteral("999"));
    rig.Configuration.Directory.StoreEntry(500, QStringLiteral("BRUNO"), QStringLiteral("888"));
    rig.Configuration.Settings.SetOptionFlag(TDeviceSettings::SmsResend, true);

    rig.Link.BleggiClick();
    // LETTURA is looked for in the history because the status is empty again at the end. Requiring
    // it also keeps the wait from ending on a disconnected state from before the read.
    QTRY_VERIFY_WITH_TIMEOUT(rig.View.StatusHistory.contains(QStringLiteral("LETTURA")) &&
                                 rig.View.LinkText == QStringLiteral("SCONNESSO") &&
                                 rig.View.ButtonsEnabled,
                             kFinishWithin);
    QCOMPARE(rig.View.TimerErrors, QStringList());
    // The port stays open after a read, whereas after a write it is closed.
    QVERIFY(rig.Port.IsOpen());
    QCOMPARE(rig.View.Status, QString());

    TConfiguration expected;
    // Latin-1 turns each byte of the image into one character with the same value, so no byte is
    // lost on the way to the decoder.
    QVERIFY(TEepromImage::Decode(QString::fromLatin1(DeviceImages::Configured()), expected));
    const TDeviceSettings& expectedSettings = expected.Settings;
    const TNumberDirectory& expectedDirectory = expected.Directory;
    QCOMPARE(rig.Configuration.Settings.IdCode(), expectedSettings.IdCode());
    QCOMPARE(rig.Configuration.Settings.VolumeRx(), expectedSettings.VolumeRx());
    QCOMPARE(rig.Configuration.Settings.VolumeTx(), expectedSettings.VolumeTx());
    QCOMPARE(rig.Configuration.Settings.CompDelay(), expectedSettings.CompDelay());
    for (int flag = 0; flag < TDeviceSettings::FlagCount; ++flag) {
        QCOMPARE(rig.Configuration.Settings.OptionFlag(flag), expectedSettings.OptionFlag(flag));
    }
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        // Just the digits are compared with the image: the names are kept from before the read and
        // checked separately.
        QCOMPARE(rig.Configuration.Directory.Entry(slot).Digits,
                 expectedDirectory.Entry(slot).Digits);
    }
    QCOMPARE(rig.Configuration.Directory.Entry(0).Name.trimmed(), QStringLiteral("ANNA"));
    QCOMPARE(rig.Configuration.Directory.Entry(500).Name.trimmed(), QStringLiteral("BRUNO"));

    // The dialer runs on its own thread and may count the disconnect after the link has reported
    // it, so the count is waited for before the received bytes are compared.
    QTRY_COMPARE(rig.Device.DisconnectCount(), 1);
    QCOMPARE(rig.Device.ReceivedData(), kConnect + kReadCommands + kDisconnect);
}

void TestLinkWithDevice::writeStoresImageWithPausesBetweenBlocks() {
    constexpr double scale = 0.1;
    TLinkOverLine rig({}, scale);
    rig.Configuration.Settings.SetIdCode(8);
    rig.Configuration.Settings.SetOptionFlag(TDeviceSettings::CreditAlarm, true);
    rig.Configuration.Directory.StoreEntry(0, QStringLiteral("CASA"), QStringLiteral("0491234567"));
    rig.Configuration.Directory.StoreEntry(999, QStringLiteral("UFFICIO"), QStringLiteral("*21"));
    // Encoded before the write starts, so the stored image is compared with the configuration as
    // it was at the click.
    const QByteArray image = TEepromImage::Encode(rig.Configuration);

    rig.Link.BScriviClick();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.Link.WritePending() &&
                                 rig.View.LinkText == QStringLiteral("SCONNESSO") &&
                                 rig.View.ButtonsEnabled,
                             kFinishWithin);
    QCOMPARE(rig.View.TimerErrors, QStringList());
    QVERIFY(!rig.Port.IsOpen());
    QTRY_COMPARE(rig.Device.DisconnectCount(), 1);
    QCOMPARE(rig.Device.StoredImageCount(), 1);
    QCOMPARE(rig.Device.StoredImage(), image);

    const auto received = rig.Device.ReceivedBytes();
    const QByteArray data = rig.Device.ReceivedData();
    QCOMPARE(data, kConnect + kWriteCommand + image + kDisconnect);

    // The link pauses after every block: no write begins sooner than 400 ms (scaled) after
    // the block before it has left the port.
    const auto pause = std::chrono::duration_cast<std::chrono::nanoseconds>(400ms * scale);
    const auto& writes = rig.Port.Writes();
    // One connect, one write command, 128 blocks and one disconnect make 131 writes: the blocks
    // are writes 2 to 129 and the disconnect is write 130.
    QCOMPARE(writes.size(), size_t(1 + 1 + 128 + 1));
    // Starts at block 1, where write 3 is measured against write 2. The gap in front of block 0
    // follows the command and has its own, longer limit below.
    for (size_t block = 1; block < 128; ++block) {
        const size_t k = 2 + block;
        QVERIFY2(writes[k].Begin - writes[k - 1].End >= pause,
                 qPrintable(QStringLiteral("block %1").arg(block)));
    }
    // At this scale, 150 ms between the command and the first block, and 140 ms between the last
    // block and the disconnect.
    QVERIFY(writes[2].Begin - writes[1].End >= 1500ms * scale);
    QVERIFY(writes[130].Begin - writes[129].End >= 1400ms * scale);

    // The dialer sees each block when its thread wakes up, which a busy machine can delay by
    // any amount, so that two blocks arrive together: a single gap there proves nothing (the
    // per-gap figures are the benchmark's). The pauses add up on the dialer's side all the same.
    const qsizetype firstBlock = kConnect.size() + kWriteCommand.size();
    // The first block begins after 12 + 7 = 19 bytes, so block 127 begins at byte 19 + 256 * 127 =
    // 32531.
    const auto arrival = [&](int block) { return received[size_t(firstBlock + 256 * block)].At; };
    // There are 127 pauses between 128 blocks, at least 5.08 s in all.
    QVERIFY(arrival(127) - arrival(0) >= 127 * pause);
}

void TestLinkWithDevice::lateReplyFailsHandshake() {
    TSimulatedDeviceOptions options;
    options.ReplyDelay = 6000ms;
    TLinkOverLine rig(options, 0.02);

    rig.Link.BleggiClick();
    // RIPROVA is the status that remains; the failure message comes and goes, so it is looked for
    // in the history.
    QTRY_COMPARE_WITH_TIMEOUT(rig.View.Status, QStringLiteral("RIPROVA"), kFinishWithin);
    QVERIFY(rig.View.StatusHistory.contains(QStringLiteral("CONNESSIONE FALLITA")));
    QVERIFY(!rig.Link.LinkUp());
    QVERIFY(!rig.Port.IsOpen());
    QVERIFY(rig.View.ButtonsEnabled);
    // One connect means that the link does not try again by itself.
    QCOMPARE(rig.Device.ConnectCount(), 1);
    QCOMPARE(rig.Device.DisconnectCount(), 1);
    // The disconnect is sent even though the handshake failed, and no read command goes out before
    // it.
    QCOMPARE(rig.Device.ReceivedData(), kConnect + kDisconnect);
}

QTEST_GUILESS_MAIN(TestLinkWithDevice)
#include "tst_linkwithdevice.moc"
