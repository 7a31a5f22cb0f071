// A complete read and a complete write through the window's buttons, against the simulated
// dialer on a pseudo-terminal, in scaled time: what the window shows and what the dialer holds.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "FakePrompts.h"
#include "PaintRecorder.h"
#include "link/ComPort.h"
#include "link/EepromImage.h"
#include "link/SystemClock.h"
#include "sim/DeviceImages.h"
#include "sim/SimulatedDevice.h"
#include "ui/AutoSizeLabel.h"
#include "ui/DirectoryGrid.h"
#include "ui/MainUnit.h"
#include "ui/SpinEdit.h"

namespace {

constexpr int kFinishWithin = 60000;

// The program as it runs, with its dialer on COM1 and every wait scaled.
struct TFormOnDevice {
    explicit TFormOnDevice(double scale) : Device(Options(scale)), Clock(scale) {
        Device.Start();
        qputenv("DORVANEX_COM1", Device.PortPath().toLocal8Bit());
        Form = std::make_unique<TForm1>(Port, Clock, Prompts);
    }
    ~TFormOnDevice() {
        Form.reset();
        qunsetenv("DORVANEX_COM1");
    }

    static TSimulatedDeviceOptions Options(double scale) {
        TSimulatedDeviceOptions options;
        options.TimeScale = scale;
        return options;
    }

    TSimulatedDevice Device;
    TSystemClock Clock;
    TComPort Port;
    TFakePrompts Prompts;
    std::unique_ptr<TForm1> Form;
};

// The texts a label was painted with, without repeats.
QStringList Distinct(const QStringList& painted) {
    QStringList distinct;
    for (const QString& text : painted) {
        if (distinct.isEmpty() || distinct.back() != text) {
            distinct << text;
        }
    }
    return distinct;
}

bool LinkButtonsEnabled(const TForm1& form) {
    return form.Bleggi()->isEnabled() && form.BScrivi()->isEnabled() && form.BCom()->isEnabled();
}

bool LinkButtonsDisabled(const TForm1& form) {
    return !form.Bleggi()->isEnabled() && !form.BScrivi()->isEnabled() && !form.BCom()->isEnabled();
}

// Records the position of the transfer bar each time it is painted, with the link buttons'
// state at that moment.
class TBarRecorder : public QObject {
public:
    TBarRecorder(const TForm1& form) : form_(form) {
        form.ProgressBar1()->installEventFilter(this);
    }
    const QList<std::pair<int, bool>>& Painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_.ProgressBar1() && event->type() == QEvent::Paint) {
            painted_.append({form_.ProgressBar1()->value(), LinkButtonsEnabled(form_)});
        }
        return false;
    }

private:
    const TForm1& form_;
    QList<std::pair<int, bool>> painted_;
};

}  // namespace

class TFormTransferTest : public QObject {
    Q_OBJECT
private slots:
    void readThroughLeggi();
    void writeThroughScrivi();
};

void TFormTransferTest::readThroughLeggi() {
    TFormOnDevice rig(0.02);
    TForm1& form = *rig.Form;
    TPaintRecorder status(form.Label13());
    TPaintRecorder link(form.Label17());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.NumberDirectory().StoreEntry(0, "anna", "999");
    form.NumberDirectory().StoreEntry(500, "bruno", "888");
    form.DeviceSettings().SetOptionFlag(TDeviceSettings::SmsResend, true);
    form.ENome()->setText("typed");

    QTest::mouseClick(form.Bleggi(), Qt::LeftButton);
    // The handshake: the model is cleared for the read, names and editors stay.
    QCOMPARE(form.Label13()->text(), QString());
    QVERIFY(LinkButtonsEnabled(form));
    QCOMPARE(form.CheckListBox1()->item(TDeviceSettings::SmsResend)->checkState(), Qt::Unchecked);
    QCOMPARE(form.StringGrid1()->Cells(2, 1), QString());
    QCOMPARE(form.StringGrid1()->Cells(1, 1), QStringLiteral("ANNA            "));
    QCOMPARE(form.ENome()->text(), QStringLiteral("typed"));

    QTRY_COMPARE_WITH_TIMEOUT(form.Label13()->text(), QStringLiteral("LETTURA"), kFinishWithin);
    QVERIFY(LinkButtonsDisabled(form));
    QCOMPARE(form.Label17()->text(), QStringLiteral("CONNESSO"));

    QTRY_VERIFY_WITH_TIMEOUT(form.Label17()->text() == "SCONNESSO" && LinkButtonsEnabled(form),
                             kFinishWithin);
    QCOMPARE(form.Label13()->text(), QString());
    QCOMPARE(form.ProgressBar1()->value(), 0);
    QVERIFY(rig.Port.IsOpen());
    QCOMPARE(Distinct(status.Painted()), QStringList({"", "LETTURA", ""}));
    QCOMPARE(Distinct(link.Painted()), QStringList({"SCONNESSO", "CONNESSO", "SCONNESSO"}));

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
    QCOMPARE(rig.Prompts.Errors, QStringList());
    QTRY_COMPARE(rig.Device.DisconnectCount(), 1);
}

// The whole write runs inside one timer event, so what the user sees meanwhile is what the
// window painted.
void TFormTransferTest::writeThroughScrivi() {
    TFormOnDevice rig(0.05);
    TForm1& form = *rig.Form;
    TPaintRecorder status(form.Label13());
    TPaintRecorder link(form.Label17());
    TBarRecorder bar(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.DeviceSettings().SetIdCode(8);
    form.DeviceSettings().SetOptionFlag(TDeviceSettings::CreditAlarm, true);
    form.ENome()->setText("casa");
    form.ENumero()->setText("0491234567");
    form.BInserisci()->click();
    const QByteArray image = TEepromImage::Encode(form.DeviceSettings(), form.NumberDirectory());

    QTest::mouseClick(form.BScrivi(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(status.Painted().contains("SCRITTURA") &&
                                 status.LastPainted().isEmpty() &&
                                 link.LastPainted() == "SCONNESSO" && LinkButtonsEnabled(form),
                             kFinishWithin);

    QCOMPARE(form.Label13()->text(), QString());
    QCOMPARE(form.ProgressBar1()->value(), 0);
    QVERIFY(!rig.Port.IsOpen());
    QCOMPARE(Distinct(status.Painted()), QStringList({"", "SCRITTURA", ""}));
    QCOMPARE(Distinct(link.Painted()), QStringList({"SCONNESSO", "CONNESSO", "SCONNESSO"}));
    QList<int> blocks;
    for (const auto& [value, buttonsEnabled] : bar.Painted()) {
        if (value >= 256 && (blocks.isEmpty() || blocks.back() != value)) {
            QVERIFY(!buttonsEnabled);
            blocks << value;
        }
    }
    QCOMPARE(blocks.size(), 128);
    for (int k = 0; k < blocks.size(); ++k) {
        QCOMPARE(blocks[k], 256 * (k + 1));
    }

    QTRY_COMPARE(rig.Device.DisconnectCount(), 1);
    QCOMPARE(rig.Device.StoredImageCount(), 1);
    QCOMPARE(rig.Device.StoredImage(), image);
    QCOMPARE(rig.Prompts.Errors, QStringList());
}

QTEST_MAIN(TFormTransferTest)
#include "tst_formtransfer.moc"
