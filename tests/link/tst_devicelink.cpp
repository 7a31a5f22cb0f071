// The link's sequences against a fake port in virtual time.

#include <QtTest>
#include <functional>

#include "link/LinkProtocol.h"
#include "tests/support/LinkRig.h"

using namespace std::chrono_literals;
using TScenario = std::function<void(TLinkRig&)>;
using TOutcomes = QList<TLinkOutcome>;
// QTest columns keep their cells in a QVariant, so the std::function type has to be known as a
// metatype. The macro has to stand at global scope, which is why the aliases sit outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(TScenario)
// Runs something on the rig and says in a line what the user got.
using TOutcomeOf = std::function<QString(TLinkRig&)>;
// Same need as for TScenario: linkWorksAfterFlood passes a function of this type through its
// "then" column.
Q_DECLARE_METATYPE(TOutcomeOf)

namespace {

// These constants use the text form in which the fake port lists its events, with control bytes
// spelled as \x escapes. The commands end in LF then CR, in that order, and the read and write
// commands add a zero byte. On the wire the connect and disconnect commands take 12 bytes each,
// the read prefix 2, the read and write commands 7 each; the byte totals in the tests are sums of
// these.
const QString kConnect = QStringLiteral("write AT+PC_CONN\\x0a\\x0d");
const QString kDisconnect = QStringLiteral("write AT+PC_SCON\\x0a\\x0d");
const QString kReadPrefix = QStringLiteral("write \\x0d\\x00");
const QString kRead = QStringLiteral("write AT&R\\x0a\\x0d\\x00");
const QString kWrite = QStringLiteral("write AT&S\\x0a\\x0d\\x00");
const QString kOpen = QStringLiteral("open COM1");
const QString kClose = QStringLiteral("close COM1");

// Keeps the full image size and changes just the first byte, so the link takes it for a complete
// image but refuses it: status "EEPROM NON INIZIALIZZATA!" and an untouched model. Tests use it to
// leave the link in that refused state.
QByteArray ImageWithoutMarker() {
    QByteArray image = SampleImage();
    image[0] = '\n';
    return image;
}

// Everything a user or the dialer could tell apart, and the link's own state.
QStringList Observed(const TLinkRig& rig) {
    // The result is a list of labelled lines rather than one long string, so that a failing
    // QCOMPARE between two rigs names the index and the line that differ. A new piece of link or
    // view state has to be added here, or startedAgainIsNew cannot notice that it survives a
    // restart.
    const TRecordingLinkView& view = rig.View;
    QStringList progress;
    for (const int position : view.ProgressHistory) {
        progress << QString::number(position);
    }
    QStringList writes;
    // Size and virtual time of a write, for example "12 at 1000" for the connect command of a
    // fresh "Leggi". A shift in timing therefore shows up even when the port's events are equal.
    for (const TFakeSerialPort::TWrite& write : rig.Port.Writes()) {
        writes << QStringLiteral("%1 at %2").arg(write.Bytes.size()).arg(write.At.count());
    }
    QStringList sleeps;
    for (const auto sleep : rig.Clock.Sleeps()) {
        sleeps << QString::number(sleep.count());
    }
    QStringList outcomes;
    for (const TLinkOutcome outcome : view.Outcomes) {
        outcomes << QString::number(int(outcome));
    }
    const TDeviceSettings& settings = rig.Configuration.Settings;
    QStringList model{QString::number(settings.IdCode()), QString::number(settings.VolumeRx()),
                      QString::number(settings.VolumeTx()), QString::number(settings.CompDelay())};
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        model << QString::number(settings.OptionFlag(i));
    }
    for (int s = 0; s < TNumberDirectory::SlotCount; ++s) {
        const TDirectoryEntry& entry = rig.Configuration.Directory.Entry(s);
        // The separator keeps the two fields apart: without it the name "AB" with number "1" and
        // the name "A" with number "B1" would give the same text.
        model << entry.Name + u'|' + entry.NumberText();
    }
    const TDeviceLink& link = rig.Link;
    return {QStringLiteral("port: ") + rig.Port.Events().join(u';'),
            QStringLiteral("writes: ") + writes.join(u';'),
            QStringLiteral("sleeps: ") + sleeps.join(u';'),
            QStringLiteral("time: %1").arg(rig.Clock.Now().count()),
            QStringLiteral("caption: ") + view.Caption,
            QStringLiteral("status: ") + view.StatusHistory.join(u';'),
            QStringLiteral("link text: ") + view.LinkText,
            QStringLiteral("signal: %1 %2").arg(view.SignalText).arg(view.SignalLevel),
            QStringLiteral("progress: ") + progress.join(u';'),
            QStringLiteral("outcomes: ") + outcomes.join(u';'),
            QStringLiteral("buttons %1, editor clears %2, repaints %3, message runs %4")
                .arg(view.ButtonsEnabled)
                .arg(view.EditorClears)
                .arg(view.Repaints)
                .arg(view.MessageRuns),
            QStringLiteral("model: ") + model.join(u';'),
            QStringLiteral("flags %1%2%3%4%5, timer %6")
                .arg(link.RxActive())
                .arg(link.AwaitingHandshake())
                .arg(link.LinkUp())
                .arg(link.ReadPending())
                .arg(link.WritePending())
                .arg(link.TimerRunning()),
            QStringLiteral("received %1: ").arg(link.RxTotal()) + link.RxBuffer(),
            QStringLiteral("progress kept: %1").arg(link.TransferProgress()),
            QStringLiteral("timer errors: ") + rig.View.TimerErrors.join(u';')};
}

QString PhaseName(TLinkPhase phase) {
    // There is no default label, so a compiler that checks switches over enums can point out a
    // phase added later. The "?" after the switch is then reached just by a value that none of the
    // cases lists.
    switch (phase) {
        case TLinkPhase::Idle:
            return QStringLiteral("idle");
        case TLinkPhase::Connecting:
            return QStringLiteral("connecting");
        case TLinkPhase::Linked:
            return QStringLiteral("linked");
        case TLinkPhase::Reading:
            return QStringLiteral("reading");
        case TLinkPhase::Writing:
            return QStringLiteral("writing");
        case TLinkPhase::ClosingWait:
            return QStringLiteral("closing wait");
        case TLinkPhase::FailedHandshake:
            return QStringLiteral("failed handshake");
        case TLinkPhase::SignalWatch:
            return QStringLiteral("signal watch");
        case TLinkPhase::Uninitialised:
            return QStringLiteral("uninitialised image");
    }
    return QStringLiteral("?");
}

// What the port wrote last, by name.
QString LastWrite(const TFakeSerialPort& port) {
    // back() on an empty container is undefined, so the case without a write is answered first. It
    // shows up in the phase rows as "signal watch after nothing", because the signal "Leggi" opens
    // the port without writing.
    if (port.Writes().empty()) {
        return QStringLiteral("nothing");
    }
    const QByteArray& bytes = port.Writes().back().Bytes;
    const QList<std::pair<QByteArrayView, const char*>> commands{
        {LinkProtocol::ConnectCommand, "connect"}, {LinkProtocol::DisconnectCommand, "disconnect"},
        {LinkProtocol::ReadPrefix, "read prefix"}, {LinkProtocol::ReadCommand, "read"},
        {LinkProtocol::WriteCommand, "write"},
    };
    for (const auto& [command, name] : commands) {
        // The whole contents are compared, not the lengths: connect and disconnect are both 12
        // bytes long, as are the read and write commands with 7 each.
        if (bytes == command) {
            return QString::fromLatin1(name);
        }
    }
    // A data block can hold any bytes, so it is recognised by its size alone, after the known
    // commands have been ruled out.
    return bytes.size() == LinkProtocol::WriteBlockSize ? QStringLiteral("block")
                                                        : QStringLiteral("other");
}

// A configured image whose reserved bytes, which nothing reads back, hold bytes a text
// conversion could lose.
QByteArray ImageWithOddBytes() {
    QByteArray image = SampleImage();
    // Six bytes replace six, at offsets 513 to 518, so the image keeps its size. The explicit
    // length is needed because the fifth byte is zero: built from the literal alone the array
    // would stop after four bytes, and the image would come out two bytes short.
    image.replace(513, 6, QByteArray("\x1a\x81\x9d\xff\x00\x80", 6));
    return image;
}

// A dialer that keeps sending text without any reading or reply in it.
constexpr int kFloodChunk = 4096;
// 100 chunks of 4096 bytes make 409600 bytes, twelve and a half times the 32768 bytes of an image,
// so any buffer without a limit would show it.
constexpr int kFloodChunks = 100;
// The filler leaves room for the two line-end bytes, so one chunk is exactly kFloodChunk bytes.
// floodStaysBounded relies on that when it works out the expected receive count.
const QByteArray kFloodText = QByteArray(kFloodChunk - 2, 'x') + "\r\n";

}  // namespace

// Qt Test calls the private slots in the order they are declared and runs a slot once for each row
// of the slot with the same name plus "_data". The test bodies build their own TLinkRig, so no
// test depends on what an earlier one left behind. Scenarios are stored in the rows as functions
// and run later on the rig of the test body, not while the table is being filled.
class TestDeviceLink : public QObject {
    Q_OBJECT
private slots:
    void flagsAndSituations_data();
    void flagsAndSituations();
    void portAndCommands_data();
    void portAndCommands();
    void portCaptionCycles_data();
    void portCaptionCycles();
    void readOnTheWire();
    void readReplacesModelAndKeepsNames();
    void writeOnTheWire();
    void failurePath();
    void lateReplyNeverConnects();
    void replySplitOverTwoEvents();
    void scriviFindsReplyLeftInBuffer();
    void secondLeggiKeepsFirstExpiry();
    void resetSequence();
    void resetDuringWriteStopsBlocks();
    void imageWithoutMarker();
    void moreThanImageSize_data();
    void moreThanImageSize();
    void signalReadings_data();
    void signalReadings();
    void idleInputKeepsOnlyRecentPart_data();
    void idleInputKeepsOnlyRecentPart();
    void floodStaysBounded_data();
    void floodStaysBounded();
    void linkWorksAfterFlood_data();
    void linkWorksAfterFlood();
    void startedAgainIsNew_data();
    void startedAgainIsNew();
    void hoursOfIdleReadingsAreNotAnImage_data();
    void hoursOfIdleReadingsAreNotAnImage();
    void readingKeptAfterAReadIsShown();
    void portErrors_data();
    void portErrors();
    void resetOutOfReachLeavesTheLinkIdle_data();
    void resetOutOfReachLeavesTheLinkIdle();
    void writeCommandFailure();
    void readStartAfterResetFails();
    void receiveEventFailureGoesToViewAndPort();
    void outcomes_data();
    void outcomes();
    void phases_data();
    void phases();
    void imageHandedOver_data();
    void imageHandedOver();
    void blockPacing_data();
    void blockPacing();
    void disconnectAtOnce_data();
    void disconnectAtOnce();
};

