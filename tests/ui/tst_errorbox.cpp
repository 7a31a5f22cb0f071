// The error box: its text rule, its look, and the errors that reach it from the handlers.
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "FormFixture.h"
#include "Rendered.h"
#include "link/ComPort.h"
#include "model/Error.h"
#include "ui/AutoSizeLabel.h"
#include "ui/ErrorGuard.h"
#include "ui/WidgetPrompts.h"

using namespace std::chrono_literals;

namespace {

// A port whose close fails, as one whose pending transfers cannot be aborted.
class TUnclosablePort : public TFakeSerialPort {
public:
    using TFakeSerialPort::TFakeSerialPort;
    void Close() override {
        if (IsOpen()) {
            throw TError(QStringLiteral("PurgeComm function failed (Error: 5)"));
        }
    }
};

}  // namespace

class TErrorBoxTest : public QObject {
    Q_OBJECT
private slots:
    void boxText_data();
    void boxText();
    void guardShowsTheMessageAndCarriesOn_data();
    void guardShowsTheMessageAndCarriesOn();
    void boxLook();
    void questionBoxLook();
    void dataFileDialogs_data();
    void dataFileDialogs();
    void missingPort();
    void writeToClosedPortFromTheTimer();
    void closeWithOpenPortEndsQuietly();
    void closeBetweenWriteBlocks_data();
    void closeBetweenWriteBlocks();
    void escAndCloseButtonBehaveAlike();
    void unclosablePortKeepsTheWindowOnceOnly();
};

void TErrorBoxTest::boxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("closing parenthesis gets no full stop") << "Unable to open com port (Error: 2)"
                                                           << "Unable to open com port (Error: 2)";
    QTest::newRow("letter gets a full stop") << "Port Not Open"
                                             << "Port Not Open.";
    QTest::newRow("full stop stays single") << "Done."
                                            << "Done.";
    QTest::newRow("exclamation mark comes before the full stop") << "Stop!"
                                                                 << "Stop!";
    QTest::newRow("slash comes after the full stop") << "a/b/"
                                                     << "a/b/.";
    QTest::newRow("digit gets a full stop") << "code 5"
                                            << "code 5.";
    QTest::newRow("empty message stays empty") << ""
                                               << "";
}

void TErrorBoxTest::boxText() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorBoxText(message), text);
}

void TErrorBoxTest::guardShowsTheMessageAndCarriesOn_data() {
    QTest::addColumn<bool>("systemError");
    QTest::newRow("error of the tool") << false;
    QTest::newRow("error of the library") << true;
}

void TErrorBoxTest::guardShowsTheMessageAndCarriesOn() {
    QFETCH(bool, systemError);
    TFakePrompts prompts;
    int stepsDone = 0;
    const bool completed = RunGuarded(prompts, [&] {
        ++stepsDone;
        if (systemError) {
            throw std::runtime_error("Disk full");
        }
        throw TError(QStringLiteral("Disk full"));
    });
    QVERIFY(!completed);
    QCOMPARE(stepsDone, 1);
    QCOMPARE(prompts.Errors, QStringList({"Disk full."}));
    QVERIFY(RunGuarded(prompts, [] {}));
    QCOMPARE(prompts.Errors.size(), 1);
}

void TErrorBoxTest::boxLook() {
    const auto box = MakeErrorBox(QStringLiteral("Port Not Open."));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(Rendered::Text(*box), QStringLiteral("Port Not Open.OK"));
    QCOMPARE(box->windowTitle(), QGuiApplication::applicationDisplayName());
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
}

void TErrorBoxTest::questionBoxLook() {
    const auto box = MakeQuestionBox(QStringLiteral("Continuare?"));
    QCOMPARE(box->icon(), QMessageBox::Question);
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
    QCOMPARE(Rendered::Text(*box), QStringLiteral("Continuare?YesNo"));
    QCOMPARE(box->windowTitle(), QGuiApplication::applicationDisplayName());
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
}

void TErrorBoxTest::dataFileDialogs_data() {
    QTest::addColumn<QFileDialog::AcceptMode>("mode");
    QTest::addColumn<QString>("qtTitle");  // the dialog sets no title of its own
    QTest::newRow("open") << QFileDialog::AcceptOpen << "Open";
    QTest::newRow("save") << QFileDialog::AcceptSave << "Save As";
}

void TErrorBoxTest::dataFileDialogs() {
    QFETCH(QFileDialog::AcceptMode, mode);
    QFETCH(QString, qtTitle);
    const QTemporaryDir emptyDir;
    QFileDialog dialog(nullptr, QString(), emptyDir.path());
    ConfigureDataFileDialog(dialog, mode);
    QCOMPARE(dialog.acceptMode(), mode);
    QCOMPARE(dialog.nameFilters(), QStringList({"Data File (*.dat)"}));
    // What the user reads in the filter box is the name alone.
    const QStringList shown = Rendered::Texts(dialog);
    QVERIFY2(shown.contains("Data File"), qPrintable(shown.join('|')));
    QVERIFY2(!shown.join('|').contains("*.dat"), qPrintable(shown.join('|')));
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("dat"));
    QCOMPARE(dialog.windowTitle(), qtTitle);
}

