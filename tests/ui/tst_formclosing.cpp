// Closing the window: a close asked for during a write waits for the write's end, and a
// configuration that is neither in a file nor in the dialer is asked about first; the title
// tells when that is so.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "FormActions.h"
#include "FormFixture.h"
#include "Rendered.h"
#include "file/ConfigWriter.h"
#include "tests/support/TestFiles.h"
#include "ui/SpinEdit.h"

using namespace std::chrono_literals;
using namespace FormActions;

namespace {

// The marked title is the plain one followed by a blank and an asterisk.
const QString kTitle = QStringLiteral("Programmazione Dorvanex");
const QString kMarkedTitle = QStringLiteral("Programmazione Dorvanex *");
const QString kQuestion = QStringLiteral("Salvare le modifiche?");

using TAnswer = IUserPrompts::TAnswer;

// What a test does to the window before it looks at the title.
using TAction = std::function<void(TFormFixture&, const QString& folder)>;

// The title the desktop shows.
QString ShownTitle(TForm1& form) {
    // windowHandle() is null until the window has been created, which is why init shows the form
    // before any test reads the title.
    return form.windowHandle()->title();
}

void ShowForm(TForm1& form) {
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

// A command as the dialer reads it, without its line ends and NUL.
QString Command(QByteArrayView bytes) {
    // The NULs go first: trimmed() strips white space only, so a NUL at the very end would shield
    // the line end before it.
    return QString::fromLatin1(bytes.toByteArray().replace('\0', QByteArray()).trimmed());
}

// Runs `action` from the event loop: between two blocks of a write, that is where the write
// lets the window handle what the user did.
void Queue(QObject* context, std::function<void()> action) {
    // Returns at once and leaves the action to the event loop. If the context object is destroyed
    // first, the action is dropped.
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}

enum class TCloseRequest { TitleBar, Esci, TitleBarTwice };

}  // namespace

// Declares the types to Qt's meta-type system, through which the data columns store and fetch
// their values. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TAction)
Q_DECLARE_METATYPE(TCloseRequest)
Q_DECLARE_METATYPE(IUserPrompts::TAnswer)

class TFormClosingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void closeDuringWriteWaitsForItsEnd_data();
    void closeDuringWriteWaitsForItsEnd();
    void editBetweenBlocksIsAskedAboutAfterTheWrite();
    void titleMarksUnsavedChanges_data();
    void titleMarksUnsavedChanges();
    void closeAsksAboutUnsavedChanges_data();
    void closeAsksAboutUnsavedChanges();
    void closeWithoutChangesAsksNothing_data();
    void closeWithoutChangesAsksNothing();
    void failedSaveKeepsTheWindow();

private:
    TForm1& Form() { return *fixture_->Form; }
    std::unique_ptr<TFormFixture> fixture_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TFormClosingTest::init() {
    fixture_ = std::make_unique<TFormFixture>();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    ShowForm(Form());
}

// The form goes before the folder that its files are in.
void TFormClosingTest::cleanup() {
    fixture_.reset();
    dir_.reset();
}

void TFormClosingTest::closeDuringWriteWaitsForItsEnd_data() {
    QTest::addColumn<TCloseRequest>("request");
    QTest::newRow("title bar's close button") << TCloseRequest::TitleBar;
    QTest::newRow("Esci") << TCloseRequest::Esci;
    QTest::newRow("close button twice") << TCloseRequest::TitleBarTwice;
}

// Every block follows the one before after exactly its time on the line (this port takes a
// write at once, so the link waits for it: 267 ms) and its pause, no question or box opens while
// blocks remain, the status line says the window will close, and it closes once the dialer has
// had every block and the disconnect command.
void TFormClosingTest::closeDuringWriteWaitsForItsEnd() {
    QFETCH(TCloseRequest, request);
    TFormFixture& fixture = *fixture_;
    // Collects commands, blocks, prompts and the closing in one list, so a single comparison
    // proves both what happened and in which order.
    QStringList order;
    // Questions, errors and dialogs share one word, since none of them may occur: wherever one
    // did, it would break the expected list.
    const auto recordPrompt = [&] { order << "prompt"; };
    fixture.Prompts.OnQuestion = recordPrompt;
    fixture.Prompts.OnError = recordPrompt;
    fixture.Prompts.OnDialog = recordPrompt;
    connect(Form().windowHandle(), &QWindow::visibleChanged, this, [&](bool visible) {
        if (!visible) {
            order << "closed";
        }
    });
    const auto askToClose = [&] {
        if (request == TCloseRequest::Esci) {
            Form().Esci1()->trigger();
        } else {
            Form().close();
        }
    };
    int blocks = 0;
    QString statusAfterRequest;
    fixture.Port.SetWriteObserver([&](QByteArrayView bytes) {
        if (bytes.size() != 256) {
            order << Command(bytes);
            return;
        }
        ++blocks;
        // A run of blocks is entered once, so 128 undisturbed blocks give one "blocks". Anything
        // between two of them would split the run and produce a second entry.
        if (order.isEmpty() || order.back() != "blocks") {
            order << "blocks";
        }
        // The request is queued at block 3 and not made directly, since this observer runs inside
        // the port's write. The repeated request at block 60 must change nothing.
        if (blocks == 3 || (blocks == 60 && request == TCloseRequest::TitleBarTwice)) {
            Queue(&Form(), askToClose);
        }
        // Block 4 is the first to go out after the request was handled, so the status line must
        // already announce the closing.
        if (blocks == 4) {
            statusAfterRequest = Rendered::Text(*Form().Label13());
        }
    });

    // With a number to write, Scrivi asks nothing before it starts.
    Form().NumberDirectory().StoreEntry(999, QString(), QStringLiteral("5"));
    Write(fixture);
    // Delivers whatever is still posted when the write returns, so that a closing left to the
    // event loop has taken place before the checks.
    QCoreApplication::sendPostedEvents();

    // 128 blocks of 256 bytes make 32768 bytes, the size of the whole memory image used in the
    // title rows below. A close request must not cut the write short.
    QCOMPARE(blocks, 128);
    QCOMPARE(order, QStringList({"AT+PC_CONN", "AT&S", "blocks", "AT+PC_SCON", "closed"}));
    QCOMPARE(statusAfterRequest, QStringLiteral("SCRITTURA - chiusura al termine"));
    std::vector<std::chrono::milliseconds> blockTimes;
    for (const TFakeSerialPort::TWrite& write : fixture.Port.Writes()) {
        if (write.Bytes.size() == 256) {
            blockTimes.push_back(write.At);
        }
    }
    // Starts at 1 because each block is compared with the one before it. The 667 ms are the 267 ms
    // on the line plus a pause of 400 ms.
    for (std::size_t i = 1; i < blockTimes.size(); ++i) {
        QCOMPARE((blockTimes[i] - blockTimes[i - 1]).count(), 667);
    }
    QVERIFY(!Form().isVisible());
    QVERIFY(!fixture.Port.IsOpen());
    QVERIFY(fixture.Prompts.Errors.isEmpty());
}

// What the user changed while the blocks went out is not in the dialer: the question comes,
// once the write is over.
void TFormClosingTest::editBetweenBlocksIsAskedAboutAfterTheWrite() {
    TFormFixture& fixture = *fixture_;
    // Cancel keeps the window open, so its title can still be read after the question.
    fixture.Prompts.ThreeWayAnswer = TAnswer::Cancel;
    QStringList order;
    fixture.Prompts.OnQuestion = [&] { order << "question"; };
    int blocks = 0;
    QString titleBetweenBlocks;
    fixture.Port.SetWriteObserver([&](QByteArrayView bytes) {
        if (bytes.size() != 256) {
            order << Command(bytes);
            return;
        }
        // The edit and the close request are queued together after the third block, so both are
        // handled while 125 blocks are still to come.
        if (++blocks == 3) {
            Queue(&Form(), [&] {
                InsertNumber(Form(), "anna", "555");
                Form().close();
            });
        }
        // Read two blocks after the edit was queued: the mark has to appear during the write and
        // not only at its end.
        if (blocks == 5) {
            titleBetweenBlocks = ShownTitle(Form());
        }
    });

    // With a number to write, Scrivi asks nothing before it starts.
    Form().NumberDirectory().StoreEntry(999, QString(), QStringLiteral("5"));
    Write(fixture);
    QCoreApplication::sendPostedEvents();

    QCOMPARE(blocks, 128);
    QCOMPARE(titleBetweenBlocks, kMarkedTitle);
    // Blocks are not entered in this list. The question must come after AT+PC_SCON, the command
    // that ends the connection.
    QCOMPARE(order, QStringList({"AT+PC_CONN", "AT&S", "AT+PC_SCON", "question"}));
    QCOMPARE(fixture.Prompts.Questions, QStringList({kQuestion}));
    QVERIFY(Form().isVisible());
    QCOMPARE(ShownTitle(Form()), kMarkedTitle);
}

// Each row gives an action on a fresh form and the title expected after it. The mark must come off
// once the configuration matches a file or the dialer, and stay when a save, a read or a write did
// not succeed.
void TFormClosingTest::titleMarksUnsavedChanges_data() {
    QTest::addColumn<TAction>("action");
    QTest::addColumn<QString>("title");

    QTest::newRow("start-up") << TAction([](TFormFixture&, const QString&) {}) << kTitle;
    QTest::newRow("number inserted")
        << TAction([](TFormFixture& f, const QString&) { InsertNumber(*f.Form, "anna", "555"); })
        << kMarkedTitle;
    QTest::newRow("value stepped in a settings editor")
        << TAction([](TFormFixture& f, const QString&) {
               QTest::keyClick(f.Form->SpinEdit1(), Qt::Key_Up);
           })
        << kMarkedTitle;
    // The option ends as it began, so the title must be plain: the mark depends on the present
    // values and not on the fact that something was touched.
    QTest::newRow("option ticked and unticked again")
        << TAction([](TFormFixture& f, const QString&) {
               QListWidgetItem* item = f.Form->CheckListBox1()->item(2);
               item->setCheckState(Qt::Checked);
               item->setCheckState(Qt::Unchecked);
           })
        << kTitle;
    QTest::newRow("Reset") << TAction([](TFormFixture& f, const QString&) {
        f.Form->BReset()->click();
    }) << kMarkedTitle;
    QTest::newRow("saved after an edit") << TAction([](TFormFixture& f, const QString& folder) {
        InsertNumber(*f.Form, "anna", "555");
        f.Prompts.SaveAnswer = folder + "/saved.dat";
        f.Form->Salva1()->trigger();
    }) << kTitle;
    // SaveAnswer is left unset, which cancels the dialog, and a cancelled save must not remove the
    // mark.
    QTest::newRow("save cancelled after an edit") << TAction([](TFormFixture& f, const QString&) {
        InsertNumber(*f.Form, "anna", "555");
        f.Form->Salva1()->trigger();
    }) << kMarkedTitle;
    QTest::newRow("opened after an edit") << TAction([](TFormFixture& f, const QString&) {
        InsertNumber(*f.Form, "anna", "555");
        f.Prompts.OpenAnswer = TestDataPath(QStringLiteral("ui/two-slots.dat"));
        f.Form->Apri1()->trigger();
    }) << kTitle;
    QTest::newRow("file refused: the directory was emptied")
        << TAction([](TFormFixture& f, const QString&) {
               f.Prompts.OpenAnswer = TestDataPath(QStringLiteral("ui/no-marker.dat"));
               f.Form->Apri1()->trigger();
           })
        << kMarkedTitle;
    QTest::newRow("read from the dialer")
        << TAction([](TFormFixture& f, const QString&) { Read(f, ImageWithOneNumber()); })
        << kTitle;
    // No reply is given to the port, so advancing the clock by 5 seconds lets the read run out of
    // time.
    QTest::newRow("read without an answer: numbers emptied")
        << TAction([](TFormFixture& f, const QString&) {
               f.Form->Bleggi()->click();
               f.Clock.Advance(5000ms);
           })
        << kMarkedTitle;
    // The read itself succeeds, but an image filled with 0xFF holds no numbers, and the title is
    // marked all the same.
    QTest::newRow("read of an empty memory")
        << TAction([](TFormFixture& f, const QString&) { Read(f, QByteArray(32768, '\xff')); })
        << kMarkedTitle;
    QTest::newRow("written after an edit") << TAction([](TFormFixture& f, const QString&) {
        InsertNumber(*f.Form, "anna", "555");
        Write(f);
    }) << kTitle;
    QTest::newRow("write refused by the port") << TAction([](TFormFixture& f, const QString&) {
        InsertNumber(*f.Form, "anna", "555");
        f.Form->BScrivi()->click();
        f.Port.Receive("AT+Connesso");
        // Set only after the click and the dialer's reply, so the connection is made first and the
        // failure hits a write that the advancing clock sets off.
        f.Port.SetWriteFailure(QStringLiteral("WriteFile function failed (Error: 5)"));
        f.Clock.Advance(5000ms);
    }) << kMarkedTitle;
}

void TFormClosingTest::titleMarksUnsavedChanges() {
    QFETCH(TAction, action);
    QFETCH(QString, title);
    action(*fixture_, dir_->path());
    QCOMPARE(ShownTitle(Form()), title);
}

void TFormClosingTest::closeAsksAboutUnsavedChanges_data() {
    QTest::addColumn<bool>("throughEsci");
    QTest::addColumn<TAnswer>("answer");
    QTest::addColumn<bool>("saveDialogAnswered");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");

    // Each of the four answers is tried by both ways of closing, which gives eight rows, because
    // the menu action and the close button must behave alike.
    for (const bool esci : {false, true}) {
        const char* way = esci ? "Esci" : "close button";
        QTest::addRow("%s, Sì: saved and closed", way)
            << esci << TAnswer::Yes << true << true << true;
        QTest::addRow("%s, Sì, save dialog cancelled: stays", way)
            << esci << TAnswer::Yes << false << false << false;
        // The save dialog would be answered here, yet it must not open: the test expects no save
        // dialogs for any answer but Yes.
        QTest::addRow("%s, No: closed, nothing saved", way)
            << esci << TAnswer::No << true << true << false;
        QTest::addRow("%s, Annulla: stays", way)
            << esci << TAnswer::Cancel << true << false << false;
    }
}

void TFormClosingTest::closeAsksAboutUnsavedChanges() {
    QFETCH(bool, throughEsci);
    QFETCH(TAnswer, answer);
    QFETCH(bool, saveDialogAnswered);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    TFakePrompts& prompts = fixture_->Prompts;
    InsertNumber(Form(), "mario", "0612345678");
    // Opens the port, so the test can see whether it closes along with the window.
    Form().BleggiGSM()->click();
    const QString path = dir_->filePath("customer.dat");
    prompts.ThreeWayAnswer = answer;
    // An empty path makes the fake save dialog count as cancelled.
    prompts.SaveAnswer = saveDialogAnswered ? path : QString();

    if (throughEsci) {
        Form().Esci1()->trigger();
    } else {
        Form().close();
    }

    QCOMPARE(prompts.Questions, QStringList({kQuestion}));
    QCOMPARE(prompts.SaveDialogs, answer == TAnswer::Yes ? 1 : 0);
    QCOMPARE(!Form().isVisible(), closed);
    // The port closes with the window only.
    QCOMPARE(fixture_->Port.IsOpen(), !closed);
    QVERIFY(prompts.Errors.isEmpty());
    QCOMPARE(QFile::exists(path), saved);
    if (saved) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The name is padded to 16 characters and the number follows directly, so this also fixes
        // where the number begins.
        QVERIFY(bytes.contains("MARIO           0612345678"));
        // The form is hidden by now but still exists, so its configuration can be turned into
        // bytes again and compared with the entire file.
        QCOMPARE(bytes, ConfigFileBytes(Form().Configuration()));
        return;
    }
    // A window that stayed open must still be marked, as neither Annulla nor a cancelled save has
    // stored the changes.
    if (!closed) {
        QCOMPARE(ShownTitle(Form()), kMarkedTitle);
    }
}