// The expected values in a row are streamed in the order of the columns: five link flags, then
// timer, buttons and port. All but the first column are bool, so two swapped values would still
// compile and run.
void TestDeviceLink::flagsAndSituations_data() {
    QTest::addColumn<TScenario>("scenario");
    QTest::addColumn<bool>("rxActive");
    QTest::addColumn<bool>("awaitingHandshake");
    QTest::addColumn<bool>("linkUp");
    QTest::addColumn<bool>("readPending");
    QTest::addColumn<bool>("writePending");
    QTest::addColumn<bool>("timerRunning");
    QTest::addColumn<bool>("buttonsEnabled");
    QTest::addColumn<bool>("portOpen");

    QTest::newRow("start-up: idle") << TScenario([](TLinkRig&) {}) << false << false << false
                                    << false << false << false << true << false;
    // During the handshake the buttons stay enabled, which is why a second "Leggi" or a Reset at
    // this point is a case of its own in other tests. They go off when the transfer itself starts.
    QTest::newRow("Leggi: handshake")
        << TScenario([](TLinkRig& r) { r.Link.BleggiClick(); }) << true << true << false << true
        << false << true << true << true;
    QTest::newRow("Scrivi: handshake")
        << TScenario([](TLinkRig& r) { r.Link.BScriviClick(); }) << true << true << false << false
        << true << true << true << true;
    QTest::newRow("signal Leggi: signal watch")
        << TScenario([](TLinkRig& r) { r.Link.BleggiGSMClick(); }) << true << false << false
        << false << false << false << true << true;
    // The reply turns receive processing off again but leaves the timer running: that same timer
    // later starts the transfer remembered in readPending or writePending.
    QTest::newRow("reply to Leggi: link up")
        << TScenario([](TLinkRig& r) { r.ConnectForRead(); }) << false << false << true << true
        << false << true << true << true;
    QTest::newRow("timer after the reply: reading")
        << TScenario([](TLinkRig& r) { r.StartRead(); }) << true << false << true << false << false
        << false << false << true;
    // After a completed read linkUp stays true and the port stays open. A completed write, further
    // down, leaves linkUp true as well but closes the port.
    QTest::newRow("image decoded: idle, port open")
        << TScenario([](TLinkRig& r) { r.CompleteRead(SampleImage()); }) << false << false << true
        << false << false << false << true << true;
    // The failure path does not clear readPending, so the flag alone does not mean that a read is
    // on its way; it counts together with linkUp and a running timer.
    QTest::newRow("timer without reply: failure path") << TScenario([](TLinkRig& r) {
        r.Link.BleggiClick();
        r.RunTimer();
    }) << false << false << false << true << false << false
                                                       << true << false;
    QTest::newRow("write to its end: idle, port closed") << TScenario([](TLinkRig& r) {
        r.ConnectForWrite();
        r.RunTimer();
    }) << false << false << true << false << false << false
                                                         << true << false;
    // Reset does not stop the timer. With awaitingHandshake already off and linkUp still off, its
    // later expiry takes the failure path, as the matching row of portAndCommands shows.
    QTest::newRow("Reset during the handshake: timer still runs") << TScenario([](TLinkRig& r) {
        r.Link.BleggiClick();
        r.Link.BResetClick();
    }) << false << false << false << true << false << true << true << false;
    // Here linkUp and writePending survive the Reset with the timer, so the transfer is still
    // attempted when the timer fires, on a port that Reset has closed. readStartAfterResetFails
    // follows the same situation to its end for a read.
    QTest::newRow("Reset during link up: transfer still pending") << TScenario([](TLinkRig& r) {
        r.ConnectForWrite();
        r.Link.BResetClick();
    }) << false << false << true << false << true << true << true << false;
}

void TestDeviceLink::flagsAndSituations() {
    QFETCH(TScenario, scenario);
    TLinkRig rig;
    scenario(rig);

    QTEST(rig.Link.RxActive(), "rxActive");
    QTEST(rig.Link.AwaitingHandshake(), "awaitingHandshake");
    QTEST(rig.Link.LinkUp(), "linkUp");
    QTEST(rig.Link.ReadPending(), "readPending");
    QTEST(rig.Link.WritePending(), "writePending");
    QTEST(rig.Link.TimerRunning(), "timerRunning");
    QTEST(rig.View.ButtonsEnabled, "buttonsEnabled");
    QTEST(rig.Port.IsOpen(), "portOpen");
    // An error raised in the timer event is collected by the view instead of being thrown to the
    // test. Without this check a scenario could break off halfway and still happen to leave the
    // expected flags.
    QCOMPARE(rig.View.TimerErrors, QStringList());
}

// The expected lists are complete and ordered: a missing close matters as much as a wrong command.
// A read, for example, ends with the disconnect command and no close, because the port stays open
// afterwards.
void TestDeviceLink::portAndCommands_data() {
    QTest::addColumn<TScenario>("scenario");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("read") << TScenario([](TLinkRig& r) { r.CompleteRead(SampleImage()); })
                          << QStringList{kOpen, kConnect, kReadPrefix, kRead, kDisconnect};
    QTest::newRow("failed handshake") << TScenario([](TLinkRig& r) {
        r.Link.BleggiClick();
        r.RunTimer();
    }) << QStringList{kOpen, kConnect, kDisconnect, kClose};
    QTest::newRow("Reset") << TScenario([](TLinkRig& r) { r.Link.BResetClick(); })
                           << QStringList{kOpen, kDisconnect, kClose};
    // Three stretches make up this list: "Leggi" gives open and connect; Reset closes the port,
    // reopens it for the disconnect command and closes it again; the timer, still running, then
    // opens it once more to send another disconnect and closes it.
    QTest::newRow("Reset during the handshake, then the timer") << TScenario([](TLinkRig& r) {
        r.Link.BleggiClick();
        r.Link.BResetClick();
        r.RunTimer();
    }) << QStringList{kOpen,  kConnect, kClose,      kOpen, kDisconnect,
                      kClose, kOpen,    kDisconnect, kClose};
    QTest::newRow("Leggi twice reopens the port") << TScenario([](TLinkRig& r) {
        r.Link.BleggiClick();
        r.Link.BleggiClick();
    }) << QStringList{kOpen, kConnect, kClose, kOpen, kConnect};
    QTest::newRow("signal Leggi twice keeps the port") << TScenario([](TLinkRig& r) {
        r.Link.BleggiGSMClick();
        r.Link.BleggiGSMClick();
    }) << QStringList{kOpen};
    // Choosing a port changes the selection and leaves the open port alone. The next "Leggi" first
    // closes COM1, which is still open, and then opens COM2.
    QTest::newRow("Porta: leaves the open port until the next Leggi") << TScenario([](TLinkRig& r) {
        r.Link.BleggiGSMClick();
        r.Link.BComClick();
        r.Link.BleggiClick();
    }) << QStringList{kOpen, kClose, QStringLiteral("open COM2"), kConnect};
    // Unlike "Leggi", the signal "Leggi" uses a port that is already open, so nothing follows the
    // disconnect command of the read here.
    QTest::newRow("signal Leggi after a read keeps the open port") << TScenario([](TLinkRig& r) {
        r.CompleteRead(SampleImage());
        r.Link.BleggiGSMClick();
    }) << QStringList{kOpen, kConnect, kReadPrefix, kRead, kDisconnect};
}

void TestDeviceLink::portAndCommands() {
    QFETCH(TScenario, scenario);
    TLinkRig rig;
    scenario(rig);
    QTEST(rig.Port.Events(), "events");
}

// COM1 to COM8 step to the next number and COM8 goes back to COM1. A caption outside that exact
// set gives COM1 whatever its digit: "com2" does not lead to COM3, as the comparison is
// case-sensitive.
void TestDeviceLink::portCaptionCycles_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("next");
    QTest::newRow("COM1") << "COM1"
                          << "COM2";
    QTest::newRow("COM3") << "COM3"
                          << "COM4";
    QTest::newRow("COM7") << "COM7"
                          << "COM8";
    QTest::newRow("COM8 wraps") << "COM8"
                                << "COM1";
    QTest::newRow("lower case") << "com2"
                                << "COM1";
    QTest::newRow("design caption") << "Com1"
                                    << "COM1";
    QTest::newRow("COM9") << "COM9"
                          << "COM1";
    QTest::newRow("empty") << ""
                           << "COM1";
}

void TestDeviceLink::portCaptionCycles() {
    QFETCH(QString, caption);
    TLinkRig rig;
    // The rig's starting caption is checked first, since many event lists in this file expect
    // "open COM1" without selecting a port.
    QCOMPARE(rig.View.Caption, QStringLiteral("COM1"));
    rig.Link.SelectPort(caption);
    rig.Link.BComClick();
    QTEST(rig.Link.SelectedPort(), "next");
    QTEST(rig.View.Caption, "next");
}

