// The error box: its text rule, its look, and the errors that reach it from the handlers.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "FormFixture.h"
#include "NextDialog.h"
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
    // Throws for as long as the port is open and never calls the base Close, so an open port stays
    // open however often it is closed. On a port that was never opened it does nothing.
    void Close() override {
        if (IsOpen()) {
            throw TError(QStringLiteral("PurgeComm function failed (Error: 5)"));
        }
    }
};

// Notes the folder the next file dialog shows in its "Look in" box, then chooses `path`, or
// cancels when it is empty.
void AnswerNextFileDialog(QStringList& shownFolders, const QString& path) {
    // Has to be called before the code that opens the dialog, because that call blocks until the
    // dialog is answered. The handler holds the list by reference, so the list must outlive the
    // dialog; the path is copied.
    AnswerNextDialog<QFileDialog>([&shownFolders, path](QFileDialog& dialog) {
        // lookInCombo belongs to the dialog Qt draws itself. A native dialog has no such child,
        // and the check below would then fail.
        auto* lookIn = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
        QVERIFY(lookIn != nullptr);
        shownFolders << Rendered::Text(*lookIn);
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        dialog.selectFile(path);
        // QFileDialog hides its override of the public QDialog::accept.
        static_cast<QDialog&>(dialog).accept();
    });
}

// A failed check here returns from this helper only: the failure is recorded, but the calling test
// runs on. The bytes are on disk once the local QFile is destroyed at the end, so callers can use
// the file straight away.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

// Covers the error box from the text rule outwards: first ErrorBoxText and RunGuarded alone, then
// the built boxes and file dialogs, and last whole forms whose port fails. The form tests use fake
// prompts, which collect messages in Errors instead of opening boxes, and a virtual clock, so
// timeouts take no real time.
class TErrorBoxTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void boxText_data();
    void boxText();
    void guardShowsTheMessageAndCarriesOn_data();
    void guardShowsTheMessageAndCarriesOn();
    void boxLook();
    void questionBoxLook();
    void yesNoCancelBoxLook();
    void dataFileDialogs_data();
    void dataFileDialogs();
    void dataFileDialogsOpenInTheFolderLastUsed();
    void saveDialogAsksBeforeReplacing_data();
    void saveDialogAsksBeforeReplacing();
    void missingPort();
    void writeToClosedPortFromTheTimer();
    void closeWithOpenPortEndsQuietly();
    void escAndCloseButtonBehaveAlike();
    void unclosablePortKeepsTheWindowOnceOnly();

private:
    // Where Qt's file dialog keeps its settings for this run, instead of the user's own.
    QTemporaryDir settingsFolder_;
};

// QTest runs this once before the first test. It has to come first because setPath affects only
// the QSettings objects created after it, and the file dialogs read theirs when they open.
void TErrorBoxTest::initTestCase() {
    QVERIFY(settingsFolder_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
}

// The expected texts follow the character codes: a full stop is added when the last character
// comes after '.', which is 46. So ')' (41) and '!' (33) get none, while '/' (47), '5' (53) and
// 't' (116) do.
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
    // An empty message has no last character to judge, so it must not turn into a lone full stop.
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

// Both kinds of exception must end the same way: the step runs once and is not retried, RunGuarded
// returns false, and "Disk full" reaches the prompts as "Disk full." by the rule that boxText
// checks.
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
    // A step that succeeds returns true and adds no message, so the count stays at 1: the earlier
    // failure leaves nothing behind in the guard.
    QVERIFY(RunGuarded(prompts, [] {}));
    QCOMPARE(prompts.Errors.size(), 1);
}

// The box is only built and inspected, never run, so nothing has to answer it.
void TErrorBoxTest::boxLook() {
    const auto box = MakeErrorBox(QStringLiteral("Port Not Open."));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    // Rendered::Text joins the message and the button captions without a separator, hence "Port
    // Not Open." directly followed by "OK".
    QCOMPARE(Rendered::Text(*box), QStringLiteral("Port Not Open.OK"));
    QCOMPARE(box->windowTitle(), QGuiApplication::applicationDisplayName());
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
}

