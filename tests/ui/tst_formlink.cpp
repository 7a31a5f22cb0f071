// The window's side of the link on a port without a device, in virtual time: what the labels,
// bars and buttons show, and what is painted before the link blocks.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "FormFixture.h"
#include "PaintRecorder.h"
#include "Rendered.h"
#include "ui/AutoSizeLabel.h"
#include "ui/DirectoryGrid.h"
#include "ui/SpinEdit.h"

using namespace std::chrono_literals;

namespace {

// What the window looked like while the link was blocked in one wait.
struct TDuringWait {
    std::chrono::milliseconds Duration;
    QString StatusPainted;
    QString LinkPainted;
    bool ButtonsEnabled;
};

}  // namespace

// Qt Test runs init and cleanup around each test function, and around each data row of
// signalReading, so each starts with a new window, new recorders and an empty wait list.
class TFormLinkTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void handshakeTextsAreNeverPainted();
    void reset();
    void failedHandshake();
    void linkTextsTurnRedAfterAnInsertMessage();
    void signalReading_data();
    void signalReading();
    void portButtonCyclesAndKeepsRightEdge();
    void portLabelOnlyShowsThePort();

private:
    TForm1& Form() { return *fixture_->Form; }
    void ConnectThroughLeggi();
    // Declared ahead of the recorders: members are destroyed in reverse order, so the recorders go
    // before the window whose labels they were given.
    std::unique_ptr<TFormFixture> fixture_;
    std::unique_ptr<TPaintRecorder> status_;
    std::unique_ptr<TPaintRecorder> link_;
    std::vector<TDuringWait> waits_;
};

void TFormLinkTest::init() {
    fixture_ = std::make_unique<TFormFixture>();
    status_ = std::make_unique<TPaintRecorder>(Form().Label13());
    link_ = std::make_unique<TPaintRecorder>(Form().Label17());
    waits_.clear();
    // Installed only after both recorders exist, because the lambda dereferences them at each
    // wait. It stores what was last painted, not the labels' current text, so a text set without a
    // repaint before the wait shows up as a mismatch.
    fixture_->Clock.SetSleepObserver([this](std::chrono::milliseconds duration) {
        waits_.push_back(
            {duration, status_->LastPainted(), link_->LastPainted(), Form().Bleggi()->isEnabled()});
    });
    Form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form()));
    // One turn of the event loop, so the start-up paint is behind us before a test begins.
    QTest::qWait(0);
}

void TFormLinkTest::cleanup() {
    // The recorders were built on labels of the fixture's form, so they are released while that
    // form still exists.
    status_.reset();
    link_.reset();
    fixture_.reset();
}

// "Leggi", then the dialer's reply; the window then gets to paint.
void TFormLinkTest::ConnectThroughLeggi() {
    Form().Bleggi()->click();
    fixture_->Port.Receive("AT+Connesso\r\n");
    QTest::qWait(0);
}

// In virtual time a wait passes at once, with nothing painted inside it; in real time the window
// paints through the waits and both texts are seen (tst_formtransfer).
void TFormLinkTest::handshakeTextsAreNeverPainted() {
    ConnectThroughLeggi();
    QVERIFY(Form().DeviceLink().LinkUp());
    QVERIFY(!status_->Painted().contains("CONNESSIONE"));
    QVERIFY(!status_->Painted().contains("CONNESSIONE RIUSCITA"));
    QCOMPARE(Rendered::Text(*Form().Label13()), QString());
    QCOMPARE(link_->LastPainted(), QStringLiteral("CONNESSO"));
    QVERIFY(fixture_->Prompts.Errors.isEmpty());
}