void TestDeviceLink::readOnTheWire() {
    TLinkRig rig;
    rig.Link.BleggiClick();
    // The two waits of 500 ms come before the connect command, so it goes out at 1000 ms on a
    // clock that starts at 0. The extra parentheses keep the comma inside the braces from
    // splitting the macro's arguments.
    QCOMPARE(rig.Clock.Sleeps(), (std::vector{500ms, 500ms}));
    QCOMPARE(rig.View.StatusHistory, (QStringList{"CONNESSIONE", ""}));
    const auto connectAt = rig.Port.Writes().at(0).At;
    QCOMPARE(connectAt, 1000ms);

    rig.Reply();
    QCOMPARE(rig.View.LinkText, QStringLiteral("CONNESSO"));
    QCOMPARE(rig.Clock.Sleeps().back(), 2000ms);
    // The reply has to leave the buffer before the image comes in, or its bytes would be taken as
    // the start of the image and shift every offset.
    QVERIFY(rig.Link.RxBuffer().isEmpty());

    rig.RunTimer();
    // The timer fires 5000 ms after the connect command, not after the 2000 ms wait.
    QCOMPARE(rig.Port.Writes().at(1).At, connectAt + 5000ms);
    QCOMPARE(rig.View.Status, QStringLiteral("LETTURA"));
    QVERIFY(!rig.View.ButtonsEnabled);
    // The reply counted on the bar too.
    QCOMPARE(rig.View.TransferProgress, 15);

    const QByteArray image = SampleImage();
    rig.Port.Receive(image.first(20000));
    // The bar and the receive count differ on purpose: the bar still holds the 15 bytes of the
    // reply, 15 + 20000 = 20015, while the count started again from 0 when the link came up.
    QCOMPARE(rig.View.TransferProgress, 20015);
    QCOMPARE(rig.Link.RxTotal(), 20000);
    // The remaining 12768 bytes would bring the bar to 15 + 32768 = 32783, past its maximum, so
    // the last value before the return to 0 is expected to be 32768.
    rig.Port.Receive(image.sliced(20000));
    // The bar stopped at its maximum before the end of the read set it back to 0.
    QCOMPARE(rig.View.ProgressHistory.at(rig.View.ProgressHistory.size() - 2), 32768);
    QCOMPARE(rig.View.TransferProgress, 0);
    QCOMPARE(rig.Clock.Sleeps().back(), 12000ms);
    QCOMPARE(rig.View.Status, QString());
    QCOMPARE(rig.View.LinkText, QStringLiteral("SCONNESSO"));
    QVERIFY(rig.View.ButtonsEnabled);
    // A read leaves the port open after the disconnect command, so the dialer's later text still
    // reaches the link. The idle tests further down build on this.
    QVERIFY(rig.Port.IsOpen());
    // Connect 12, read prefix 2, read command 7 and disconnect 12: 33 bytes in all, so nothing
    // else was written.
    QCOMPARE(rig.Port.Written().size(), 12 + 2 + 7 + 12);
}

void TestDeviceLink::readReplacesModelAndKeepsNames() {
    TLinkRig rig;
    rig.Configuration.Directory.StoreEntry(0, QStringLiteral("ANNA"), QStringLiteral("111"));
    rig.Configuration.Directory.StoreEntry(5, QStringLiteral("BRUNO"), QStringLiteral("222"));
    // Set beforehand because the sample image has this option off: the check below then proves
    // that the read clears flags and does not just add the ones that are set.
    rig.Configuration.Settings.SetOptionFlag(TDeviceSettings::SmsResend, true);

    rig.CompleteRead(SampleImage());

    QCOMPARE(rig.Configuration.Settings.IdCode(), 4);
    QCOMPARE(rig.Configuration.Settings.VolumeRx(), 8);
    QCOMPARE(rig.Configuration.Settings.VolumeTx(), 2);
    QCOMPARE(rig.Configuration.Settings.CompDelay(), 7);
    QVERIFY(rig.Configuration.Settings.OptionFlag(TDeviceSettings::BatteryNiMh));
    QVERIFY(rig.Configuration.Settings.OptionFlag(TDeviceSettings::RingTone));
    QVERIFY(!rig.Configuration.Settings.OptionFlag(TDeviceSettings::SmsResend));
    QCOMPARE(rig.Configuration.Directory.Entry(0).NumberText().trimmed(),
             QStringLiteral("0612345678"));
    // Slot 5 held a number before the read and has none in the image. The number has to go while
    // the name, checked below, stays: a read replaces the numbers and leaves the names as they
    // were.
    QCOMPARE(rig.Configuration.Directory.Entry(5).NumberText().trimmed(), QString());
    QCOMPARE(rig.Configuration.Directory.Entry(999).NumberText().trimmed(), QStringLiteral("112"));
    QCOMPARE(rig.Configuration.Directory.Entry(0).Name.trimmed(), QStringLiteral("ANNA"));
    QCOMPARE(rig.Configuration.Directory.Entry(5).Name.trimmed(), QStringLiteral("BRUNO"));
}

void TestDeviceLink::writeOnTheWire() {
    TLinkRig rig;
    // Values that differ from the defaults, so that the bytes compared with Encode below come from
    // this model and not from an untouched one.
    rig.Configuration.Settings.SetIdCode(6);
    rig.Configuration.Directory.StoreEntry(3, QStringLiteral("CASA"), QStringLiteral("0498765"));
    rig.ConnectForWrite();
    // Drops the connect command from the port's records, so that index 0 is the write command and
    // index k is block k. The clock's sleeps are not cleared by this, hence the count taken on the
    // next line.
    rig.Port.ClearRecords();
    const size_t sleepsBefore = rig.Clock.Sleeps().size();

    // What the window shows while each block goes out.
    QList<int> progressAtBlock;
    QStringList statusAtBlock;
    // The observer sees the window at the moment a block is written; after RunTimer returns,
    // status and bar have already been reset. Testing for 256 bytes leaves out the write command
    // and the disconnect command.
    rig.Port.SetWriteObserver([&](QByteArrayView bytes) {
        if (bytes.size() == 256) {
            progressAtBlock << rig.View.TransferProgress;
            statusAtBlock << rig.View.Status;
        }
    });
    rig.RunTimer();
    QCOMPARE(rig.View.TimerErrors, QStringList());

    const auto& writes = rig.Port.Writes();
    // One write command, 128 blocks and one disconnect command; 128 x 256 = 32768, the whole
    // image.
    QCOMPARE(writes.size(), size_t(1 + 128 + 1));
    // The length is given because the command ends in a zero byte, which a plain C string would
    // drop, leaving 6 bytes instead of 7.
    QCOMPARE(writes.front().Bytes, QByteArray("AT&S\n\r\0", 7));
    QCOMPARE(writes.back().Bytes, QByteArray("AT+PC_SCON\n\r"));
    QCOMPARE(rig.Port.Written().size(), 7 + 32768 + 12);

    QByteArray sent;
    for (size_t k = 1; k <= 128; ++k) {
        QCOMPARE(writes[k].Bytes.size(), 256);
        sent += writes[k].Bytes;
        // The bar is moved before the block goes out, so it stands at 256 while the first block is
        // written and at 32768 for the last.
        QCOMPARE(progressAtBlock.at(int(k - 1)), int(256 * k));
    }
    QCOMPARE(sent, TEepromImage::Encode(rig.Configuration));
    QCOMPARE(statusAtBlock, QStringList(128, QStringLiteral("SCRITTURA")));

    // 500 ms and 1000 ms before the first block; after each, what is left of its 267 ms on the
    // line (all of it: this port takes a write at once), then 400 ms; 1000 ms more before the
    // disconnect command.
    QCOMPARE(writes[1].At - writes[0].At, 1500ms);
    // 267 + 400 = 667 ms from one block to the next. The loop starts at 2 because the gap before
    // block 1 follows the write command and has its own waits. The last gap adds the final second:
    // 667 + 1000 = 1667 ms.
    for (size_t k = 2; k <= 128; ++k) {
        QCOMPARE(writes[k].At - writes[k - 1].At, 667ms);
    }
    QCOMPARE(writes.back().At - writes[128].At, 1667ms);
    // The first 500 ms lie before the write command, so the 1500 ms measured between the command
    // and block 1 come from the second and third entries. The closing 12000 ms follow the
    // disconnect command and therefore appear in no gap between writes.
    std::vector<std::chrono::milliseconds> expectedSleeps{500ms, 500ms, 1000ms};
    for (int block = 0; block < 128; ++block) {
        expectedSleeps.insert(expectedSleeps.end(), {267ms, 400ms});
    }
    expectedSleeps.insert(expectedSleeps.end(), {1000ms, 12000ms});
    QCOMPARE(std::vector(rig.Clock.Sleeps().begin() + sleepsBefore, rig.Clock.Sleeps().end()),
             expectedSleeps);
    // Window messages are processed once per block, which is what lets a user press Reset during
    // the long write; resetDuringWriteStopsBlocks depends on it.
    QCOMPARE(rig.View.MessageRuns, 128);

    QVERIFY(!rig.Port.IsOpen());
    QVERIFY(!rig.Link.WritePending());
    QCOMPARE(rig.View.LinkText, QStringLiteral("SCONNESSO"));
    QCOMPARE(rig.View.Status, QString());
    QCOMPARE(rig.View.TransferProgress, 0);
    QVERIFY(rig.View.ButtonsEnabled);
}

void TestDeviceLink::failurePath() {
    TLinkRig rig;
    rig.Link.BleggiClick();
    // Four bytes that are not the expected reply: they must neither bring the link up nor be
    // thrown away when the attempt fails.
    rig.Port.Receive("OK\r\n");
    QString statusDuringWait;
    // Starts as the opposite of what is expected, so the check below fails if the 10000 ms wait
    // never happens and the observer stores nothing.
    bool buttonsDuringWait = true;
    int repaintsBeforeWait = 0;
    // RunTimer returns when the whole failure path is over and "RIPROVA" has replaced the message.
    // The state during the wait can be seen just from inside the sleep, picked out by its length.
    rig.Clock.SetSleepObserver([&](std::chrono::milliseconds duration) {
        if (duration == 10000ms) {
            statusDuringWait = rig.View.Status;
            buttonsDuringWait = rig.View.ButtonsEnabled;
            repaintsBeforeWait = rig.View.Repaints;
        }
    });
    rig.RunTimer();

    QCOMPARE(statusDuringWait, QStringLiteral("CONNESSIONE FALLITA"));
    QVERIFY(!buttonsDuringWait);
    // One repaint has to come before the wait, or a window that handles no messages during those
    // 10 seconds would not show the failure.
    QCOMPARE(repaintsBeforeWait, 1);
    QCOMPARE(rig.View.Status, QStringLiteral("RIPROVA"));
    QVERIFY(rig.View.ButtonsEnabled);
    QVERIFY(!rig.Port.IsOpen());
    // What the failed attempt received is kept.
    QCOMPARE(rig.Link.RxBuffer(), QStringLiteral("OK\r\n"));
    QCOMPARE(rig.Link.RxTotal(), 4);
}

void TestDeviceLink::lateReplyNeverConnects() {
    TLinkRig rig;
    rig.Link.BleggiClick();
    rig.RunTimer();
    // Turns receive processing back on after the failed attempt. readPending is still set from the
    // first "Leggi", so if the late reply brought the link up, a read nobody asked for could
    // start.
    rig.Link.BleggiGSMClick();
    rig.Reply();
    QVERIFY(!rig.Link.LinkUp());
    QVERIFY(!rig.Link.AwaitingHandshake());
    QCOMPARE(rig.View.LinkText, QStringLiteral("SCONNESSO"));
    // With no timer running this has to change nothing, hence a count of 0 for the read command.
    rig.RunTimer();
    QCOMPARE(rig.Port.Events().count(kRead), 0);
}