void TErrorBoxTest::questionBoxLook() {
    const auto box = MakeQuestionBox(QStringLiteral("Continuare?"));
    QCOMPARE(box->icon(), QMessageBox::Question);
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    // Enter presses the default button, so an unthinking Enter declines.
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
    QCOMPARE(Rendered::Text(*box), QStringLiteral("Continuare?YesNo"));
    QCOMPARE(box->windowTitle(), QGuiApplication::applicationDisplayName());
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
}

void TErrorBoxTest::yesNoCancelBoxLook() {
    const auto box = MakeYesNoCancelBox(QStringLiteral("Salvare le modifiche?"));
    QCOMPARE(box->icon(), QMessageBox::Question);
    // The captions are Italian here, unlike the "YesNo" of the question box, yet the buttons are
    // still found by their standard roles in the lines below.
    QCOMPARE(Rendered::Text(*box), QStringLiteral("Salvare le modifiche?SìNoAnnulla"));
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
    // The escape button is the one that Esc or closing the box activates, so leaving the box in
    // that way counts as Cancel and not as No.
    QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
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
    // In an empty folder no file name can appear among the dialog's texts, so the search for
    // "*.dat" below sees the dialog's own wording only.
    const QTemporaryDir emptyDir;
    QFileDialog dialog(nullptr, QString(), emptyDir.path());
    ConfigureDataFileDialog(dialog, mode);
    QCOMPARE(dialog.acceptMode(), mode);
    // The filter keeps its pattern although the filter box must hide it: the dialog needs "*.dat"
    // to select files, the user reads just "Data File".
    QCOMPARE(dialog.nameFilters(), QStringList({"Data File (*.dat)"}));
    // What the user reads in the filter box is the name alone.
    const QStringList shown = Rendered::Texts(dialog);
    QVERIFY2(shown.contains("Data File"), qPrintable(shown.join('|')));
    QVERIFY2(!shown.join('|').contains("*.dat"), qPrintable(shown.join('|')));
    // With this suffix a name typed without an extension gets ".dat" added.
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("dat"));
    QCOMPARE(dialog.windowTitle(), qtTitle);
}

// Both dialogs start in the working folder (on Windows in the user's Documents) and then open
// where a file was last chosen in either; a cancelled dialog changes nothing.
void TErrorBoxTest::dataFileDialogsOpenInTheFolderLastUsed() {
    const QTemporaryDir first;
    const QTemporaryDir second;
    // Only a.dat is created, since a file to open has to exist. b.dat stays a new name, so the
    // save dialog has nothing to replace and asks no question.
    WriteFile(first.filePath("a.dat"), "A");
    TWidgetPrompts prompts;
    QStringList shown;

    AnswerNextFileDialog(shown, first.filePath("a.dat"));
    QCOMPARE(prompts.OpenFileName(), first.filePath("a.dat"));
    AnswerNextFileDialog(shown, second.filePath("b.dat"));
    QCOMPARE(prompts.SaveFileName(), second.filePath("b.dat"));
    // An empty path cancels. The last two dialogs are both cancelled: the first of them shows
    // where the save left off, the second that cancelling did not move the folder.
    AnswerNextFileDialog(shown, QString());
    QCOMPARE(prompts.OpenFileName(), QString());
    AnswerNextFileDialog(shown, QString());
    QCOMPARE(prompts.SaveFileName(), QString());

#ifdef Q_OS_WIN
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    const QString start = QDir::currentPath();
#endif
    // One folder for each dialog in the order they opened: the start folder, first after opening
    // a.dat, second after saving b.dat, and second again after the cancelled open.
    QStringList expected{start, first.path(), second.path(), second.path()};
    // As the dialog shows folders: with Windows' own separators there.
    for (QString& folder : expected) {
        folder = QDir::toNativeSeparators(folder);
    }
    QCOMPARE(shown, expected);
}

void TErrorBoxTest::saveDialogAsksBeforeReplacing_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("Yes: the path is returned") << true;
    QTest::newRow("No: back in the dialog") << false;
}