void TFormLinkTest::reset() {
    ConnectThroughLeggi();
    // Everything Reset should restore is first moved away from its default, for example the id
    // code from 1 to 6. Otherwise the checks after the click could pass without Reset doing
    // anything.
    Form().NumberDirectory().StoreEntry(0, "anna", "123");
    Form().DeviceSettings().SetIdCode(6);
    Form().ENome()->setText("name");
    Form().ENumero()->setText("1");
    Form().Label13()->setText("old");
    Form().ProgressBar1()->setValue(20000);
    Form().ProgressBar2()->setValue(54);
    // Disabled by hand, so finding them enabled at the end proves that Reset turned them on.
    // BReset is left alone, since a disabled button ignores the mouse click.
    for (QPushButton* button : {Form().Bleggi(), Form().BScrivi(), Form().BCom()}) {
        button->setEnabled(false);
    }
    // Drops the traffic and waits of the connection, so the checks below see only what Reset
    // causes.
    fixture_->Port.ClearRecords();
    waits_.clear();

    QTest::mouseClick(Form().BReset(), Qt::LeftButton);

    QCOMPARE(fixture_->Port.Written(), QByteArray("AT+PC_SCON\n\r"));
    QVERIFY(!fixture_->Port.IsOpen());
    // Exactly one wait, and SCONNESSO must already be painted when it starts: the label has to be
    // repainted before the link blocks for 2000 ms.
    QCOMPARE(waits_.size(), 1u);
    QCOMPARE(waits_[0].Duration, 2000ms);
    QCOMPARE(waits_[0].LinkPainted, QStringLiteral("SCONNESSO"));
    QVERIFY(!waits_[0].ButtonsEnabled);
    QCOMPARE(Rendered::Text(*Form().Label13()), QString());
    QCOMPARE(Rendered::Text(*Form().Label17()), QStringLiteral("SCONNESSO"));
    QCOMPARE(Rendered::BarFill(*Form().ProgressBar1()), 0);
    QCOMPARE(Rendered::FilledColumns(*Form().ProgressBar2(), Rendered::IsGreen), 0);
    for (QPushButton* button : {Form().Bleggi(), Form().BScrivi(), Form().BCom()}) {
        QVERIFY(button->isEnabled());
    }
    QCOMPARE(Form().SpinEdit1()->Text(), QStringLiteral("1"));
    // After Reset the dial tone flag is checked, unlike at start-up, where every flag is
    // unchecked.
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        QCOMPARE(Form().CheckListBox1()->item(i)->checkState(),
                 i == TDeviceSettings::DialTone ? Qt::Checked : Qt::Unchecked);
    }
    // Entry 0 sits in grid row 1, below the header. Its digit cell is empty after Reset, while at
    // start-up it holds one blank.
    QCOMPARE(Form().StringGrid1()->Cells(1, 1), QString());
    QCOMPARE(Form().StringGrid1()->Cells(2, 1), QString());
    QCOMPARE(Form().ENome()->text(), QString());
    QCOMPARE(Form().ENumero()->text(), QString());
    QVERIFY(fixture_->Prompts.Errors.isEmpty());
}

void TFormLinkTest::failedHandshake() {
    Form().Bleggi()->click();
    QTest::qWait(0);
    // Forgets the waits of the click itself, so the only one left to count is that of the failure.
    waits_.clear();
    // No reply was delivered, so 5000 ms of virtual time bring the link to its failure path. That
    // path waits 10000 ms with CONNESSIONE FALLITA on show and then leaves RIPROVA.
    fixture_->Clock.Advance(5000ms);

    QCOMPARE(waits_.size(), 1u);
    QCOMPARE(waits_[0].Duration, 10000ms);
    QCOMPARE(waits_[0].StatusPainted, QStringLiteral("CONNESSIONE FALLITA"));
    QVERIFY(!waits_[0].ButtonsEnabled);
    QCOMPARE(Rendered::Text(*Form().Label13()), QStringLiteral("RIPROVA"));
    for (QPushButton* button : {Form().Bleggi(), Form().BScrivi(), Form().BCom()}) {
        QVERIFY(button->isEnabled());
    }
    QVERIFY(!fixture_->Port.IsOpen());
    QVERIFY(fixture_->Prompts.Errors.isEmpty());
}