void TestDeviceLink::replySplitOverTwoEvents() {
    TLinkRig rig;
    rig.Link.BleggiClick();
    // The reply is looked for in the collected text, not in a single event, and may have other
    // text on both sides. After the first half nothing may be cut from the buffer, or the second
    // half would not complete it.
    rig.Port.Receive("noise AT+Con");
    QVERIFY(!rig.Link.LinkUp());
    QCOMPARE(rig.Link.RxBuffer(), QStringLiteral("noise AT+Con"));
    rig.Port.Receive("nesso and more");
    QVERIFY(rig.Link.LinkUp());
    QVERIFY(!rig.Link.RxActive());
    QCOMPARE(rig.View.LinkText, QStringLiteral("CONNESSO"));
    // Skips the two status texts that the click itself produced, so the list holds just what the
    // reply caused.
    QCOMPARE(rig.View.StatusHistory.mid(2), (QStringList{"CONNESSIONE RIUSCITA", ""}));
    QVERIFY(rig.Link.RxBuffer().isEmpty());
    // The text that followed the reply in the same event, " and more", is dropped along with it:
    // both buffer and count start from zero for the transfer.
    QCOMPARE(rig.Link.RxTotal(), 0);
}

void TestDeviceLink::scriviFindsReplyLeftInBuffer() {
    TLinkRig rig;
    rig.Link.BScriviClick();
    rig.Port.Receive("AT+Conn");
    rig.RunTimer();
    QVERIFY(!rig.Link.LinkUp());
    QCOMPARE(rig.Link.RxBuffer(), QStringLiteral("AT+Conn"));

    // A new "Scrivi" does not clear what the failed attempt left behind: the 7 characters
    // "AT+Conn" from the first try and "esso" from the second together make up the reply.
    rig.Link.BScriviClick();
    rig.Port.Receive("esso");
    QVERIFY(rig.Link.LinkUp());
}

void TestDeviceLink::secondLeggiKeepsFirstExpiry() {
    TLinkRig rig;
    rig.Link.BleggiClick();  // the timer is enabled at 1000 ms
    rig.Clock.Advance(3000ms);
    rig.Link.BleggiClick();  // again at 5000 ms: no postponement
    QVERIFY(rig.Link.TimerRunning());
    // The first click enabled the timer at 1000 ms, so it is due at 6000 ms. Two clicks of 1000 ms
    // and the 3000 ms between them reach 5000 ms; 999 more give 5999, still running, and the last
    // one fires it. Had the second click restarted the timer, it would run until 10000 ms.
    rig.Clock.Advance(999ms);
    QVERIFY(rig.Link.TimerRunning());
    rig.Clock.Advance(1ms);
    QVERIFY(!rig.Link.TimerRunning());
    QCOMPARE(rig.Port.Writes().back().Bytes, QByteArray("AT+PC_SCON\n\r"));
    QCOMPARE(rig.Port.Writes().back().At, 6000ms);
}

void TestDeviceLink::resetSequence() {
    TLinkRig rig;
    rig.StartRead();
    rig.Port.Receive(SampleImage().first(1000));
    // Signal level, directory entry and volume are set to values other than the defaults, so that
    // the checks after Reset cannot pass on a rig that was never changed.
    rig.View.SignalLevel = 54;
    rig.Configuration.Directory.StoreEntry(7, QStringLiteral("ZIO"), QStringLiteral("333"));
    rig.Configuration.Settings.SetVolumeTx(9);

    QString linkTextDuringWait;
    int repaintsDuringWait = -1;
    bool buttonsDuringWait = true;
    // Overwrites its values at each sleep and so keeps those of the last one, the 2000 ms wait of
    // Reset. The -1 and true given above would make the checks fail if Reset did not sleep at all.
    rig.Clock.SetSleepObserver([&](std::chrono::milliseconds) {
        linkTextDuringWait = rig.View.LinkText;
        repaintsDuringWait = rig.View.Repaints;
        buttonsDuringWait = rig.View.ButtonsEnabled;
    });
    const int repaintsBefore = rig.View.Repaints;
    rig.Port.ClearRecords();
    rig.Link.BResetClick();

    // Even with the port already open, Reset closes it and opens it afresh before sending the
    // disconnect command, then closes it again after the wait.
    QCOMPARE(rig.Port.Events(), (QStringList{kClose, kOpen, kDisconnect, kClose}));
    QCOMPARE(rig.Clock.Sleeps().back(), 2000ms);
    QCOMPARE(linkTextDuringWait, QStringLiteral("SCONNESSO"));
    QCOMPARE(repaintsDuringWait, repaintsBefore + 1);
    QVERIFY(!buttonsDuringWait);
    QVERIFY(rig.View.ButtonsEnabled);
    QCOMPARE(rig.View.Status, QString());
    QCOMPARE(rig.View.TransferProgress, 0);
    QCOMPARE(rig.View.SignalLevel, 0);
    QCOMPARE(rig.View.EditorClears, 1);
    QVERIFY(rig.Link.RxBuffer().isEmpty());
    QCOMPARE(rig.Link.RxTotal(), 0);
    // 3 is the default transmit volume and the dial tone option is on by default: Reset puts the
    // model back to its defaults instead of merely zeroing it.
    QCOMPARE(rig.Configuration.Settings.VolumeTx(), 3);
    QVERIFY(rig.Configuration.Settings.OptionFlag(TDeviceSettings::DialTone));
    QCOMPARE(rig.Configuration.Directory.Entry(7), TDirectoryEntry());
}

void TestDeviceLink::resetDuringWriteStopsBlocks() {
    TLinkRig rig;
    rig.ConnectForWrite();
    rig.Port.ClearRecords();
    // Calls Reset from inside the write, at the point where the link processes messages after its
    // fourth block. The write loop is still on the stack at that time and goes on once Reset
    // returns.
    rig.View.OnProcessMessages = [&] {
        if (rig.View.MessageRuns == 4) {
            rig.Link.BResetClick();
        }
    };
    rig.RunTimer();

    // Reset has closed the port, so the fifth block fails with this error, and that is what ends
    // the write. The error passes through the timer event and lands in the view's list.
    QCOMPARE(rig.View.TimerErrors, QStringList{QStringLiteral("Port Not Open")});
    const QStringList events = rig.Port.Events();
    QCOMPARE(events.first(), kWrite);
    QCOMPARE(events.count(kDisconnect), 1);
    // The write command, four blocks and the four events of Reset: nine in all. The single
    // disconnect is the one Reset sends, as the interrupted write never reaches its own.
    QCOMPARE(events.size(), 1 + 4 + 4);
    QCOMPARE(events.mid(5), (QStringList{kClose, kOpen, kDisconnect, kClose}));
    QCOMPARE(rig.View.Status, QString());
    QCOMPARE(rig.View.LinkText, QStringLiteral("SCONNESSO"));
    QVERIFY(rig.View.ButtonsEnabled);
}

void TestDeviceLink::imageWithoutMarker() {
    TLinkRig rig;
    rig.Configuration.Settings.SetIdCode(5);
    rig.CompleteRead(ImageWithoutMarker());

    QCOMPARE(rig.View.Status, QStringLiteral("EEPROM NON INIZIALIZZATA!"));
    QVERIFY(!rig.View.ButtonsEnabled);
    // A refused image leaves the link as it was while reading: port open, receive processing on,
    // no disconnect command, buttons off. The 32768 bytes stay counted, so the next byte to arrive
    // sets off the same check again.
    QVERIFY(rig.Link.RxActive());
    QVERIFY(rig.Port.IsOpen());
    QCOMPARE(rig.Link.RxTotal(), 32768);
    QCOMPARE(rig.Port.Events().count(kDisconnect), 0);
    QCOMPARE(rig.Configuration.Settings.IdCode(), 5);

    // Emptied so that the second refusal can be seen; otherwise the text from the first would
    // still be standing there.
    rig.View.Status.clear();
    rig.Port.Receive("x");
    QCOMPARE(rig.View.Status, QStringLiteral("EEPROM NON INIZIALIZZATA!"));
    QVERIFY(!rig.View.ButtonsEnabled);

    // Reset is the step that gives the buttons back after a refusal.
    rig.Link.BResetClick();
    QVERIFY(rig.View.ButtonsEnabled);
    QVERIFY(!rig.Link.RxActive());
}

void TestDeviceLink::moreThanImageSize_data() {
    QTest::addColumn<int>("tail");
    QTest::newRow("a few bytes more") << 500;
    // Far more than the receive buffer's limit in one event. Bounding the buffer must not cut away
    // the image at its front before it has been decoded.
    QTest::newRow("a flood in the same event") << 10 * TDeviceLink::RxBufferLimit;
}

void TestDeviceLink::moreThanImageSize() {
    QFETCH(int, tail);
    TLinkRig rig;
    // The first 32768 bytes are decoded and whatever follows them is dropped, so neither buffer
    // nor count may hold on to the tail.
    rig.CompleteRead(SampleImage() + QByteArray(tail, 'Z'));
    QCOMPARE(rig.Configuration.Settings.IdCode(), 4);
    QCOMPARE(rig.Configuration.Directory.Entry(999).NumberText().trimmed(), QStringLiteral("112"));
    QVERIFY(rig.Link.RxBuffer().isEmpty());
    QCOMPARE(rig.Link.RxTotal(), 0);
    QCOMPARE(rig.View.LinkText, QStringLiteral("SCONNESSO"));
}