void TErrorBoxTest::missingPort() {
    qputenv("DORVANEX_COM1", "/dev/dorvanex-no-such-port");
    TComPort port;
    TVirtualClock clock;
    TFakePrompts prompts;
    TForm1 form(port, clock, prompts);
    form.Bleggi()->click();
    qunsetenv("DORVANEX_COM1");

    QCOMPARE(prompts.Errors, QStringList({"Unable to open com port (Error: 2)"}));
    QVERIFY(!port.IsOpen());
    QCOMPARE(Rendered::Text(*form.Label13()), QString());
    QCOMPARE(Rendered::Text(*form.Label17()), QStringLiteral("SCONNESSO"));
    QVERIFY(form.Bleggi()->isEnabled());
    QVERIFY(!form.DeviceLink().TimerRunning());
    QVERIFY(!form.DeviceLink().AwaitingHandshake());
    QCOMPARE(clock.Sleeps(), std::vector<std::chrono::milliseconds>({500ms}));
}

// The read start after a Reset closed the port while the link was up.
void TErrorBoxTest::writeToClosedPortFromTheTimer() {
    TFormFixture fixture;
    TForm1& form = *fixture.Form;
    form.Bleggi()->click();
    fixture.Port.Receive("AT+Connesso");
    form.BReset()->click();
    fixture.Clock.Advance(5000ms);

    QCOMPARE(fixture.Prompts.Errors, QStringList({"Port Not Open."}));
    QVERIFY(form.Bleggi()->isEnabled());
    QCOMPARE(Rendered::Text(*form.Label13()), QString());
    // The window carries on: the next operation works.
    form.ENumero()->setText("1");
    form.BInserisci()->click();
    QCOMPARE(form.NumberDirectory().Entry(0).NumberText().left(1), QStringLiteral("1"));
}

void TErrorBoxTest::closeWithOpenPortEndsQuietly() {
    TFormFixture fixture;
    TForm1& form = *fixture.Form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.BleggiGSM()->click();
    QVERIFY(fixture.Port.IsOpen());
    QVERIFY(form.close());
    QVERIFY(!fixture.Port.IsOpen());
    QVERIFY(fixture.Prompts.Errors.isEmpty());
    QVERIFY(fixture.Prompts.Questions.isEmpty());
}

void TErrorBoxTest::closeBetweenWriteBlocks_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes: closed") << true;
    QTest::newRow("No: the write carries on") << false;
}

// The write lets the window handle its messages between blocks, so the user can close it
// there, after a question. Yes: the port closes at once, the next block fails and no further
// block is sent. No: nothing changes and every block is written.
void TErrorBoxTest::closeBetweenWriteBlocks() {
    QFETCH(bool, answer);
    TFormFixture fixture;
    TForm1& form = *fixture.Form;
    fixture.Prompts.Answer = answer;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // With a number to write, "Scrivi" asks nothing before it starts.
    form.NumberDirectory().StoreEntry(0, QString(), QStringLiteral("5"));
    form.BScrivi()->click();
    fixture.Port.Receive("AT+Connesso");

    int blocksSent = 0;
    fixture.Port.SetWriteObserver([&](QByteArrayView bytes) {
        if (bytes.size() == 256 && ++blocksSent == 3) {
            QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
        }
    });
    fixture.Clock.Advance(5000ms);

    QCOMPARE(fixture.Prompts.Questions,
             QStringList({"Scrittura in corso: il combinatore resterà programmato a metà. "
                          "Chiudere comunque?"}));
    QVERIFY(!fixture.Port.IsOpen());
    if (answer) {
        QCOMPARE(blocksSent, 3);
        QCOMPARE(fixture.Prompts.Errors, QStringList({"Port Not Open."}));
        QVERIFY(!form.isVisible());
        return;
    }
    QCOMPARE(blocksSent, 128);
    QVERIFY(fixture.Port.Written().endsWith("AT+PC_SCON\n\r"));
    QVERIFY(fixture.Prompts.Errors.isEmpty());
    QVERIFY(form.isVisible());
    QCOMPARE(Rendered::Text(*form.Label17()), QStringLiteral("SCONNESSO"));
    QVERIFY(form.Bleggi()->isEnabled());
}

void TErrorBoxTest::escAndCloseButtonBehaveAlike() {
    TFormFixture fixture;
    TForm1& form = *fixture.Form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.BleggiGSM()->click();
    form.Esci1()->trigger();
    QVERIFY(!form.isVisible());
    QVERIFY(!fixture.Port.IsOpen());
    QVERIFY(fixture.Prompts.Errors.isEmpty());
    QVERIFY(fixture.Prompts.Questions.isEmpty());
}

// The first failed close keeps the window, as every failing handler does; the next attempt
// closes it anyway, so a port that can no longer be closed cannot keep the program running.
void TErrorBoxTest::unclosablePortKeepsTheWindowOnceOnly() {
    TVirtualClock clock;
    TUnclosablePort port(&clock);
    TFakePrompts prompts;
    TForm1 form(port, clock, prompts);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.BleggiGSM()->click();

    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(prompts.Errors, QStringList({"PurgeComm function failed (Error: 5)"}));

    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QCOMPARE(prompts.Errors.size(), 2);
}

QTEST_MAIN(TErrorBoxTest)
#include "tst_errorbox.moc"