void TFormLinkTest::linkTextsTurnRedAfterAnInsertMessage() {
    // Both editors are empty, so the insert is refused with a message. The colour must outlive
    // that message: the later RIPROVA has red pixels and not a single dark one.
    Form().BInserisci()->click();
    QCOMPARE(Rendered::Text(*Form().Label13()), QStringLiteral("Inserire Numero!"));
    Form().Bleggi()->click();
    fixture_->Clock.Advance(5000ms);
    QCOMPARE(Rendered::Text(*Form().Label13()), QStringLiteral("RIPROVA"));
    QVERIFY(Rendered::Pixels(*Form().Label13(), Rendered::IsRed) > 0);
    QCOMPARE(Rendered::Pixels(*Form().Label13(), Rendered::IsDark), 0);
}

void TFormLinkTest::signalReading_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("bar");  // the bar's position, 0..100
    QTest::addColumn<QString>("label");

    // The bar shows three times the level: 18 gives 54 and 5 gives 15, while 99 would give 297 and
    // stops at 100.
    QTest::newRow("two digits") << QByteArray("+CSQ: 18,99\r\n") << 54 << "Livello GSM: 18";
    QTest::newRow("unmeasurable level shows a full bar")
        << QByteArray("+CSQ: 99,99\r\n") << 100 << "Livello GSM: 99";
    QTest::newRow("one digit with a later byte")
        << QByteArray("+CSQ: 5,99\r\nX") << 15 << "Livello GSM: 5,";
}

void TFormLinkTest::signalReading() {
    QFETCH(QByteArray, line);
    QFETCH(int, bar);
    QFETCH(QString, label);

    Form().BleggiGSM()->click();
    fixture_->Port.Receive(line);
    // The lime fill covers the bar's share of its width, give or take a blended column.
    QProgressBar* signalBar = Form().ProgressBar2();
    const int filled = Rendered::FilledColumns(*signalBar, Rendered::IsGreen);
    // At a width of 263, a position of 54 should fill 54 * 263 / 100 = 142 columns, with two
    // either way accepted.
    QVERIFY2(qAbs(filled - bar * signalBar->width() / 100) <= 2,
             qPrintable(QString::number(filled)));
    QCOMPARE(Rendered::Text(*Form().Label18()), label);
    QCOMPARE(Form().Label18()->x(), 74);
    QCOMPARE(Form().Label18()->width(), Form().Label18()->fontMetrics().horizontalAdvance(label));
    // The transfer bar counts received bytes, so it stands at 13 after each of these lines.
    QCOMPARE(Form().ProgressBar1()->value(), line.size());
}

void TFormLinkTest::portButtonCyclesAndKeepsRightEdge() {
    QStringList captions;
    // Eight clicks go once round the eight ports: the first leads from COM1 to COM2 and the last
    // wraps from COM8 to COM1.
    for (int i = 0; i < 8; ++i) {
        QTest::mouseClick(Form().BCom(), Qt::LeftButton);
        captions << Rendered::Text(*Form().LabelCom());
        // The design places the label at 71 with width 47, so its right edge stays at 118 whatever
        // the caption's width.
        QCOMPARE(Form().LabelCom()->x() + Form().LabelCom()->width(), 118);
    }
    QCOMPARE(captions,
             QStringList({"COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM1"}));
    QVERIFY(!fixture_->Port.IsOpen());
}

// The port the link opens is its own: a caption written into LabelCom by other means is only
// shown, and the next "Porta:" goes on from the port the link holds.
void TFormLinkTest::portLabelOnlyShowsThePort() {
    QTest::mouseClick(Form().BCom(), Qt::LeftButton);
    Form().LabelCom()->SetCaption(QStringLiteral("COM7"));
    Form().BleggiGSM()->click();
    // value(0) gives an empty string when nothing was recorded, so a port that never opened fails
    // the comparison instead of stopping the program.
    QCOMPARE(fixture_->Port.Events().value(0), QStringLiteral("open COM2"));
    // Going on from the caption would give COM8; going on from the link's own COM2 gives COM3.
    QTest::mouseClick(Form().BCom(), Qt::LeftButton);
    QCOMPARE(Rendered::Text(*Form().LabelCom()), QStringLiteral("COM3"));
}

QTEST_MAIN(TFormLinkTest)
#include "tst_formlink.moc"