// The level shown is three times the reading, for example 18 x 3 = 54. The text takes the two
// characters after the tag and its space. shownAfterChunk has to be the index of the last chunk,
// or -1: the test expects an empty list of sleeps at any other chunk, and after a shown reading
// the list is no longer empty.
void TestDeviceLink::signalReadings_data() {
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<int>("shownAfterChunk");  // -1: never shown
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");

    QTest::newRow("two digits") << QList<QByteArray>{"+CSQ: 18,99\r\n"} << 0 << 54
                                << "Livello GSM: 18";
    // This line has 12 bytes, one fewer than a line with a two-digit level, and is shown when the
    // thirteenth byte arrives. The two characters taken for the text are then "5," while the level
    // is still worked out from 5: 5 x 3 = 15.
    QTest::newRow("one digit waits for one more byte")
        << QList<QByteArray>{"+CSQ: 5,99\r\n", "\r"} << 1 << 15 << "Livello GSM: 5,";
    // The level is not limited to the highest real one: 99 x 3 = 297, against 31 x 3 = 93 in the
    // next row.
    QTest::newRow("unmeasurable level shown full")
        << QList<QByteArray>{"+CSQ: 99,99\r\n"} << 0 << 297 << "Livello GSM: 99";
    QTest::newRow("highest level")
        << QList<QByteArray>{"+CSQ: 31,0\r\nOK"} << 0 << 93 << "Livello GSM: 31";
    // Showing a reading empties the whole buffer, so the second one of the chunk, 20, is lost.
    QTest::newRow("two readings in one chunk show the first")
        << QList<QByteArray>{"+CSQ: 12,99\r\n+CSQ: 20,99\r\n"} << 0 << 36 << "Livello GSM: 12";
    QTest::newRow("line split over two events")
        << QList<QByteArray>{"\r\n+CSQ: 2", "1,99\r\n"} << 1 << 63 << "Livello GSM: 21";
    QTest::newRow("text before the line")
        << QList<QByteArray>{"RING\r\n+CSQ: 07,99\r\n"} << 0 << 21 << "Livello GSM: 07";
    QTest::newRow("lower-case tag ignored")
        << QList<QByteArray>{"+csq: 18,99\r\n"} << -1 << 0 << "Livello GSM:";
    // The first line must be removed without being shown. If it stayed at the front of the buffer,
    // it would stand in the way of the valid line in the next chunk.
    QTest::newRow("level that is not digits is dropped")
        << QList<QByteArray>{"+CSQ: ab,99\r\n", "+CSQ: 10,99\r\n"} << 1 << 30 << "Livello GSM: 10";
}

void TestDeviceLink::signalReadings() {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(int, shownAfterChunk);
    TLinkRig rig;
    rig.Link.BleggiGSMClick();
    for (int i = 0; i < chunks.size(); ++i) {
        // A marker text: a shown reading clears the status line, which could not be told from a
        // line that was empty already.
        rig.View.Status = QStringLiteral("before");
        rig.Port.Receive(chunks[i]);
        const bool shown = i == shownAfterChunk;
        QCOMPARE(rig.Clock.Sleeps(),
                 shown ? std::vector{2000ms} : std::vector<std::chrono::milliseconds>{});
        if (shown) {
            QCOMPARE(rig.View.Status, QString());
            QVERIFY(rig.Link.RxBuffer().isEmpty());
            QCOMPARE(rig.Link.RxTotal(), 0);
        }
    }
    QTEST(rig.View.SignalLevel, "level");
    QTEST(rig.View.SignalText, "text");
}

void TestDeviceLink::idleInputKeepsOnlyRecentPart_data() {
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<QChar>("firstKept");

    // These letters hold for a limit above 40000 and not above 70000: then 40000 bytes of 'd'
    // leave room for the end of the 'c' chunk, while 70000 bytes of 'd' fill everything that is
    // kept. Changing IdleBufferLimit beyond that range means changing the rows.
    QTest::newRow("chunks smaller than what is kept") << 40000 << QChar(u'c');
    QTest::newRow("chunks larger than what is kept") << 70000 << QChar(u'd');
}

void TestDeviceLink::idleInputKeepsOnlyRecentPart() {
    QFETCH(int, chunkSize);
    TLinkRig rig;
    rig.CompleteRead(SampleImage());
    QVERIFY(!rig.Link.RxActive());

    QByteArray last;
    for (char fill = 'a'; fill < 'e'; ++fill) {
        last = QByteArray(chunkSize, fill);
        rig.Port.Receive(last);
    }
    // The count takes in all bytes received, 160000 or 280000, although the buffer has been cut.
    // Code must not take the count for the length of the buffer.
    QCOMPARE(rig.Link.RxTotal(), 4 * chunkSize);
    QCOMPARE(rig.Link.RxBuffer().size(), TDeviceLink::IdleBufferLimit);
    // The smaller of the two, since a chunk of 70000 bytes is itself larger than what is kept;
    // then just its end can be compared.
    const qsizetype lastKept = std::min(chunkSize, TDeviceLink::IdleBufferLimit);
    QCOMPARE(rig.Link.RxBuffer().right(lastKept), QString::fromLatin1(last.right(lastKept)));
    QTEST(rig.Link.RxBuffer().front(), "firstKept");

    // The next read starts from an empty buffer and completes as usual.
    rig.Port.ClearRecords();
    // The sample image holds code 4, so starting from another value proves that this second read
    // was really decoded.
    rig.Configuration.Settings.SetIdCode(1);
    rig.CompleteRead(SampleImage());
    QCOMPARE(rig.Configuration.Settings.IdCode(), 4);
}

void TestDeviceLink::floodStaysBounded_data() {
    QTest::addColumn<TScenario>("state");
    QTest::addColumn<int>("bound");
    QTest::addColumn<QString>("status");

    const QString refused = QStringLiteral("EEPROM NON INIZIALIZZATA!");
    // With receive processing on, the flood soon counts as an image without its marker.
    QTest::newRow("signal watch") << TScenario([](TLinkRig& r) { r.Link.BleggiGSMClick(); })
                                  << int(TEepromImage::Size) << refused;
    QTest::newRow("after a refused image")
        << TScenario([](TLinkRig& r) { r.CompleteRead(ImageWithoutMarker()); })
        << int(TEepromImage::Size) << refused;
    QTest::newRow("reading") << TScenario([](TLinkRig& r) { r.StartRead(); })
                             << int(TEepromImage::Size) << refused;
    QTest::newRow("handshake after Scrivi") << TScenario([](TLinkRig& r) { r.Link.BScriviClick(); })
                                            << int(TEepromImage::Size) << refused;
    QTest::newRow("link up") << TScenario([](TLinkRig& r) { r.ConnectForRead(); })
                             << TDeviceLink::IdleBufferLimit << "";
    QTest::newRow("idle after a read")
        << TScenario([](TLinkRig& r) { r.CompleteRead(SampleImage()); })
        << TDeviceLink::IdleBufferLimit << "";
}

void TestDeviceLink::floodStaysBounded() {
    QFETCH(TScenario, state);
    QFETCH(int, bound);
    TLinkRig rig;
    state(rig);
    // Not zero in each row: after a refused image the 32768 bytes of that image are already
    // counted.
    const int countBefore = rig.Link.RxTotal();

    qsizetype largest = 0;
    for (int i = 0; i < kFloodChunks; ++i) {
        rig.Port.Receive(kFloodText);
        // Measured after each chunk and not just at the end, so that a buffer which grows too far
        // and is cut later is caught as well.
        largest = std::max(largest, rig.Link.RxBuffer().size());
    }
    QVERIFY2(largest <= bound, qPrintable(QString::number(largest)));
    QCOMPARE(rig.Link.RxTotal(), countBefore + kFloodChunks * kFloodChunk);
    QTEST(rig.View.Status, "status");
}

void TestDeviceLink::linkWorksAfterFlood_data() {
    QTest::addColumn<TScenario>("state");
    QTest::addColumn<TOutcomeOf>("then");
    QTest::addColumn<QString>("outcome");

    const QList<std::pair<const char*, TScenario>> states{
        {"signal watch", [](TLinkRig& r) { r.Link.BleggiGSMClick(); }},
        {"refused image", [](TLinkRig& r) { r.CompleteRead(ImageWithoutMarker()); }},
        {"handshake after Scrivi", [](TLinkRig& r) { r.Link.BScriviClick(); }},
        {"idle after a read", [](TLinkRig& r) { r.CompleteRead(SampleImage()); }},
    };
    // The follow-ups run on four states, giving twelve rows. "Leggi" has to work straight after
    // the flood; the other two go through Reset first. The first result carries code 4 and number
    // 112 from the sample image, the second the reading 21 with its level 63.
    const QList<std::tuple<const char*, TOutcomeOf, QString>> followUps{
        {"Leggi reads an image",
         [](TLinkRig& r) {
             r.CompleteRead(SampleImage());
             return QStringLiteral("%1 %2 %3")
                 .arg(r.Configuration.Settings.IdCode())
                 .arg(r.Configuration.Directory.Entry(999).NumberText().trimmed(), r.View.LinkText);
         },
         "4 112 SCONNESSO"},
        {"Reset, signal Leggi shows a reading",
         [](TLinkRig& r) {
             r.Link.BResetClick();
             r.Link.BleggiGSMClick();
             r.Port.Receive("+CSQ: 21,99\r\n");
             return QStringLiteral("%1 %2").arg(r.View.SignalText).arg(r.View.SignalLevel);
         },
         "Livello GSM: 21 63"},
        {"Reset, Scrivi writes the image",
         [](TLinkRig& r) {
             r.Link.BResetClick();
             // Reset has just sent a disconnect command of its own; clearing the records keeps it
             // out of the sum: connect 12, write command 7, image 32768, disconnect 12.
             r.Port.ClearRecords();
             r.ConnectForWrite();
             r.RunTimer();
             return QStringLiteral("%1 %2").arg(r.Port.Written().size()).arg(r.View.LinkText);
         },
         QStringLiteral("%1 SCONNESSO").arg(12 + 7 + 32768 + 12)},
    };
    for (const auto& [stateName, state] : states) {
        for (const auto& [followUpName, then, outcome] : followUps) {
            QTest::addRow("%s; %s", stateName, followUpName) << state << then << outcome;
        }
    }
}

void TestDeviceLink::linkWorksAfterFlood() {
    QFETCH(TScenario, state);
    QFETCH(TOutcomeOf, then);
    TLinkRig rig;
    state(rig);
    for (int i = 0; i < kFloodChunks; ++i) {
        rig.Port.Receive(kFloodText);
    }
    QTEST(then(rig), "outcome");
    QCOMPARE(rig.View.TimerErrors, QStringList());
}

void TestDeviceLink::startedAgainIsNew_data() {
    QTest::addColumn<TScenario>("before");

    QTest::newRow("handshake, timer running")
        << TScenario([](TLinkRig& r) { r.Link.BleggiClick(); });
    QTest::newRow("part of an image received") << TScenario([](TLinkRig& r) {
        r.StartRead();
        r.Port.Receive(SampleImage().first(1000));
    });
    QTest::newRow("refused image and more") << TScenario([](TLinkRig& r) {
        r.CompleteRead(ImageWithoutMarker());
        r.Port.Receive(kFloodText);
    });
    QTest::newRow("signal watch, half a line") << TScenario([](TLinkRig& r) {
        r.Link.BleggiGSMClick();
        r.Port.Receive("+CSQ: 1");
    });
    // Two steps take the selection from COM1 to COM3. As the caption is part of what Observed
    // returns, a restart has to bring back COM1.
    QTest::newRow("another port open") << TScenario([](TLinkRig& r) {
        r.Link.BComClick();
        r.Link.BComClick();
        r.Link.BleggiGSMClick();
    });
    // The second argument is the number of writes that still succeed, so the failure hits a block
    // in the middle of the image. The later comparison, which includes a full write, can hold just
    // if nothing of that failure outlives the restart.
    QTest::newRow("write stopped by a failing block") << TScenario([](TLinkRig& r) {
        r.ConnectForWrite();
        r.Port.SetWriteFailure(QStringLiteral("WriteFile function failed (Error: 5)"), 5);
        r.RunTimer();
    });
    QTest::newRow("Reset during link up") << TScenario([](TLinkRig& r) {
        r.ConnectForRead();
        r.Link.BResetClick();
    });
}

