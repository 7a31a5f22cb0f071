// A complete read and a complete write through the window's buttons, against the simulated
// dialer on a pseudo-terminal, in scaled time: what the window shows and what the dialer holds.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "FormFixture.h"
#include "Rendered.h"
#include "WindowOnLine.h"
#include "link/EepromImage.h"
#include "link/LinkProtocol.h"
#include "ui/AutoSizeLabel.h"
#include "ui/DirectoryGrid.h"
#include "ui/MainUnit.h"
#include "ui/SpinEdit.h"

namespace {

constexpr int kFinishWithin = 60000;

// The texts a label showed, without the empty ones between them.
QStringList Texts(QStringList painted) {
    painted.removeAll(QString());
    return painted;
}

// What the user saw: the window's state each time the status line, the link label or the
// transfer bar was painted.
class TWindowRecorder : public QObject {
public:
    struct TSeen {
        QObject* Painted;
        QString Status;
        QString Link;
        int Progress;
        bool ButtonsEnabled;
    };

    explicit TWindowRecorder(const TForm1& form) : form_(form) {
        for (QWidget* widget :
             {static_cast<QWidget*>(form.Label13()), static_cast<QWidget*>(form.Label17()),
              static_cast<QWidget*>(form.ProgressBar1())}) {
            widget->installEventFilter(this);
        }
    }

    // The texts a label was painted with, without repeats.
    QStringList Distinct(const QLabel* label) const {
        QStringList distinct;
        for (const TSeen& seen : seen_) {
            if (seen.Painted == label) {
                const QString text = label == form_.Label13() ? seen.Status : seen.Link;
                if (distinct.isEmpty() || distinct.back() != text) {
                    distinct << text;
                }
            }
        }
        return distinct;
    }
    QString LastPainted(const QLabel* label) const {
        const QStringList distinct = Distinct(label);
        return distinct.isEmpty() ? QString() : distinct.back();
    }
    const QList<TSeen>& Seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            seen_.append({watched, form_.Label13()->text(), form_.Label17()->text(),
                          form_.ProgressBar1()->value(), LinkButtonsEnabled(form_)});
        }
        return false;
    }

private:
    const TForm1& form_;
    QList<TSeen> seen_;
};

}  // namespace

class TFormTransferTest : public QObject {
    Q_OBJECT
private slots:
    void readThroughLeggi();
    void writeThroughScrivi();
    void scriviAfterResetAnsweredNoSendsNothing();
};

void TFormTransferTest::readThroughLeggi() {
    TWindowOnLine rig({}, 0.02);
    TForm1& form = rig.Form();
    TWindowRecorder window(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.NumberDirectory().StoreEntry(0, "anna", "999");
    form.NumberDirectory().StoreEntry(500, "bruno", "888");
    form.DeviceSettings().SetOptionFlag(TDeviceSettings::SmsResend, true);
    form.ENome()->setText("typed");

    QTest::mouseClick(form.Bleggi(), Qt::LeftButton);
    // The handshake: the model is cleared for the read, names and editors stay.
    QCOMPARE(Rendered::Text(*form.Label13()), QString());
    QVERIFY(LinkButtonsEnabled(form));
    QCOMPARE(form.CheckListBox1()->item(TDeviceSettings::SmsResend)->checkState(), Qt::Unchecked);
    QCOMPARE(form.StringGrid1()->Cells(2, 1), QString());
    QCOMPARE(form.StringGrid1()->Cells(1, 1), QStringLiteral("ANNA            "));
    QCOMPARE(form.ENome()->text(), QStringLiteral("typed"));

    QTRY_VERIFY_WITH_TIMEOUT(window.Distinct(form.Label13()).contains("LETTURA") &&
                                 window.LastPainted(form.Label17()) == "SCONNESSO" &&
                                 LinkButtonsEnabled(form),
                             kFinishWithin);
    // The window paints through the link's waits, so the texts shown during the 500 ms and the
    // 2000 ms of the handshake are seen too. (The empty line between two texts may go unseen:
    // a timer expiry that falls in the 2000 ms runs right after them.)
    QCOMPARE(Texts(window.Distinct(form.Label13())),
             QStringList({"CONNESSIONE", "CONNESSIONE RIUSCITA", "LETTURA"}));
    QCOMPARE(window.LastPainted(form.Label13()), QString());
    QCOMPARE(window.Distinct(form.Label17()), QStringList({"SCONNESSO", "CONNESSO", "SCONNESSO"}));
    for (const TWindowRecorder::TSeen& seen : window.Seen()) {
        if (seen.Status == "LETTURA") {
            QCOMPARE(seen.Link, QStringLiteral("CONNESSO"));
            QVERIFY(!seen.ButtonsEnabled);
        }
    }
    QCOMPARE(Rendered::Text(*form.Label13()), QString());
    QCOMPARE(Rendered::BarFill(*form.ProgressBar1()), 0);
    QVERIFY(rig.Port().IsOpen());

    // The dialer's settings, flags and digits are shown; the names are kept.
    QCOMPARE(form.SpinEdit1()->Text(), QStringLiteral("3"));
    QCOMPARE(form.SpinVolRx()->Text(), QStringLiteral("7"));
    QCOMPARE(form.SpinVolTx()->Text(), QStringLiteral("6"));
    QCOMPARE(form.SpinEdit2()->Text(), QStringLiteral("2"));
    const QList<int> on = {TDeviceSettings::ClipBlockGsm, TDeviceSettings::DialTone,
                           TDeviceSettings::RingTone, TDeviceSettings::ActuatorEnable,
                           TDeviceSettings::AutoOff24h};
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        QCOMPARE(form.CheckListBox1()->item(i)->checkState(),
                 on.contains(i) ? Qt::Checked : Qt::Unchecked);
    }
    QCOMPARE(form.NumberDirectory().Entry(0).NumberText().trimmed(), QStringLiteral("0612345678"));
    QCOMPARE(form.StringGrid1()->Cells(2, 1), QStringLiteral("0"));
    QCOMPARE(form.StringGrid1()->Cells(1, 1), QStringLiteral("ANNA            "));
    QCOMPARE(form.StringGrid1()->Cells(1, 501), QStringLiteral("BRUNO           "));
    QCOMPARE(form.NumberDirectory().Entry(999).NumberText().trimmed(), QStringLiteral("112"));
    QCOMPARE(rig.Prompts().Errors, QStringList());
    QTRY_COMPARE(rig.Device().DisconnectCount(), 1);
}

