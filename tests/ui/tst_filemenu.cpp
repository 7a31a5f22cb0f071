// "&Apri" and "&Salva" through answered dialogs.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "FormFixture.h"
#include "Rendered.h"
#include "tests/support/TestFiles.h"
#include "ui/DirectoryGrid.h"
#include "ui/SpinEdit.h"

// Drives the form's open and save actions with real files in a temporary folder, while fake
// prompts stand in for the dialogs. Each test prepares the form's data, places a path in
// SaveAnswer or OpenAnswer, triggers the menu action and then compares editors, grid, status line
// and recorded errors. The answer must be set before the trigger, because the prompt is asked
// while the action runs; one left unset counts as a cancelled dialog. Form and folder are made
// anew for every test, so no state passes from one to the next.
class TFileMenuTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Destroys the form after every test. The folder remains until the next init replaces it, so
    // the form is gone before the files it may have used.
    void cleanup() { fixture_.reset(); }

    void saveThenOpenRestoresEverything();
    void openEmptiesEditorsBeforeTheDialog();
    void cancelledOpenChangesNothingElse();
    void rejectedFile();
    void missingFileShowsTheError();
    void cancelledSaveWritesNothing();

private:
    // Valid only between init and cleanup; outside them fixture_ is null.
    TForm1& Form() { return *fixture_->Form; }
    TFakePrompts& Prompts() { return fixture_->Prompts; }
    std::unique_ptr<TFormFixture> fixture_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TFileMenuTest::init() {
    fixture_ = std::make_unique<TFormFixture>();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TFileMenuTest::saveThenOpenRestoresEverything() {
    TDeviceSettings& settings = Form().DeviceSettings();
    settings.SetIdCode(7);
    settings.SetVolumeRx(2);
    settings.SetVolumeTx(8);
    settings.SetCompDelay(0);
    settings.SetOptionFlag(TDeviceSettings::RingTone, true);
    Form().NumberDirectory().StoreEntry(0, "mario", "0123456789");
    // Entry 999 is shown in grid row 1000, so together with entry 0 in row 1 both distant ends of
    // the directory go through the file.
    Form().NumberDirectory().StoreEntry(999, "zeta", "*5");
    const QString path = dir_->filePath("saved.dat");
    Prompts().SaveAnswer = path;
    Form().Salva1()->trigger();
    QCOMPARE(Prompts().SaveDialogs, 1);
    QVERIFY(QFile::exists(path));

    // Reset puts the id code back to 1. Without it, the 7 read below could simply be the value
    // never having left the form.
    Form().BReset()->click();
    QCOMPARE(Form().SpinEdit1()->Text(), QStringLiteral("1"));
    Prompts().OpenAnswer = path;
    Form().Apri1()->trigger();

    QVERIFY(Prompts().Errors.isEmpty());
    QCOMPARE(Form().SpinEdit1()->Text(), QStringLiteral("7"));
    QCOMPARE(Form().SpinVolRx()->Text(), QStringLiteral("2"));
    QCOMPARE(Form().SpinVolTx()->Text(), QStringLiteral("8"));
    QCOMPARE(Form().SpinEdit2()->Text(), QStringLiteral("0"));
    // Checks every flag, so that an option saved in the wrong place shows up as well as one that
    // is lost.
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        QCOMPARE(Form().CheckListBox1()->item(i)->checkState(),
                 i == TDeviceSettings::RingTone ? Qt::Checked : Qt::Unchecked);
    }
    TDirectoryGrid* grid = Form().StringGrid1();
    // Entry i stands in row i + 1. Names are stored in capitals and padded with blanks to 16
    // characters: "mario" becomes MARIO and 11 blanks.
    QCOMPARE(grid->Cells(1, 1), QStringLiteral("MARIO           "));
    QCOMPARE(grid->Cells(2, 1), QStringLiteral("0"));
    // Digits start in column 2, so the ten digits of "0123456789" fill columns 2 to 11 and column
    // 12 holds a blank.
    QCOMPARE(grid->Cells(11, 1), QStringLiteral("9"));
    QCOMPARE(grid->Cells(12, 1), QStringLiteral(" "));
    QCOMPARE(grid->Cells(1, 1000), QStringLiteral("ZETA            "));
    QCOMPARE(grid->Cells(2, 1000), QStringLiteral("*"));
    QCOMPARE(Rendered::Text(*Form().Label13()), QString());
}