void TFormClosingTest::closeWithoutChangesAsksNothing_data() {
    QTest::addColumn<TAction>("action");
    QTest::newRow("nothing done") << TAction([](TFormFixture&, const QString&) {});
    // Volume 3 is expected to be the starting value, so going to 9 and back leaves nothing to ask
    // about.
    QTest::newRow("edit taken back by hand") << TAction([](TFormFixture& f, const QString&) {
        f.Form->DeviceSettings().SetVolumeRx(9);
        f.Form->DeviceSettings().SetVolumeRx(3);
    });
    QTest::newRow("just saved") << TAction([](TFormFixture& f, const QString& folder) {
        InsertNumber(*f.Form, "anna", "555");
        f.Prompts.SaveAnswer = folder + "/saved.dat";
        f.Form->Salva1()->trigger();
    });
    QTest::newRow("just read") << TAction(
        [](TFormFixture& f, const QString&) { Read(f, ImageWithOneNumber()); });
}

void TFormClosingTest::closeWithoutChangesAsksNothing() {
    QFETCH(TAction, action);
    action(*fixture_, dir_->path());
    // close() returns true only if the window accepted the request, so a question that kept it
    // open would fail here.
    QVERIFY(Form().close());
    QVERIFY(!Form().isVisible());
    QVERIFY(fixture_->Prompts.Questions.isEmpty());
}

// A save that fails after "Sì" shows its error and keeps the window with its changes.
void TFormClosingTest::failedSaveKeepsTheWindow() {
    TFakePrompts& prompts = fixture_->Prompts;
    InsertNumber(Form(), "anna", "555");
    prompts.ThreeWayAnswer = TAnswer::Yes;
    // The folder in this path is never created, so the file cannot be opened for writing and the
    // save fails after the dialog was answered.
    prompts.SaveAnswer = dir_->filePath("no-such-folder/saved.dat");

    QVERIFY(!Form().close());

    // One message only: the failed save is reported once, and the refused close adds nothing to
    // it.
    QCOMPARE(prompts.Errors.size(), 1);
    QVERIFY(Form().isVisible());
    QCOMPARE(ShownTitle(Form()), kMarkedTitle);
}

QTEST_MAIN(TFormClosingTest)
#include "tst_formclosing.moc"
