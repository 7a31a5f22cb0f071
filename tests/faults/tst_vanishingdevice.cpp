// The dialer vanishes (its end of the line closes, as when it is unplugged) in the middle of
// a read and of a write: the window carries on, and Reset brings it back once a dialer is
// there again.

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

    TSimulatedDeviceOptions duringRead;
    duringRead.VanishAfterSent = kReplySize + 10000;
    // The port's failure inside the receive handling is not shown.
    QTest::newRow("image arriving") << duringRead << false << "LETTURA" << QStringList();

    TSimulatedDeviceOptions duringWrite;
    duringWrite.VanishAfterReceived = LinkProtocol::ConnectCommand.size() +
                                      LinkProtocol::WriteCommand.size() +
                                      kBlocksBeforeVanishing * LinkProtocol::WriteBlockSize;
    QTest::newRow("between write blocks") << duringWrite << true << "SCRITTURA"
                                          << QStringList{"WriteFile function failed (Error: 5)"};
}

void TVanishingDeviceTest::vanishesMidTransfer() {
    QFETCH(TSimulatedDeviceOptions, options);
    QFETCH(bool, writing);
    QFETCH(QString, status);
    QFETCH(QStringList, errors);

    TWindowOnLine rig(options);
    TForm1& form = rig.Form();
    (writing ? form.BScrivi() : form.Bleggi())->click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.Device().Vanished(), kPatience);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Prompts().Errors, errors, kPatience);

    // The handler that ran the transfer has returned and the window still handles events;
    // the transfer stays where it stopped.
    QVERIFY(EventLoopRuns());
    QCOMPARE(rig.Prompts().Errors, errors);
    QCOMPARE(Rendered::Text(*form.Label13()), status);
    QVERIFY(!LinkButtonsEnabled(rig.Form()));

    // With the dialer and its port gone, Reset resets the model and the editors but cannot
    // reach the dialer: the buttons stay off.
    form.NumberDirectory().StoreEntry(4, QStringLiteral("ANNA"), QStringLiteral("555"));
    form.BReset()->click();
    form.BReset()->click();
    QCOMPARE(rig.Prompts().Errors.mid(errors.size()),
             QStringList(
                 {"PurgeComm function failed (Error: 5)", "Unable to open com port (Error: 2)"}));
    QCOMPARE(form.NumberDirectory().Entry(4), TDirectoryEntry());
    QCOMPARE(Rendered::Text(*form.Label13()), QString());
    QVERIFY(!LinkButtonsEnabled(rig.Form()));

    // A dialer behind the same name again: Reset completes and the window reads again.
    rig.ReplaceDevice();
    const qsizetype errorsBefore = rig.Prompts().Errors.size();
    form.BReset()->click();
    QVERIFY(LinkButtonsEnabled(rig.Form()));
    QCOMPARE(Rendered::Text(*form.Label17()), QStringLiteral("SCONNESSO"));
    form.Bleggi()->click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.ReadCompleted(), kPatience);
    QCOMPARE(rig.Prompts().Errors.size(), errorsBefore);
}

QTEST_MAIN(TVanishingDeviceTest)
#include "tst_vanishingdevice.moc"