// The whole write runs inside one timer event, so what the user sees meanwhile is what the
// window painted.
void TFormTransferTest::writeThroughScrivi() {
    TWindowOnLine rig({}, 0.05);
    TForm1& form = rig.Form();
    TWindowRecorder window(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.DeviceSettings().SetIdCode(8);
    form.DeviceSettings().SetOptionFlag(TDeviceSettings::CreditAlarm, true);
    form.ENome()->setText("casa");
    form.ENumero()->setText("0491234567");
    form.BInserisci()->click();
    const QByteArray image = TEepromImage::Encode(form.Configuration());

    QTest::mouseClick(form.BScrivi(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window.Distinct(form.Label13()).contains("SCRITTURA") &&
                                 window.LastPainted(form.Label13()).isEmpty() &&
                                 window.LastPainted(form.Label17()) == "SCONNESSO" &&
                                 LinkButtonsEnabled(form),
                             kFinishWithin);
    QCOMPARE(Texts(window.Distinct(form.Label13())),
             QStringList({"CONNESSIONE RIUSCITA", "SCRITTURA"}));
    QCOMPARE(window.Distinct(form.Label17()), QStringList({"SCONNESSO", "CONNESSO", "SCONNESSO"}));
    QList<int> blocks;
    for (const TWindowRecorder::TSeen& seen : window.Seen()) {
        if (seen.Status == "SCRITTURA") {
            QCOMPARE(seen.Link, QStringLiteral("CONNESSO"));
            // The buttons go off once the image is encoded, a second into the write (painted
            // now that the window paints through the waits); every block goes out with them off.
            if (seen.Progress >= 256) {
                QVERIFY(!seen.ButtonsEnabled);
            }
        }
        if (seen.Painted == form.ProgressBar1() && seen.Progress >= 256 &&
            (blocks.isEmpty() || blocks.back() != seen.Progress)) {
            blocks << seen.Progress;
        }
    }
    QCOMPARE(blocks.size(), 128);
    for (int k = 0; k < blocks.size(); ++k) {
        QCOMPARE(blocks[k], 256 * (k + 1));
    }
    QCOMPARE(Rendered::Text(*form.Label13()), QString());
    QCOMPARE(Rendered::BarFill(*form.ProgressBar1()), 0);
    QVERIFY(!rig.Port().IsOpen());

    QTRY_COMPARE(rig.Device().DisconnectCount(), 1);
    QCOMPARE(rig.Device().StoredImageCount(), 1);
    QCOMPARE(rig.Device().StoredImage(), image);
    QCOMPARE(rig.Prompts().Errors, QStringList());
}

// The click that used to wipe a programmed dialer: Scrivi right after Reset. Answered No, the
// dialer receives nothing: the next bytes it gets are those of the Reset that follows.
void TFormTransferTest::scriviAfterResetAnsweredNoSendsNothing() {
    TWindowOnLine rig({}, 0.05);
    TForm1& form = rig.Form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.BReset()->click();
    QTRY_COMPARE_WITH_TIMEOUT(rig.Device().DisconnectCount(), 1, kFinishWithin);
    const QByteArray before = rig.Device().ReceivedData();
    rig.Prompts().Answer = false;

    QTest::mouseClick(form.BScrivi(), Qt::LeftButton);
    form.BReset()->click();

    QCOMPARE(rig.Prompts().Questions,
             QStringList({"Il combinatore verrà programmato senza alcun numero. Continuare?"}));
    QTRY_COMPARE_WITH_TIMEOUT(rig.Device().DisconnectCount(), 2, kFinishWithin);
    QCOMPARE(rig.Device().ReceivedData(), before + LinkProtocol::DisconnectCommand.toByteArray());
    QCOMPARE(rig.Device().StoredImageCount(), 0);
    QCOMPARE(rig.Prompts().Errors, QStringList());
}

QTEST_MAIN(TFormTransferTest)
#include "tst_formtransfer.moc"