// Two handlers are nested because two modal windows are: the file dialog's handler selects the
// file, and accepting it brings up the replace question, which has its own handler.
void TErrorBoxTest::saveDialogAsksBeforeReplacing() {
    QFETCH(bool, replace);
    const QTemporaryDir dir;
    const QString path = dir.filePath("impianto.dat");
    WriteFile(path, "A");
    TWidgetPrompts prompts;
    QString question;
    bool dialogStayed = false;
    AnswerNextDialog<QFileDialog>([&](QFileDialog& dialog) {
        dialog.selectFile(path);
        // Installed before accept, because accept does not return until the question is answered.
        AnswerNextDialog<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            box.button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        // QFileDialog hides its override of the public QDialog::accept.
        static_cast<QDialog&>(dialog).accept();
        dialogStayed = dialog.isVisible();
        // After No the dialog is still open, and SaveFileName would wait for ever unless it is
        // rejected here.
        if (dialogStayed) {
            dialog.reject();
        }
    });

    const QString chosen = prompts.SaveFileName();

    // The question names the file without its folder.
    QCOMPARE(question, QStringLiteral("impianto.dat already exists.\nDo you want to replace it?"));
    QCOMPARE(dialogStayed, !replace);
    QCOMPARE(chosen, replace ? path : QString());
}

// Uses the real TComPort rather than the fake, so the error comes from an actual attempt to open a
// device that does not exist.
void TErrorBoxTest::missingPort() {
    qputenv("DORVANEX_COM1", "/dev/dorvanex-no-such-port");
    TComPort port;
    TVirtualClock clock;
    TFakePrompts prompts;
    TForm1 form(port, clock, prompts);
    form.Bleggi()->click();
    // Removed before the first check, because a failing check leaves the function at once and the
    // variable would then remain set for the tests that follow.
    qunsetenv("DORVANEX_COM1");

    // The message ends in a parenthesis and therefore gets no full stop.
    QCOMPARE(prompts.Errors, QStringList({"Unable to open com port (Error: 2)"}));
    QVERIFY(!port.IsOpen());
    // The failed open must leave the form as if nothing had started: an empty status line, the
    // disconnected label, the button enabled, no timer running and no handshake awaited. Otherwise
    // the user could not try again.
    QCOMPARE(Rendered::Text(*form.Label13()), QString());
    QCOMPARE(Rendered::Text(*form.Label17()), QStringLiteral("SCONNESSO"));
    QVERIFY(form.Bleggi()->isEnabled());
    QVERIFY(!form.DeviceLink().TimerRunning());
    QVERIFY(!form.DeviceLink().AwaitingHandshake());
    // The list holds exactly one pause of 500 ms, spent on the virtual clock.
    QCOMPARE(clock.Sleeps(), std::vector<std::chrono::milliseconds>({500ms}));
}

// The read start after a Reset closed the port while the link was up.
void TErrorBoxTest::writeToClosedPortFromTheTimer() {
    TFormFixture fixture;
    TForm1& form = *fixture.Form;
    form.Bleggi()->click();
    fixture.Port.Receive("AT+Connesso");
    form.BReset()->click();
    // The clock, not a click, triggers the failing write, so the error has to be caught on the
    // timer's path too. Exactly one message is expected for it.
    fixture.Clock.Advance(5000ms);

    QCOMPARE(fixture.Prompts.Errors, QStringList({"Port Not Open."}));
    QVERIFY(form.Bleggi()->isEnabled());
    QCOMPARE(Rendered::Text(*form.Label13()), QString());
    // The window carries on: the next operation works.
    form.ENumero()->setText("1");
    form.BInserisci()->click();
    // Only the first character is compared, so whatever follows the digit in the stored text does
    // not matter.
    QCOMPARE(form.NumberDirectory().Entry(0).NumberText().left(1), QStringLiteral("1"));
}

// Reading the GSM value opens the port but changes nothing in the configuration, so the close has
// a port to shut and no reason to ask a question.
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

void TErrorBoxTest::escAndCloseButtonBehaveAlike() {
    TFormFixture fixture;
    TForm1& form = *fixture.Form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.BleggiGSM()->click();
    // Goes through the menu action instead of close() and must end in the same state as the test
    // above: window hidden, port closed, no message and no question.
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
    // Built by hand because the port is of a special type. The form is declared last and so is
    // destroyed first, while the port, clock and prompts given to it still exist.
    TForm1 form(port, clock, prompts);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.BleggiGSM()->click();

    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(prompts.Errors, QStringList({"PurgeComm function failed (Error: 5)"}));

    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    // The second attempt fails on the port as well and reports it, which makes two messages, but
    // this time the window closes regardless.
    QCOMPARE(prompts.Errors.size(), 2);
}

QTEST_MAIN(TErrorBoxTest)
#include "tst_errorbox.moc"
