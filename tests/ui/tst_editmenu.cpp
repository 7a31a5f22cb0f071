// The "Modifica" menu: "Annulla" takes back "Apri", "Leggi", "Reset" and "Ordina", judged on
// the settings, options and grid the window shows.
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "FormActions.h"
#include "FormFixture.h"
#include "Rendered.h"
#include "tests/support/TestFiles.h"
#include "ui/DirectoryGrid.h"
#include "ui/SpinEdit.h"

using namespace std::chrono_literals;
using namespace FormActions;

namespace {

using TAction = std::function<void(TFormFixture&)>;

// What the window shows of the configuration: the four settings, the options and the grid's
// visible slots.
struct TShown {
    QStringList Texts;
    QImage Options;

    explicit TShown(TForm1& form)
        : Texts({Rendered::Text(*form.SpinEdit1()), Rendered::Text(*form.SpinVolRx()),
                 Rendered::Text(*form.SpinVolTx()), Rendered::Text(*form.SpinEdit2()),
                 Rendered::Text(*form.StringGrid1()->viewport())}),
          Options(form.CheckListBox1()->grab().toImage()) {}

    friend bool operator==(const TShown&, const TShown&) = default;
};

char* toString(const TShown& shown) {
    return QTest::toString(shown.Texts.join(QStringLiteral(" | ")));
}

// Settings, an option and three slots, one without a name, that each operation changes.
void SetUpConfiguration(TForm1& form) {
    TDeviceSettings& settings = form.DeviceSettings();
    settings.SetIdCode(6);
    settings.SetVolumeRx(2);
    settings.SetVolumeTx(8);
    settings.SetCompDelay(0);
    settings.SetOptionFlag(TDeviceSettings::RingTone, true);
    InsertNumber(form, "zeta", "111");
    InsertNumber(form, "", "222");
    InsertNumber(form, "anna", "333");
}

void Open(TFormFixture& fixture, const QString& path) {
    fixture.Prompts.OpenAnswer = path;
    fixture.Form->Apri1()->trigger();
}

}  // namespace

Q_DECLARE_METATYPE(TAction)

class TEditMenuTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { fixture_.reset(); }

    void menu();
    void annullaTakesBack_data();
    void annullaTakesBack();
    void secondAnnullaReturnsWhatTheFirstReplaced();
    void operationThatChangedNothingKeepsTheEarlierOne_data();
    void operationThatChangedNothingKeepsTheEarlierOne();
    void ctrlZ();
    void ctrlZInAnEditorUndoesTheTyping();

private:
    TForm1& Form() { return *fixture_->Form; }
    std::unique_ptr<TFormFixture> fixture_;
};

void TEditMenuTest::init() {
    fixture_ = std::make_unique<TFormFixture>();
    Form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form()));
}

// Beside "File", which keeps its items, and before "Strumenti"; nothing to take back at start-up.
void TEditMenuTest::menu() {
    // The access keys' letters are painted apart, underlined.
    QCOMPARE(Rendered::Text(*Form().menuBar()), QStringLiteral("FileModificaStrumenti"));
    QCOMPARE(Form().menuBar()->actions().at(0), Form().File1()->menuAction());
    QCOMPARE(Form().menuBar()->actions().at(1), Form().Modifica1()->menuAction());
    QCOMPARE(Form().Modifica1()->actions(), QList<QAction*>({Form().Annulla1()}));
    // A disabled item is painted twice, etched.
    QStringList items = Rendered::Texts(*Form().Modifica1());
    items.removeDuplicates();
    QCOMPARE(items, QStringList({"Ctrl+Z", "A", "nnulla"}));
    QVERIFY(!Form().Annulla1()->isEnabled());
    Form().BReset()->click();
    QVERIFY(Form().Annulla1()->isEnabled());
}