// A link started again (the window closed and opened anew) goes the same way as a new one.
void TestDeviceLink::startedAgainIsNew() {
    QFETCH(TScenario, before);
    TLinkRig used;
    before(used);
    used.Restart();
    TLinkRig fresh;
    // Compared before anything else is done, so a leftover shows up directly. The second
    // comparison, after the same sequence on both rigs, catches state that Observed does not list
    // but that changes what the link does.
    QCOMPARE(Observed(used), Observed(fresh));

    // A read, a signal reading and a write on the same link, one after the other. In virtual time
    // the connect command goes out at 1000 ms and the reply comes at 4000 ms; its wait of 2000 ms
    // ends at 6000 ms, just when the 5000 ms timer falls due.
    for (TLinkRig* rig : {&used, &fresh}) {
        rig->Link.BleggiClick();
        rig->Clock.Advance(3000ms);
        rig->Reply();
        rig->RunTimer();
        rig->Port.Receive(SampleImage());
        rig->Link.BleggiGSMClick();
        rig->Port.Receive("+CSQ: 18,99\r\n");
        rig->ConnectForWrite();
        rig->RunTimer();
    }
    QCOMPARE(Observed(used), Observed(fresh));
}

void TestDeviceLink::hoursOfIdleReadingsAreNotAnImage_data() {
    QTest::addColumn<TScenario>("action");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("linkUp");
    QTest::addColumn<int>("signalLevel");

    QTest::newRow("Scrivi connects and writes") << TScenario([](TLinkRig& r) {
        r.Link.BScriviClick();
        r.Reply();
        r.RunTimer();
    }) << "" << true << 0;
    // Level 63 is 21 x 3: the new reading is shown and not one of the many 18s received before.
    // linkUp is true in this row without a new handshake, because a completed read leaves it set.
    QTest::newRow("signal Leggi shows the next reading") << TScenario([](TLinkRig& r) {
        r.Link.BleggiGSMClick();
        r.Port.Receive("+CSQ: 21,99\r\n");
    }) << "" << true << 63;
}

// After a read the port stays open and the readings the dialer keeps sending are only kept;
// after a few hours they add up to more than an image.
void TestDeviceLink::hoursOfIdleReadingsAreNotAnImage() {
    QFETCH(TScenario, action);
    QFETCH(QString, status);
    QFETCH(bool, linkUp);
    QFETCH(int, signalLevel);
    TLinkRig rig;
    rig.CompleteRead(SampleImage());
    // 3000 lines of 13 bytes are 39000 bytes, more than the 32768 of an image. Were that old count
    // still in force when receive processing comes back on, the text would be checked as an image
    // and refused.
    for (int i = 0; i < 3000; ++i) {
        rig.Port.Receive("+CSQ: 18,99\r\n");
    }
    QVERIFY(rig.Link.RxTotal() > TEepromImage::Size);
    rig.Port.ClearRecords();

    action(rig);
    QCOMPARE(rig.View.Status, status);
    // The whole history is searched, since a refusal could appear briefly and be overwritten
    // before the final status is read.
    QVERIFY(!rig.View.StatusHistory.contains(QStringLiteral("EEPROM NON INIZIALIZZATA!")));
    QCOMPARE(rig.Link.LinkUp(), linkUp);
    QCOMPARE(rig.View.SignalLevel, signalLevel);
}

// A reading that arrived while receive processing was off stays in the buffer and is shown by
// the first receive event after the signal "Leggi".
void TestDeviceLink::readingKeptAfterAReadIsShown() {
    TLinkRig rig;
    rig.CompleteRead(SampleImage());
    // Receive processing is off after the read, so the line is stored and the level stays 0. The
    // event below brings no reading itself; the 54 can come just from the stored 18.
    rig.Port.Receive("+CSQ: 18,99\r\n");
    QCOMPARE(rig.View.SignalLevel, 0);

    rig.Link.BleggiGSMClick();
    rig.Port.Receive("\r\n");
    QCOMPARE(rig.View.SignalLevel, 54);
    QCOMPARE(rig.View.SignalText, QStringLiteral("Livello GSM: 18"));
    QVERIFY(rig.Link.RxBuffer().isEmpty());
}

void TestDeviceLink::portErrors_data() {
    QTest::addColumn<TScenario>("action");
    QTest::addColumn<QString>("message");
    // Only Reset gets as far as the status line and the model before it opens the port; it
    // leaves the link idle all the same, so that another port can be chosen.
    QTest::addColumn<QString>("statusAfter");
    QTest::addColumn<int>("idCodeAfter");
    QTest::addColumn<bool>("buttonsAfter");
    QTest::addColumn<QString>("linkTextAfter");
    // "RIPROVA", 7, false and "CONNESSO" are the values the test sets beforehand: a "Leggi" or
    // "Scrivi" that cannot open the port leaves all of them alone. Reset changes all four, giving
    // default code 1, even though it ends in the same kind of error.
    QTest::newRow("Leggi, port missing") << TScenario([](TLinkRig& r) { r.Link.BleggiClick(); })
                                         << "Unable to open com port (Error: 2)"
                                         << "RIPROVA" << 7 << false << "CONNESSO";
    QTest::newRow("Scrivi, port in use") << TScenario([](TLinkRig& r) { r.Link.BScriviClick(); })
                                         << "Unable to open com port (Error: 5)"
                                         << "RIPROVA" << 7 << false << "CONNESSO";
    QTest::newRow("Reset, port missing") << TScenario([](TLinkRig& r) { r.Link.BResetClick(); })
                                         << "Unable to open com port (Error: 2)"
                                         << "" << 1 << true << "SCONNESSO";
}

void TestDeviceLink::portErrors() {
    QFETCH(TScenario, action);
    QFETCH(QString, message);
    TLinkRig rig;
    rig.Configuration.Settings.SetIdCode(7);
    rig.View.Status = QStringLiteral("RIPROVA");
    rig.View.LinkText = QStringLiteral("CONNESSO");
    rig.View.ButtonsEnabled = false;
    rig.Port.SetOpenFailure(message);

    QString raised;
    // An error from a click is thrown to the caller, unlike one from the timer event, which the
    // view collects. It is caught here so that the state after it can be checked too.
    try {
        action(rig);
    } catch (const TError& error) {
        raised = error.Message();
    }
    QCOMPARE(raised, message);
    QVERIFY(!rig.Port.IsOpen());
    QCOMPARE(rig.Port.Writes().size(), size_t(0));
    QVERIFY(!rig.Link.TimerRunning());
    QVERIFY(!rig.Link.AwaitingHandshake());
    QVERIFY(!rig.Link.RxActive());
    QTEST(rig.View.ButtonsEnabled, "buttonsAfter");
    QTEST(rig.View.LinkText, "linkTextAfter");
    QTEST(rig.View.Status, "statusAfter");
    QTEST(rig.Configuration.Settings.IdCode(), "idCodeAfter");
}

void TestDeviceLink::resetOutOfReachLeavesTheLinkIdle_data() {
    QTest::addColumn<bool>("portGone");
    QTest::addColumn<QString>("message");
    QTest::newRow("port gone") << true << "Unable to open com port (Error: 2)";
    QTest::newRow("disconnect refused") << false << "WriteFile function failed (Error: 5)";
}

// The dialer vanished while its image arrived. Reset cannot tell it to disconnect, but the
// link goes idle and the buttons come back: another port can be chosen and read.
void TestDeviceLink::resetOutOfReachLeavesTheLinkIdle() {
    QFETCH(bool, portGone);
    QFETCH(QString, message);
    TLinkRig rig;
    rig.StartRead();
    rig.Port.Receive(QByteArray(1000, 'A'));
    QVERIFY(!rig.View.ButtonsEnabled);
    rig.Port.ClearRecords();
    // Two points of failure in the same sequence: Reset closes the port and opens it again, which
    // fails in the first case; in the second the port opens and the disconnect command is what
    // fails.
    if (portGone) {
        rig.Port.SetOpenFailure(message);
    } else {
        rig.Port.SetWriteFailure(message);
    }

    QString raised;
    try {
        rig.Link.BResetClick();
    } catch (const TError& error) {
        raised = error.Message();
    }
    QCOMPARE(raised, message);
    // A refused write does not count as written, so this holds in both cases.
    QCOMPARE(rig.Port.Written(), QByteArray());
    QVERIFY(!rig.Link.RxActive());
    QVERIFY(!rig.Link.AwaitingHandshake());
    QVERIFY(rig.View.ButtonsEnabled);
    QCOMPARE(rig.View.LinkText, QStringLiteral("SCONNESSO"));
    QCOMPARE(rig.View.Status, QString());
    QCOMPARE(rig.View.Outcomes.back(), TLinkOutcome::PortError);

    // Another port, and a read there goes as any read does.
    rig.Port.SetOpenFailure(QString());
    rig.Port.SetWriteFailure(QString());
    rig.Link.BComClick();
    rig.Port.ClearRecords();
    // Starts from the state Reset left behind, without a restart. The 1000 bytes received before
    // must not count towards the new image, or the read would end too early and decode the wrong
    // bytes.
    rig.CompleteRead(SampleImage());
    QVERIFY(rig.Port.Events().contains(QStringLiteral("open COM2")));
    QCOMPARE(rig.Port.Written(), LinkProtocol::ConnectCommand.toByteArray() +
                                     LinkProtocol::ReadPrefix.toByteArray() +
                                     LinkProtocol::ReadCommand.toByteArray() +
                                     LinkProtocol::DisconnectCommand.toByteArray());
    QCOMPARE(rig.Configuration.Settings.IdCode(), 4);
    QVERIFY(rig.View.ButtonsEnabled);
}

