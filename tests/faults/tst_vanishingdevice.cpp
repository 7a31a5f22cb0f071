// The dialer vanishes (its end of the line closes, as when it is unplugged) in the middle of
// a read and of a write: the window carries on. Reset, which can no longer reach the dialer,
// says so once and gives back the link buttons, so that a dialer behind the same port or behind
// another one is read without a restart.

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "link/LinkProtocol.h"
#include "tests/ui/FormFixture.h"
#include "tests/ui/Rendered.h"
#include "tests/ui/WindowOnLine.h"
#include "ui/AutoSizeLabel.h"

namespace {

// Generous: each step takes well under a second in scaled time, but the machine is shared.
constexpr int kPatience = 30000;
// The dialer's thread must answer the handshake within the link wait, 500 ms at this scale,
// however busy the machine.
constexpr double kTimeScale = 0.1;

const qsizetype kReplySize = TSimulatedDeviceOptions().Reply.size();
constexpr qsizetype kBlocksBeforeVanishing = 10;

bool EventLoopRuns() {
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    QTest::qWait(50);
    return ran;
}

}  // namespace

class TVanishingDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void vanishesMidTransfer_data();
    void vanishesMidTransfer();
};

void TVanishingDeviceTest::vanishesMidTransfer_data() {
    QTest::addColumn<TSimulatedDeviceOptions>("options");
    QTest::addColumn<bool>("writing");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<int>("portClicks");
    QTest::addColumn<QString>("nextPort");

    TSimulatedDeviceOptions duringRead;
    duringRead.VanishAfterSent = kReplySize + 10000;
    TSimulatedDeviceOptions duringWrite;
    duringWrite.VanishAfterReceived = LinkProtocol::ConnectCommand.size() +
                                      LinkProtocol::WriteCommand.size() +
                                      kBlocksBeforeVanishing * LinkProtocol::WriteBlockSize;
    const QStringList writeFailed{"WriteFile function failed (Error: 5)"};

    // The port's failure inside the receive handling is not shown. "Porta:" goes once round
    // its eight names back to the first, or on to the second.
    QTest::newRow("image arriving, plugged in again")
        << duringRead << false << "LETTURA" << QStringList() << 8 << "COM1";
    QTest::newRow("image arriving, another port")
        << duringRead << false << "LETTURA" << QStringList() << 1 << "COM2";
    QTest::newRow("between write blocks, plugged in again")
        << duringWrite << true << "SCRITTURA" << writeFailed << 8 << "COM1";
    QTest::newRow("between write blocks, another port")
        << duringWrite << true << "SCRITTURA" << writeFailed << 1 << "COM2";
}

void TVanishingDeviceTest::vanishesMidTransfer() {
    QFETCH(TSimulatedDeviceOptions, options);
    QFETCH(bool, writing);
    QFETCH(QString, status);
    QFETCH(QStringList, errors);
    QFETCH(int, portClicks);
    QFETCH(QString, nextPort);

    TWindowOnLine rig(options, kTimeScale);
    TForm1& form = rig.Form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(writing ? form.BScrivi() : form.Bleggi(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(rig.Device().Vanished(), kPatience);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Prompts().Errors, errors, kPatience);

    // The handler that ran the transfer has returned and the window still handles events;
    // the transfer stays where it stopped.
    QVERIFY(EventLoopRuns());
    QCOMPARE(rig.Prompts().Errors, errors);
    QCOMPARE(Rendered::Text(*form.Label13()), status);
    QVERIFY(!LinkButtonsEnabled(rig.Form()));

    // With the dialer and its port gone, Reset resets the model and the editors, fails once
    // with the port's error and leaves the link idle.
    form.NumberDirectory().StoreEntry(4, QStringLiteral("ANNA"), QStringLiteral("555"));
    QTest::mouseClick(form.BReset(), Qt::LeftButton);
    QCOMPARE(rig.Prompts().Errors.mid(errors.size()),
             QStringList({"Unable to open com port (Error: 2)"}));
    QCOMPARE(form.NumberDirectory().Entry(4), TDirectoryEntry());
    QCOMPARE(Rendered::Text(*form.Label13()), QString());
    QCOMPARE(Rendered::Text(*form.Label17()), QStringLiteral("SCONNESSO"));

    // "Porta:" answers clicks again, and "Leggi" reads a dialer behind the port it shows, with
    // the bytes of any read.
    for (int click = 0; click < portClicks; ++click) {
        QTest::mouseClick(form.BCom(), Qt::LeftButton);
    }
    QCOMPARE(Rendered::Text(*form.LabelCom()), nextPort);
    rig.ReplaceDevice({}, nextPort);
    const qsizetype errorsBefore = rig.Prompts().Errors.size();
    QTest::mouseClick(form.Bleggi(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(rig.ReadCompleted(), kPatience);
    QCOMPARE(rig.Prompts().Errors.size(), errorsBefore);
    QCOMPARE(rig.Device().ReceivedData(), LinkProtocol::ConnectCommand.toByteArray() +
                                              LinkProtocol::ReadPrefix.toByteArray() +
                                              LinkProtocol::ReadCommand.toByteArray() +
                                              LinkProtocol::DisconnectCommand.toByteArray());
}

QTEST_MAIN(TVanishingDeviceTest)
#include "tst_vanishingdevice.moc"