void TEditMenuTest::annullaTakesBack_data() {
    QTest::addColumn<TAction>("operation");
    QTest::newRow("Apri") << TAction(
        [](TFormFixture& f) { Open(f, TestDataPath(QStringLiteral("ui/two-slots.dat"))); });
    QTest::newRow("Apri of a file refused: directory emptied") << TAction(
        [](TFormFixture& f) { Open(f, TestDataPath(QStringLiteral("ui/no-marker.dat"))); });
    QTest::newRow("Apri of a missing file: directory emptied, error shown")
        << TAction([](TFormFixture& f) {
               const QTemporaryDir dir;
               Open(f, dir.filePath(QStringLiteral("absent.dat")));
           });
    QTest::newRow("Leggi") << TAction([](TFormFixture& f) { Read(f, ImageWithOneNumber()); });
    QTest::newRow("Leggi without an answer: numbers emptied") << TAction([](TFormFixture& f) {
        f.Form->Bleggi()->click();
        f.Clock.Advance(5000ms);
    });
    QTest::newRow("Leggi of an empty memory: numbers emptied")
        << TAction([](TFormFixture& f) { Read(f, QByteArray(32768, '\xff')); });
    QTest::newRow("Leggi still waiting for the image") << TAction([](TFormFixture& f) {
        f.Form->Bleggi()->click();
        f.Port.Receive("AT+Connesso");
        f.Clock.Advance(5000ms);
    });
    QTest::newRow("Reset") << TAction([](TFormFixture& f) { f.Form->BReset()->click(); });
    QTest::newRow("Reset on a port that cannot be opened") << TAction([](TFormFixture& f) {
        f.Port.SetOpenFailure(QStringLiteral("Unable to open com port (Error: 2)"));
        f.Form->BReset()->click();
    });
    QTest::newRow("Ordina") << TAction([](TFormFixture& f) { f.Form->Ordina()->click(); });
}

// The window shows the configuration as it was before the operation, whatever became of it.
void TEditMenuTest::annullaTakesBack() {
    QFETCH(TAction, operation);
    SetUpConfiguration(Form());
    const TShown before(Form());

    operation(*fixture_);
    QVERIFY(TShown(Form()) != before);
    QVERIFY(Form().Annulla1()->isEnabled());
    Form().Annulla1()->trigger();

    QCOMPARE(TShown(Form()), before);
}

// An undo keeps what it replaced: hand edits made after the operation come back with the next.
void TEditMenuTest::secondAnnullaReturnsWhatTheFirstReplaced() {
    SetUpConfiguration(Form());
    const TShown before(Form());
    Form().Ordina()->click();
    InsertNumber(Form(), "bruno", "444");
    const TShown edited(Form());

    Form().Annulla1()->trigger();
    QCOMPARE(TShown(Form()), before);
    Form().Annulla1()->trigger();
    QCOMPARE(TShown(Form()), edited);
}

void TEditMenuTest::operationThatChangedNothingKeepsTheEarlierOne_data() {
    QTest::addColumn<TAction>("operation");
    QTest::newRow("Apri cancelled") << TAction([](TFormFixture& f) { Open(f, QString()); });
    QTest::newRow("Ordina answered No") << TAction([](TFormFixture& f) {
        f.Prompts.Answer = false;
        f.Form->Ordina()->click();
    });
    QTest::newRow("Leggi on a port that cannot be opened") << TAction([](TFormFixture& f) {
        f.Port.SetOpenFailure(QStringLiteral("Unable to open com port (Error: 2)"));
        f.Form->Bleggi()->click();
    });
}

// "Annulla" after such an operation still takes back the Reset before it.
void TEditMenuTest::operationThatChangedNothingKeepsTheEarlierOne() {
    QFETCH(TAction, operation);
    SetUpConfiguration(Form());
    const TShown before(Form());
    Form().BReset()->click();
    // A number without a name, which Ordina asks about.
    InsertNumber(Form(), "", "555");
    const TShown afterReset(Form());

    operation(*fixture_);
    QCOMPARE(TShown(Form()), afterReset);
    Form().Annulla1()->trigger();

    QCOMPARE(TShown(Form()), before);
}

// Ctrl+Z in the grid is the menu's "Annulla".
void TEditMenuTest::ctrlZ() {
    QApplication::setActiveWindow(&Form());
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    SetUpConfiguration(Form());
    const TShown before(Form());
    Form().BReset()->click();
    Form().StringGrid1()->setFocus();

    QTest::keyClick(Form().StringGrid1(), Qt::Key_Z, Qt::ControlModifier);

    QCOMPARE(TShown(Form()), before);
}

// In a text field, Ctrl+Z takes back the typing there and nothing else.
void TEditMenuTest::ctrlZInAnEditorUndoesTheTyping() {
    QApplication::setActiveWindow(&Form());
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    SetUpConfiguration(Form());
    Form().BReset()->click();
    const TShown afterReset(Form());
    QLineEdit* name = Form().ENome();
    name->setFocus();
    QTest::keyClicks(name, "mario");

    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);

    QCOMPARE(Rendered::Text(*name), QString());
    QCOMPARE(TShown(Form()), afterReset);
}

QTEST_MAIN(TEditMenuTest)
#include "tst_editmenu.moc"