void TestDeviceLink::writeCommandFailure() {
    TLinkRig rig;
    rig.ConnectForWrite();
    rig.Port.SetWriteFailure(QStringLiteral("WriteFile function failed (Error: 5)"));
    rig.RunTimer();

    // A refused write command is handled by the link itself and reported in the status line, so it
    // does not reach the view's timer errors. A refused block or a closed port at the start of a
    // read does.
    QCOMPARE(rig.View.TimerErrors, QStringList());
    QCOMPARE(rig.View.Status, QStringLiteral("SCRITTURA NON RIUSCITA"));
    // The single write is the connect command from the handshake. Link text, pending flag and open
    // port stay as they were, since no data has gone out yet.
    QCOMPARE(rig.Port.Writes().size(), size_t(1));
    QVERIFY(rig.View.ButtonsEnabled);
    QCOMPARE(rig.View.LinkText, QStringLiteral("CONNESSO"));
    QVERIFY(rig.Link.WritePending());
    QVERIFY(rig.Port.IsOpen());
}

void TestDeviceLink::readStartAfterResetFails() {
    TLinkRig rig;
    rig.ConnectForRead();
    rig.Link.BResetClick();
    // Reset closed the port but left linkUp, readPending and the timer alone, so the timer tries
    // to start the read and meets a closed port. readPending is still set afterwards because the
    // read never began.
    rig.RunTimer();

    QCOMPARE(rig.View.TimerErrors, QStringList{QStringLiteral("Port Not Open")});
    QVERIFY(rig.View.ButtonsEnabled);
    QCOMPARE(rig.View.Status, QString());
    QVERIFY(rig.Link.ReadPending());
}

// The image completes and the disconnect command that follows fails: the error reaches the
// view once and goes on to the port, which then stops its receive events.
void TestDeviceLink::receiveEventFailureGoesToViewAndPort() {
    TLinkRig rig;
    rig.StartRead();
    const QString message = QStringLiteral("WriteFile function failed (Error: 5)");
    // Set once the read has started, so the next write, the disconnect command after the image, is
    // the one that fails.
    rig.Port.SetWriteFailure(message);

    QString raisedToPort;
    try {
        rig.Port.Receive(SampleImage());
    } catch (const TError& error) {
        raisedToPort = error.Message();
    }
    QCOMPARE(raisedToPort, message);
    QCOMPARE(rig.View.ReceiveErrors, QStringList{message});
    QCOMPARE(rig.View.TimerErrors, QStringList());
    // PortError stands alone: although the image was complete, the read is not also reported as
    // Done when its disconnect fails.
    QCOMPARE(rig.View.Outcomes, QList<TLinkOutcome>{TLinkOutcome::PortError});
}

void TestDeviceLink::outcomes_data() {
    QTest::addColumn<TScenario>("scenario");
    QTest::addColumn<TOutcomes>("outcomes");

    QTest::newRow("read to its end")
        << TScenario([](TLinkRig& r) { r.CompleteRead(SampleImage()); })
        << TOutcomes{TLinkOutcome::Done};
    QTest::newRow("write to its end") << TScenario([](TLinkRig& r) {
        r.ConnectForWrite();
        r.RunTimer();
    }) << TOutcomes{TLinkOutcome::Done};
    QTest::newRow("no reply") << TScenario([](TLinkRig& r) {
        r.Link.BleggiClick();
        r.RunTimer();
    }) << TOutcomes{TLinkOutcome::NoAnswer};
    // Each check of a refused image reports the outcome again, so the extra byte gives a second
    // entry. The phase, in contrast, is announced once, as the rows of phases show.
    QTest::newRow("image without marker, checked twice") << TScenario([](TLinkRig& r) {
        r.CompleteRead(QByteArray(SampleImage()).replace(0, 1, "\n"));
        r.Port.Receive("x");
    }) << TOutcomes{TLinkOutcome::Uninitialised, TLinkOutcome::Uninitialised};
    QTest::newRow("write command refused") << TScenario([](TLinkRig& r) {
        r.ConnectForWrite();
        r.Port.SetWriteFailure(QStringLiteral("WriteFile function failed (Error: 5)"));
        r.RunTimer();
    }) << TOutcomes{TLinkOutcome::WriteRefused};
    QTest::newRow("port missing at Leggi") << TScenario([](TLinkRig& r) {
        r.Port.SetOpenFailure(QStringLiteral("Unable to open com port (Error: 2)"));
        r.Link.BleggiClick();
    }) << TOutcomes{TLinkOutcome::PortError};
    QTest::newRow("block refused during a write") << TScenario([](TLinkRig& r) {
        r.ConnectForWrite();
        r.Port.SetWriteFailure(QStringLiteral("WriteFile function failed (Error: 5)"), 3);
        r.RunTimer();
    }) << TOutcomes{TLinkOutcome::PortError};
    QTest::newRow("read start after Reset") << TScenario([](TLinkRig& r) {
        r.ConnectForRead();
        r.Link.BResetClick();
        r.RunTimer();
    }) << TOutcomes{TLinkOutcome::PortError};
    QTest::newRow("still reading") << TScenario([](TLinkRig& r) {
        r.StartRead();
        r.Port.Receive(SampleImage().first(1000));
    }) << TOutcomes{};
    // Neither Reset nor the signal reading counts as an operation with an end, so the list stays
    // empty here. With a port error Reset does report an outcome; see
    // resetOutOfReachLeavesTheLinkIdle.
    QTest::newRow("Reset and a signal reading end nothing") << TScenario([](TLinkRig& r) {
        r.Link.BResetClick();
        r.Link.BleggiGSMClick();
        r.Port.Receive("+CSQ: 18,99\r\n");
    }) << TOutcomes{};
}

// Each end is reported once, after everything the operation does, its closing wait included.
void TestDeviceLink::outcomes() {
    QFETCH(TScenario, scenario);
    TLinkRig rig;
    int sleepsAfterTheEnd = 0;
    // Counts waits that begin after an outcome is known. A scenario must therefore not start
    // another operation that waits once one has ended, or that wait would be counted against the
    // first.
    rig.Clock.SetSleepObserver([&](std::chrono::milliseconds) {
        if (!rig.View.Outcomes.isEmpty()) {
            ++sleepsAfterTheEnd;
        }
    });
    try {
        scenario(rig);
    } catch (const TError&) {
    }
    QTEST(rig.View.Outcomes, "outcomes");
    QCOMPARE(sleepsAfterTheEnd, 0);
}

void TestDeviceLink::phases_data() {
    QTest::addColumn<TScenario>("scenario");
    // Each phase as the view got it, with what the port had written last by then.
    QTest::addColumn<QStringList>("phases");

    const QString connecting = QStringLiteral("connecting after connect");
    const QString linked = QStringLiteral("linked after connect");
    const QString reading = QStringLiteral("reading after read");
    const QString idleAfterDisconnect = QStringLiteral("idle after disconnect");
    const QString closingWait = QStringLiteral("closing wait after disconnect");
    // Builds a scenario in which the given number of writes succeed before one fails: 0 refuses
    // the write command itself, 3 lets it through and fails on a block. The count is captured by
    // value because the returned function runs after this call is over.
    const auto failingWrite = [](int successfulWrites) {
        return [successfulWrites](TLinkRig& r) {
            r.ConnectForWrite();
            r.Port.SetWriteFailure(QStringLiteral("WriteFile function failed (Error: 5)"),
                                   successfulWrites);
            r.RunTimer();
        };
    };

    // The text after each phase fixes the order: "reading" comes once the read command has been
    // written, "closing wait" once the disconnect command has, and "idle" after the wait that
    // follows.
    QTest::newRow("read") << TScenario([](TLinkRig& r) {
        r.CompleteRead(SampleImage());
    }) << QStringList{connecting, linked, reading, closingWait, idleAfterDisconnect};
    QTest::newRow("write") << TScenario([](TLinkRig& r) {
        r.ConnectForWrite();
        r.RunTimer();
    }) << QStringList{connecting, linked, "writing after write", closingWait, idleAfterDisconnect};
    QTest::newRow("failed handshake") << TScenario([](TLinkRig& r) {
        r.Link.BleggiClick();
        r.RunTimer();
    }) << QStringList{connecting, "failed handshake after disconnect", idleAfterDisconnect};
    QTest::newRow("uninitialised image, checked again, then Reset")
        << TScenario([](TLinkRig& r) {
               r.CompleteRead(ImageWithoutMarker());
               r.Port.Receive("x");
               r.Link.BResetClick();
           })
        << QStringList{connecting, linked, reading, "uninitialised image after read",
                       idleAfterDisconnect};
    QTest::newRow("signal watch, a reading, then Reset") << TScenario([](TLinkRig& r) {
        r.Link.BleggiGSMClick();
        r.Port.Receive("+CSQ: 18,99\r\n");
        r.Link.BResetClick();
    }) << QStringList{"signal watch after nothing", idleAfterDisconnect};
    // The signal "Leggi" does not take over from a read in progress: no "signal watch" is
    // announced and the phase stays at reading.
    QTest::newRow("signal Leggi during a read") << TScenario([](TLinkRig& r) {
        r.StartRead();
        r.Link.BleggiGSMClick();
    }) << QStringList{connecting, linked, reading};
    QTest::newRow("signal Leggi while the link is up: the read still starts")
        << TScenario([](TLinkRig& r) {
               r.ConnectForRead();
               r.Link.BleggiGSMClick();
               r.RunTimer();
           })
        << QStringList{connecting, linked, reading};
    // Receive processing is on during the handshake, so a full image arriving then is decoded
    // without a reply. The phases go from connecting to the closing wait, with neither linked nor
    // reading between them.
    QTest::newRow("an image's worth during the handshake") << TScenario([](TLinkRig& r) {
        r.Link.BleggiClick();
        r.Port.Receive(SampleImage());
    }) << QStringList{connecting, closingWait, idleAfterDisconnect};
    QTest::newRow("Reset while idle")
        << TScenario([](TLinkRig& r) { r.Link.BResetClick(); }) << QStringList{};
    QTest::newRow("Reset during a read") << TScenario([](TLinkRig& r) {
        r.StartRead();
        r.Port.Receive(SampleImage().first(1000));
        r.Link.BResetClick();
    }) << QStringList{connecting, linked, reading, idleAfterDisconnect};
    QTest::newRow("Reset during the handshake: the timer still fires")
        << TScenario([](TLinkRig& r) {
               r.Link.BleggiClick();
               r.Link.BResetClick();
               r.RunTimer();
           })
        << QStringList{connecting, idleAfterDisconnect, "failed handshake after disconnect",
                       idleAfterDisconnect};
    // Reset announces no idle phase here, because linkUp, the pending write and the timer are
    // still there and the transfer will be attempted.
    QTest::newRow("Reset during link up: the transfer is still due") << TScenario([](TLinkRig& r) {
        r.ConnectForWrite();
        r.Link.BResetClick();
    }) << QStringList{connecting, linked};
    QTest::newRow("Reset between write blocks") << TScenario([](TLinkRig& r) {
        r.ConnectForWrite();
        r.View.OnProcessMessages = [&r] {
            if (r.View.MessageRuns == 4) {
                r.Link.BResetClick();
            }
        };
        r.RunTimer();
    }) << QStringList{connecting, linked, "writing after write", idleAfterDisconnect};
    QTest::newRow("port missing at Leggi") << TScenario([](TLinkRig& r) {
        r.Port.SetOpenFailure(QStringLiteral("Unable to open com port (Error: 2)"));
        r.Link.BleggiClick();
    }) << QStringList{};
    QTest::newRow("write command refused: the link stays up")
        << TScenario(failingWrite(0)) << QStringList{connecting, linked};
    QTest::newRow("block refused: the write stays where it failed")
        << TScenario(failingWrite(3)) << QStringList{connecting, linked, "writing after write"};
    QTest::newRow("disconnect refused at the image's end") << TScenario([](TLinkRig& r) {
        r.StartRead();
        r.Port.SetWriteFailure(QStringLiteral("WriteFile function failed (Error: 5)"));
        r.Port.Receive(SampleImage());
    }) << QStringList{connecting, linked, reading};
    // "idle after read" shows that Reset could not write its disconnect command: the read command
    // is still the last write, and the link goes idle all the same.
    QTest::newRow("Reset with the port gone, during a read") << TScenario([](TLinkRig& r) {
        r.StartRead();
        r.Port.SetOpenFailure(QStringLiteral("Unable to open com port (Error: 2)"));
        r.Link.BResetClick();
    }) << QStringList{connecting, linked, reading, "idle after read"};
}