void TFileMenuTest::openEmptiesEditorsBeforeTheDialog() {
    Form().ENome()->setText("name");
    Form().ENumero()->setText("123");
    QStringList seenByDialog;
    // Called while the dialog is being asked for, so it records the editors at that moment.
    // Looking after the trigger could not tell whether they were emptied before or after the
    // dialog.
    Prompts().OnDialog = [&] {
        seenByDialog << Form().ENome()->text() << Form().ENumero()->text();
    };
    Form().Apri1()->trigger();
    QCOMPARE(seenByDialog, QStringList({"", ""}));
}

// Cancelling is not wholly without effect: the name editor has been emptied by then. Settings,
// directory and status line must be untouched.
void TFileMenuTest::cancelledOpenChangesNothingElse() {
    Form().DeviceSettings().SetIdCode(4);
    Form().NumberDirectory().StoreEntry(3, "anna", "555");
    Form().ENome()->setText("name");
    Form().Label13()->setText("before");
    Form().Apri1()->trigger();
    QCOMPARE(Prompts().OpenDialogs, 1);
    QCOMPARE(Form().ENome()->text(), QString());
    QCOMPARE(Form().SpinEdit1()->Text(), QStringLiteral("4"));
    QCOMPARE(Form().NumberDirectory().Entry(3).Name, QStringLiteral("ANNA            "));
    QCOMPARE(Rendered::Text(*Form().Label13()), QStringLiteral("before"));
    QVERIFY(Prompts().Errors.isEmpty());
}

void TFileMenuTest::rejectedFile() {
    Form().DeviceSettings().SetIdCode(4);
    Form().NumberDirectory().StoreEntry(3, "anna", "555");
    Prompts().OpenAnswer = TestDataPath(QStringLiteral("ui/no-marker.dat"));
    Form().Apri1()->trigger();

    // In the window-text colour: only the insert messages turn the status line red.
    QCOMPARE(Rendered::Text(*Form().Label13()), QStringLiteral("File non corretto"));
    QVERIFY(Rendered::Pixels(*Form().Label13(), Rendered::IsDark) > 0);
    QCOMPARE(Rendered::Pixels(*Form().Label13(), Rendered::IsRed), 0);
    QCOMPARE(Form().SpinEdit1()->Text(), QStringLiteral("4"));
    // A refused file keeps the settings but not the directory: entry 3, shown in row 4, is gone,
    // while the id code above is still 4.
    QCOMPARE(Form().StringGrid1()->Cells(1, 4), QString());
    QCOMPARE(Form().StringGrid1()->Cells(2, 4), QString());
    // The refused file must not become the current one.
    QVERIFY(Form().ConfigFile().CurrentFileName().isEmpty());
    QVERIFY(Prompts().Errors.isEmpty());
}

void TFileMenuTest::missingFileShowsTheError() {
    // The folder exists and the file does not, so the failure comes from opening the file itself.
    Prompts().OpenAnswer = dir_->filePath("absent.dat");
    Form().Apri1()->trigger();
    QCOMPARE(Prompts().Errors, QStringList{MissingFileBoxText()});
    QCOMPARE(Rendered::Text(*Form().Label13()), QString());
    QVERIFY(Form().ConfigFile().CurrentFileName().isEmpty());
    QVERIFY(Form().isEnabled());
}

void TFileMenuTest::cancelledSaveWritesNothing() {
    Form().Salva1()->trigger();
    QCOMPARE(Prompts().SaveDialogs, 1);
    // Lists the whole folder instead of looking for one name, so a file left under any other name
    // would be noticed too.
    QVERIFY(QDir(dir_->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(Prompts().Errors.isEmpty());
}

QTEST_MAIN(TFileMenuTest)
#include "tst_filemenu.moc"