// The view hears every change of phase once, in order, as the step that makes it is done.
void TestDeviceLink::phases() {
    QFETCH(TScenario, scenario);
    TLinkRig rig;
    QStringList seen;
    rig.View.OnPhaseChanged = [&](TLinkPhase phase) {
        seen << PhaseName(phase) + QStringLiteral(" after ") + LastWrite(rig.Port);
        // The link's own phase must already be the new one when the view is told, as a view may
        // ask for it from inside the callback. On a mismatch QCOMPARE leaves just this lambda; the
        // test goes on but is marked as failed.
        QCOMPARE(rig.Link.Phase(), phase);
    };
    try {
        scenario(rig);
    } catch (const TError&) {
    }
    QTEST(seen, "phases");
}

void TestDeviceLink::imageHandedOver_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QList<QByteArray>>("handedOver");

    QTest::newRow("configured image") << SampleImage() << QList<QByteArray>{SampleImage()};
    QTest::newRow("bytes no text keeps")
        << ImageWithOddBytes() << QList<QByteArray>{ImageWithOddBytes()};
    QTest::newRow("more than an image: its first 32768 bytes") << SampleImage() + "+CSQ: 18,99\r\n"
                                                               << QList<QByteArray>{SampleImage()};
    // A read counts as complete one byte short of the full 32768. The view then gets the 32767
    // bytes that came, without padding.
    QTest::newRow("complete at 32767 bytes")
        << SampleImage().first(32767) << QList<QByteArray>{SampleImage().first(32767)};
    QTest::newRow("no marker: nothing") << ImageWithoutMarker() << QList<QByteArray>{};
}

// The bytes a read decoded go to the view as they arrived, before the disconnect command goes
// out: a command line interrupted while that command drains still has the image to keep.
void TestDeviceLink::imageHandedOver() {
    QFETCH(QByteArray, sent);
    TLinkRig rig;
    QStringList lastWritesAtHandover;
    // Notes the last write at the moment of the handover. "read" means the disconnect command had
    // not gone out yet; in the row without an image the list stays empty.
    rig.View.OnImageReceived = [&] { lastWritesAtHandover << LastWrite(rig.Port); };
    rig.CompleteRead(sent);
    QTEST(rig.View.Images, "handedOver");
    QCOMPARE(lastWritesAtHandover,
             rig.View.Images.isEmpty() ? QStringList{} : QStringList{QStringLiteral("read")});
}

void TestDeviceLink::blockPacing_data() {
    // How long the port takes to say a block's write is done.
    QTest::addColumn<std::chrono::milliseconds>("writeTakes");
    QTest::addColumn<std::chrono::milliseconds>("lineWait");  // slept before each pause
    QTest::addColumn<std::chrono::milliseconds>("period");    // from block to block

    // The rows follow two sums: the line wait is 267 ms less the time the write took, but not
    // below 0, and the period is the larger of the two times plus 400 ms. A write of 100 ms leaves
    // 167 to wait and gives 667; one of 300 leaves nothing and gives 700.
    QTest::newRow("done at once (a pseudo-terminal, a buffering driver)") << 0ms << 267ms << 667ms;
    QTest::newRow("done with part of the block still buffered") << 100ms << 167ms << 667ms;
    QTest::newRow("done once the block has left the line") << 267ms << 0ms << 667ms;
    QTest::newRow("slower than the line") << 300ms << 0ms << 700ms;
}

// No block, and no disconnect command, starts sooner than the block before it can have left a
// 9600 baud line (10 bits a byte) plus its 400 ms pause, whatever the port says of its writes.
void TestDeviceLink::blockPacing() {
    using std::chrono::milliseconds;
    QFETCH(milliseconds, writeTakes);
    QFETCH(milliseconds, lineWait);
    QFETCH(milliseconds, period);
    TLinkRig rig;
    rig.ConnectForWrite();
    rig.Port.ClearRecords();
    const size_t sleepsBefore = rig.Clock.Sleeps().size();
    // Moving the clock forward inside the write plays a port that takes its time. This is not a
    // sleep of the link, so it does not appear among the recorded sleeps, and the command writes,
    // being shorter than a block, take no time.
    rig.Port.SetWriteObserver([&](QByteArrayView bytes) {
        if (bytes.size() == LinkProtocol::WriteBlockSize) {
            rig.Clock.Advance(writeTakes);
        }
    });
    rig.RunTimer();

    const auto& writes = rig.Port.Writes();
    QCOMPARE(writes.size(), size_t(1 + 128 + 1));
    // 256 bytes of 10 bits at 9.6 bits per millisecond take about 266.7 ms. The link's 267 ms is
    // that figure rounded up, so the comparison is made in fractions of a millisecond.
    const auto onTheLine = std::chrono::duration<double, std::milli>(256 * 10 / 9.6);
    // Index 1 is the first block and index 129 the disconnect command, which waits a further 1000
    // ms: 1400 instead of 400 on top of the line time.
    for (size_t k = 2; k <= 129; ++k) {
        const auto after = k == 129 ? 1400ms : 400ms;
        QVERIFY2(writes[k].At - writes[k - 1].At >= onTheLine + after,
                 qPrintable(QStringLiteral("write %1").arg(k)));
    }
    for (size_t k = 2; k <= 128; ++k) {
        QCOMPARE(writes[k].At - writes[k - 1].At, period);
    }
    QCOMPARE(writes[129].At - writes[128].At, period + 1000ms);

    std::vector<milliseconds> expectedSleeps{500ms, 500ms, 1000ms};
    for (int block = 0; block < 128; ++block) {
        // When the write took as long as the line or longer, the link must skip the wait
        // altogether; a sleep of 0 ms would appear in the record and fail the comparison.
        if (lineWait > 0ms) {
            expectedSleeps.push_back(lineWait);
        }
        expectedSleeps.push_back(400ms);
    }
    expectedSleeps.insert(expectedSleeps.end(), {1000ms, 12000ms});
    QCOMPARE(std::vector(rig.Clock.Sleeps().begin() + sleepsBefore, rig.Clock.Sleeps().end()),
             expectedSleeps);
}

// An open port alone does not call for the command: during the signal watch and after a read the
// port is open, yet nothing is sent. The last row is the opposite case, a handshake under way on a
// port that is closed, where nothing can be sent.
void TestDeviceLink::disconnectAtOnce_data() {
    QTest::addColumn<TScenario>("state");
    QTest::addColumn<bool>("sent");

    QTest::newRow("idle") << TScenario([](TLinkRig&) {}) << false;
    QTest::newRow("handshake") << TScenario([](TLinkRig& r) { r.Link.BleggiClick(); }) << true;
    QTest::newRow("link up") << TScenario([](TLinkRig& r) { r.ConnectForWrite(); }) << true;
    QTest::newRow("reading") << TScenario([](TLinkRig& r) { r.StartRead(); }) << true;
    QTest::newRow("uninitialised image")
        << TScenario([](TLinkRig& r) { r.CompleteRead(ImageWithoutMarker()); }) << true;
    QTest::newRow("signal watch") << TScenario([](TLinkRig& r) { r.Link.BleggiGSMClick(); })
                                  << false;
    QTest::newRow("after a read") << TScenario([](TLinkRig& r) { r.CompleteRead(SampleImage()); })
                                  << false;
    QTest::newRow("handshake, port closed by Reset's failure") << TScenario([](TLinkRig& r) {
        r.Link.BleggiClick();
        r.Port.Close();
    }) << false;
}

// Sends the disconnect command only where the dialer may hold a link, and leaves the link idle
// for good: its timer does not fire any more.
void TestDeviceLink::disconnectAtOnce() {
    QFETCH(TScenario, state);
    QFETCH(bool, sent);
    TLinkRig rig;
    state(rig);
    rig.Port.ClearRecords();
    rig.View.Phases.clear();
    // The port is left as it was found: DisconnectAtOnce neither closes an open port nor opens a
    // closed one to get its command out.
    const bool wasOpen = rig.Port.IsOpen();

    QCOMPARE(rig.Link.DisconnectAtOnce(), sent);
    QCOMPARE(rig.Port.Written(),
             sent ? LinkProtocol::DisconnectCommand.toByteArray() : QByteArray());
    QCOMPARE(rig.Port.IsOpen(), wasOpen);
    QCOMPARE(rig.Link.Phase(), TLinkPhase::Idle);
    QVERIFY(!rig.Link.TimerRunning());
    // In the handshake and link-up rows a timer was running before the call. Trying to fire it now
    // must add nothing, so the total stays at the 12 bytes of the one disconnect command.
    rig.RunTimer();
    QCOMPARE(rig.Port.Written().size(), sent ? 12 : 0);
}

// Runs the tests under a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code for the class: Q_OBJECT stands in a .cpp file here, and the generated code
// has to come after the class definition.
QTEST_GUILESS_MAIN(TestDeviceLink)
#include "tst_devicelink.moc"
