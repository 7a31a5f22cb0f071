// The "Strumenti" menu: the command line's import, export, sheet, check and comparison for the
// window's configuration, judged on the rendered window and its dialogs, on the files by their
// bytes and on the printed page through a PDF.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "FormActions.h"
#include "FormFixture.h"
#include "NextDialog.h"
#include "Rendered.h"
#include "file/AtomicFile.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestFiles.h"
#include "texts/Italian.h"
#include "ui/DirectoryGrid.h"
#include "ui/ErrorGuard.h"
#include "ui/ListTools.h"
#include "ui/ReportDialog.h"
#include "ui/SpinEdit.h"
#include "ui/ToolsMenu.h"
#include "ui/WidgetPrompts.h"

using namespace FormActions;

namespace {

// Covers lower-case names, a quoted name with a comma, a number with a leading zero and one with
// "*". Slots 0 and 7 are far enough apart to show that entries go to their slot and not to the
// next free row.
const QByteArray kGoodList =
    QByteArrayLiteral("slot,name,number\r\n0,mario rossi,0612345678\r\n7,\"Verdi, Anna\",*21\r\n");

// What the window shows of the directory: the grid's visible slots.
QString ShownDirectory(TForm1& form) {
    // Rows scrolled out of view are not part of the text, so tests that need an exact slot read
    // the grid's cells instead.
    return Rendered::Text(*form.StringGrid1()->viewport());
}

// The text of a PDF's pages, laid out as on the page.
QString PageText(const QString& path) {
    return PdfText(path, {QStringLiteral("-layout")});
}

// The date at the head of each page, which two runs a moment apart may not share.
QString WithoutDates(QString text) {
    // Works on its own copy of the text, as the parameter is taken by value.
    return text.remove(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4}")));
}

// Where line `line` (counted from 1) of a file with CR LF line ends starts.
qsizetype LineStart(const QByteArray& bytes, int line) {
    qsizetype start = 0;
    for (int n = 1; n < line; ++n) {
        start = bytes.indexOf("\r\n", start) + 2;
    }
    return start;
}

}  // namespace

// Triggers the menu's actions on a shown form whose prompts are scripted: a test sets the answers
// first, triggers the action, then reads the recorded questions, errors and reports. init() gives
// each test and data row its own form and an empty folder, which Path(), Planted() and Saved() use
// for files. Where the command line offers the same operation, it is run on the saved
// configuration and the two results are compared. The last tests use the real dialogs in place of
// the scripted prompts.
class TToolsMenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menu();
    void importRefusesAListWithProblems_data();
    void importRefusesAListWithProblems();
    void importFillsTheGrid();
    void importAsksBeforeReplacing_data();
    void importAsksBeforeReplacing();
    void importWarnings();
    void importOfAMissingFileShowsTheError();
    void exportWritesTheCommandLinesBytes_data();
    void exportWritesTheCommandLinesBytes();
    void exportFailureShowsTheError();
    void printedSheetIsTheReport();
    void cancelledPrintPrintsNothing();
    void refusedPrintSaysItFailed();
    void printToAFileThatCannotBeSaved_data();
    void printToAFileThatCannotBeSaved();
    void check_data();
    void check();
    void comparison();
    void comparisonOfARefusedFile();
    void listFileDialogs_data();
    void listFileDialogs();
    void printDialog();
    void reportDialogLook();

private:
    TForm1& Form() { return *fixture_->Form; }
    TFakePrompts& Prompts() { return fixture_->Prompts; }
    QString Path(const QString& name) const { return dir_->filePath(name); }
    // Writes a file into the test's folder and gives its path, or an empty string if the write
    // failed.
    QString Planted(const QString& name, const QByteArray& bytes);
    void Import(const QByteArray& list);
    // The configuration the window shows, saved through "Salva" for the command line to read.
    QString Saved(const QString& name);

    // Held by value so that it outlives the forms of all tests, unlike dir_, which is replaced for
    // each one.
    QTemporaryDir settingsFolder_;
    std::unique_ptr<TFormFixture> fixture_;
    // Removed with its contents by cleanup(), so a test may count on finding no files but its own.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TToolsMenuTest::initTestCase() {
    QVERIFY(settingsFolder_.isValid());
    // Keeps the tests out of the user's own settings. QSettings objects that already exist are not
    // redirected, so this has to come before init() makes the first form.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
}

void TToolsMenuTest::init() {
    fixture_ = std::make_unique<TFormFixture>();
    // A new folder for each data row too; the print tests rely on it when they expect the folder
    // to hold no files.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    Form().show();
    // Being on screen is enough here: these tests judge what is painted and trigger actions
    // directly, without depending on keyboard focus.
    QVERIFY(QTest::qWaitForWindowExposed(&Form()));
}

void TToolsMenuTest::cleanup() {
    // The form goes first, while the folder with the files it was given still exists.
    fixture_.reset();
    dir_.reset();
}

QString TToolsMenuTest::Planted(const QString& name, const QByteArray& bytes) {
    return WriteBytes(Path(name), bytes) ? Path(name) : QString();
}

void TToolsMenuTest::Import(const QByteArray& list) {
    // Set before the trigger, because the action asks for its file while trigger() is running.
    Prompts().OpenListAnswer = Planted(QStringLiteral("list.csv"), list);
    Form().Tools()->ImportaElenco1()->trigger();
}

QString TToolsMenuTest::Saved(const QString& name) {
    Prompts().SaveAnswer = Path(name);
    Form().Salva1()->trigger();
    // The path serves as input for the command line. Whether the save succeeded is not checked
    // here; a test sees that from the run that reads the file.
    return Prompts().SaveAnswer;
}

// After "File" and "Modifica", which keep their items.
void TToolsMenuTest::menu() {
    TToolsMenu& tools = *Form().Tools();
    // The access keys' letters are painted apart, underlined.
    QCOMPARE(Rendered::Text(*Form().menuBar()), QStringLiteral("FileModificaStrumenti"));
    // Compares the actions themselves, in order, so an extra, missing or moved menu fails even if
    // the painted text looked right.
    QCOMPARE(Form().menuBar()->actions(),
             QList<QAction*>({Form().File1()->menuAction(), Form().Modifica1()->menuAction(),
                              tools.Strumenti1()->menuAction()}));
    QCOMPARE(tools.Strumenti1()->actions(),
             QList<QAction*>({tools.ImportaElenco1(), tools.EsportaElenco1(), tools.StampaScheda1(),
                              tools.ControllaFile1(), tools.ConfrontaFile1()}));
    QCOMPARE(Rendered::Text(*tools.Strumenti1()),
             QStringLiteral("Importa elenco...Esporta elenco...Stampa scheda...Controlla "
                            "file...Confronta con file..."));
    // Enabled from start-up, with no file opened and no entry in the directory.
    for (QAction* item : tools.Strumenti1()->actions()) {
        QVERIFY(item->isEnabled());
    }
}

void TToolsMenuTest::importRefusesAListWithProblems_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("dialog");  // as painted

    QTest::newRow("rows with problems, each with its line")
        << QByteArray("slot,name,number\n1000,A,1\n2,ABCDEFGHIJKLMNOPQ,+39 333 12\n")
        << "L'elenco list.csv non è stato importato (3 problemi): nessuna voce è stata cambiata. "
           "| Riga | Problema | 2 | la voce \"1000\" non è un numero intero da 0 a 999 | 3 | il "
           "nome \"ABCDEFGHIJKLMNOPQ\" supera i 16 caratteri | 3 | numero \"+39 333 12\": "
           "scriverlo come \"003933312\" (00 al posto di +, senza spazi) | OK";
    QTest::newRow("a first line that names no columns")
        << QByteArray("a,b,c\n1,A,1\n")
        << "L'elenco list.csv non è stato importato (1 problema): nessuna voce è stata cambiata. "
           "| Riga | Problema | 1 | la prima riga deve nominare le colonne slot, name e number "
           "(oppure N:, NOME e NUMERO:, come nella finestra) | OK";
    // The problem belongs to no line, so no line number is painted before it.
    QTest::newRow("an empty list: the list as a whole")
        << QByteArray("\n\n")
        << "L'elenco list.csv non è stato importato (1 problema): nessuna voce è stata cambiata. "
           "| Riga | Problema | l'elenco è vuoto; la prima riga deve nominare le colonne slot, "
           "name e number | OK";
    // In UTF-8 the byte C8 must be followed by a continuation byte, and the comma after it is
    // none.
    QTest::newRow("not UTF-8, on the line of the first such byte")
        << QByteArray("slot,name,number\n1,PERCH\xC8,1\n")
        << "L'elenco list.csv non è stato importato (1 problema): nessuna voce è stata cambiata. "
           "| Riga | Problema | 2 | l'elenco non è testo UTF-8 (salvarlo come \"CSV UTF-8\") | "
           "OK";
}

void TToolsMenuTest::importRefusesAListWithProblems() {
    QFETCH(QByteArray, list);
    QFETCH(QString, dialog);
    // Gives the directory an entry that a wrongly accepted list would replace.
    InsertNumber(Form(), "zeta", "111");
    const QString before = ShownDirectory(Form());

    Import(list);

    QCOMPARE(Prompts().ReportTexts.size(), 1);
    QCOMPARE(Prompts().ReportTexts.constFirst(), dialog);
    // No question although an entry is in use: the list is judged before the user is asked about
    // replacing anything.
    QVERIFY(Prompts().Questions.isEmpty());
    QVERIFY(Prompts().Errors.isEmpty());
    QCOMPARE(ShownDirectory(Form()), before);
    // A refused list leaves nothing to take back.
    QVERIFY(!Form().Annulla1()->isEnabled());
}

// From start-up no slot is in use: nothing to ask.
void TToolsMenuTest::importFillsTheGrid() {
    const QString title = Form().windowTitle();
    Import(kGoodList);

    QVERIFY(Prompts().Questions.isEmpty());
    QVERIFY(Prompts().Reports.isEmpty());
    QVERIFY(Prompts().Errors.isEmpty());
    TDirectoryGrid& grid = *Form().StringGrid1();
    const QString shown = ShownDirectory(Form());
    QVERIFY2(shown.contains("MARIO ROSSI"), qPrintable(shown));
    QVERIFY2(shown.contains("VERDI, ANNA"), qPrintable(shown));
    // Row 0 is the heading, so slot n stands in row n + 1: slot 0 in row 1, slot 7 in row 8. Names
    // are put in capitals and padded with spaces to 16 characters.
    QCOMPARE(grid.Cells(1, 1), QStringLiteral("MARIO ROSSI     "));
    // Column 2 holds just the first character of the number: "0" of 0612345678, and below "*" of
    // *21.
    QCOMPARE(grid.Cells(2, 1), QStringLiteral("0"));
    QCOMPARE(grid.Cells(1, 8), QStringLiteral("VERDI, ANNA     "));
    QCOMPARE(grid.Cells(2, 8), QStringLiteral("*"));
    // An unsaved change, which "Annulla" takes back.
    QCOMPARE(Form().windowTitle(), title + " *");
    QVERIFY(Form().Annulla1()->isEnabled());
    // Undoing the import takes away the unsaved mark too, so the title is again what it was
    // before.
    Form().Annulla1()->trigger();
    QVERIFY(!ShownDirectory(Form()).contains("MARIO"));
    QCOMPARE(Form().windowTitle(), title);
}

void TToolsMenuTest::importAsksBeforeReplacing_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No: everything as it was") << false;
    QTest::newRow("Yes: the list is the directory") << true;
}

void TToolsMenuTest::importAsksBeforeReplacing() {
    QFETCH(bool, yes);
    InsertNumber(Form(), "zeta", "111");
    // A number without a name is an entry and counts towards the 3 in the question, with "zeta"
    // and "bruno".
    InsertNumber(Form(), "", "222");
    InsertNumber(Form(), "anna", "");  // refused: a name alone is no entry
    InsertNumber(Form(), "bruno", "333");
    // A setting changed beforehand, to show that the import replaces the directory alone.
    Form().DeviceSettings().SetVolumeTx(8);
    const QString before = ShownDirectory(Form());
    Prompts().Answer = yes;

    Import(kGoodList);

    QCOMPARE(Prompts().Questions, QStringList({"L'elenco sostituirà 3 voci. Continuare?"}));
    // The question is pinned as literal text above; this ties the function that builds it to the
    // same words.
    QCOMPARE(ReplaceQuestion(3), Prompts().Questions.constFirst());
    // One expression serves both rows: the directory must be unchanged exactly when the answer was
    // No.
    QCOMPARE(ShownDirectory(Form()) == before, !yes);
    const QString shown = ShownDirectory(Form());
    QCOMPARE(shown.contains("MARIO ROSSI"), yes);
    QCOMPARE(shown.contains("ZETA"), !yes);
    QCOMPARE(shown.contains("BRUNO"), !yes);
    // The settings are the window's, whatever the answer.
    QCOMPARE(Rendered::Text(*Form().SpinVolTx()), QStringLiteral("8"));
    // Undo becomes available only if the list was really taken.
    QCOMPARE(Form().Annulla1()->isEnabled(), yes);
}

void TToolsMenuTest::importWarnings() {
    // An unknown fourth column and a number used twice are warnings, not problems: the list is
    // imported and the report comes afterwards. The lines end in LF alone here, which is accepted
    // as well.
    Import("slot,name,number,Note\n1,A,123,x\n4,B,123,y\n");

    QVERIFY(Prompts().Errors.isEmpty());
    QCOMPARE(Prompts().ReportTexts.size(), 1);
    QCOMPARE(Prompts().ReportTexts.constFirst(),
             QStringLiteral("L'elenco è stato importato, con questi avvisi: | Avviso | colonna "
                            "ignorata: \"Note\" | il numero 123 è nelle voci 1 e 4 | OK"));
    // Slot 4, in row 5: the entry with the repeated number was kept too.
    QCOMPARE(Form().StringGrid1()->Cells(1, 5), QStringLiteral("B               "));
}

void TToolsMenuTest::importOfAMissingFileShowsTheError() {
    // Sets the answer itself, as Import() would create the file.
    Prompts().OpenListAnswer = Path("missing.csv");
    Form().Tools()->ImportaElenco1()->trigger();
    QCOMPARE(Prompts().Errors, QStringList{MissingFileBoxText()});
    QVERIFY(Prompts().Reports.isEmpty());
}

void TToolsMenuTest::exportWritesTheCommandLinesBytes_data() {
    QTest::addColumn<bool>("excel");
    QTest::addColumn<QStringList>("options");
    // The two columns belong together: `excel` is the choice made in the window's dialog,
    // `options` the command line's way to ask for the same format.
    QTest::newRow("plain") << false << QStringList{};
    QTest::newRow("for Excel") << true << QStringList{"--excel"};
}

void TToolsMenuTest::exportWritesTheCommandLinesBytes() {
    QFETCH(bool, excel);
    QFETCH(QStringList, options);
    // Cells a spreadsheet would run, quote or split; accents; the longest name and number.
    InsertNumber(Form(), "=SUM(A1)", "1");
    InsertNumber(Form(), "a;b,\"c\"", "*2");
    InsertNumber(Form(), QString::fromUtf8(" perchè"), "5551234");
    InsertNumber(Form(), "ABCDEFGHIJKLMNOP", "123456789012345678901234");
    // Saved after the last entry and before the export, so the window and the command line start
    // from the same configuration.
    const QString dat = Saved("shown.dat");

    Prompts().SaveListAnswer = {Path("window.csv"), excel};
    Form().Tools()->EsportaElenco1()->trigger();
    QVERIFY(Prompts().Errors.isEmpty());

    const TCliRun run =
        RunCli(QStringList{"export"} + options + QStringList{dat, "-o", Path("cli.csv")});
    // Compared before the exit code, so that a failed run shows its message in the test log.
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.ExitCode, 0);
    const QByteArray bytes = ReadBytes(Path("window.csv"));
    // Two empty results would also compare equal; the longest number must really be in the file.
    QVERIFY(bytes.contains("123456789012345678901234"));
    QCOMPARE(bytes, ReadBytes(Path("cli.csv")));
}

void TToolsMenuTest::exportFailureShowsTheError() {
    // The parent folders don't exist. The export must report one error and not create them.
    Prompts().SaveListAnswer = {Path("no/such/folder/list.csv"), false};
    Form().Tools()->EsportaElenco1()->trigger();
    QCOMPARE(Prompts().Errors.size(), 1);
    QVERIFY(!QFile::exists(Path("no/such/folder/list.csv")));
}

// The page the print dialog sends to a PDF file holds what `report` writes for the same
// configuration, headed by the file the window last saved.
void TToolsMenuTest::printedSheetIsTheReport() {
    InsertNumber(Form(), "mario rossi", "0612345678");
    InsertNumber(Form(), QString::fromUtf8("perchè"), "*21");
    Form().DeviceSettings().SetIdCode(6);
    const QString dat = Saved("impianto.dat");
    // Stands for the user choosing a PDF file in the print dialog.
    Prompts().PrintAnswer = Path("printed.pdf");

    Form().Tools()->StampaScheda1()->trigger();

    QCOMPARE(Prompts().PrintDialogs, 1);
    QVERIFY(Prompts().Errors.isEmpty());
    const QString printed = PageText(Path("printed.pdf"));
    for (const QString& text :
         {QStringLiteral("impianto.dat"),
          QStringLiteral("Programmazione "
                         "Dorvanex"),
          QStringLiteral("MARIO ROSSI"), QString::fromUtf8("PERCHè"), QStringLiteral("0612345678"),
          QStringLiteral("Configurazione:"), QStringLiteral("Codice identificativo: 6"),
          QStringLiteral("1/1")}) {
        // The text keeps the page's layout, with runs of spaces and line breaks; simplified()
        // turns each run into one space so that the phrases can be found.
        QVERIFY2(printed.simplified().contains(text), qPrintable(text + " in " + printed));
    }
    const TCliRun run = RunCli({"report", dat, "-o", Path("report.pdf")});
    QCOMPARE(run.ExitCode, 0);
    // Beyond the phrases above, the whole text must match. The dates are removed because the two
    // runs may fall on either side of midnight.
    QCOMPARE(WithoutDates(printed), WithoutDates(PageText(Path("report.pdf"))));
}

void TToolsMenuTest::cancelledPrintPrintsNothing() {
    // No print answer is set, and the scripted dialog takes that as a cancel: neither an error nor
    // a file follows.
    Form().Tools()->StampaScheda1()->trigger();
    QCOMPARE(Prompts().PrintDialogs, 1);
    QVERIFY(Prompts().Errors.isEmpty());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
}

// The choice raises inside the printing module's job: the user reads why, and nothing is
// printed.
void TToolsMenuTest::refusedPrintSaysItFailed() {
    Prompts().PrintAnswer = Path("printed.pdf");
    // Makes the scripted choice raise this message. A file name is set too, so the empty folder
    // below shows that the refusal came before any output.
    Prompts().PrintRefusal = Italian::PrintFailed();
    Form().Tools()->StampaScheda1()->trigger();
    QCOMPARE(Prompts().PrintDialogs, 1);
    QCOMPARE(Prompts().Errors, QStringList{ErrorBoxText(Italian::PrintFailed())});
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
}

// A sheet printed to a PDF file is saved as every file of the program is: a path the save
// refuses is refused with the save's own words, before anything is opened there (a FIFO would
// have held the window in its open).
void TToolsMenuTest::printToAFileThatCannotBeSaved_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("a folder that is not there") << "no/such/folder/printed.pdf";
#ifdef Q_OS_UNIX
    // Left out where there is no mkfifo().
    QTest::newRow("a FIFO") << "fifo.pdf";
#endif
}
void TToolsMenuTest::printToAFileThatCannotBeSaved() {
    QFETCH(QString, name);
    const QString path = Path(name);
#ifdef Q_OS_UNIX
    if (name == "fifo.pdf") {
        // 0600 lets the owner read and write, so it is the kind of file and not its permissions
        // that the save objects to.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
#endif
    QString saveError;
    // Gets the expected words from the save itself, on the same path, so the test holds no copy of
    // them and follows any change in the wording.
    try {
        WriteFileAtomically(path, QByteArray("%PDF"));
    } catch (const TError& error) {
        saveError = error.Message();
    }
    // Makes sure the save did refuse the path; otherwise the comparison below would have no
    // message to expect.
    QVERIFY(!saveError.isEmpty());
    Prompts().PrintAnswer = path;

    Form().Tools()->StampaScheda1()->trigger();

    QCOMPARE(Prompts().PrintDialogs, 1);
    QCOMPARE(Prompts().Errors, QStringList{ErrorBoxText(saveError)});
    // QDir::Files does not list a FIFO, so the list is empty in that row too unless a regular file
    // was left behind.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
}

void TToolsMenuTest::check_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("dialog");  // as painted

    const QByteArray good = Fixture(QStringLiteral("sample.dat"));
    QTest::newRow("as this program writes it")
        << good << "In checked.dat non è stato trovato alcun problema. | OK";
    // The same finding on neighbouring lines is reported once, as a range: 43 heading lines and
    // 1000 records give 1-1043.
    QByteArray lf = good;
    lf.replace("\r\n", "\n");
    QTest::newRow("LF line ends: one finding over every line")
        << lf
        << "In checked.dat è stato trovato 1 problema: la finestra apre il file lo stesso, ma ciò "
           "che carica non è ciò che il file sembra dire. | Riga | Problema | 1-1043 | la riga "
           "termina con il solo LF, non con CR LF | OK";
    QByteArray damaged = good;
    damaged[good.indexOf("\r\n") + 2] = '9';          // line 2, IdCode
    damaged.remove(good.lastIndexOf("\r\n") - 1, 1);  // the last record one short
    QTest::newRow("a setting out of range, a short record")
        << damaged
        << "In checked.dat sono stati trovati 2 problemi: la finestra apre il file lo stesso, ma "
           "ciò che carica non è ciò che il file sembra dire. | Riga | Problema | 2 | \"9\" dove "
           "\"Codice identificativo\" è una cifra da 1 a 8 | 1043 | un record di 39 caratteri, "
           "non 40: ogni record successivo viene letto spostato | OK";
    QTest::newRow("the header alone: the file as a whole")
        << good.left(LineStart(good, 44))
        << "In checked.dat è stato trovato 1 problema: la finestra apre il file lo stesso, ma ciò "
           "che carica non è ciò che il file sembra dire. | Riga | Problema | il file ha 43 "
           "righe, non 1043 (43 righe di intestazione e 1000 record) | OK";
}

void TToolsMenuTest::check() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, dialog);
    // The name matters: the dialogs expected in check_data() quote checked.dat.
    Prompts().OpenAnswer = Planted("checked.dat", bytes);
    const QString before = ShownDirectory(Form());

    Form().Tools()->ControllaFile1()->trigger();

    QVERIFY(Prompts().Errors.isEmpty());
    QCOMPARE(Prompts().ReportTexts.size(), 1);
    QCOMPARE(Prompts().ReportTexts.constFirst(), dialog);
    // The file is only looked at.
    QCOMPARE(ShownDirectory(Form()), before);
    // Still disabled: checking a file neither loads it nor counts as a change.
    QVERIFY(!Form().Annulla1()->isEnabled());
}

// Field by field, as `diff` lists them: the settings, the options, then the slots.
void TToolsMenuTest::comparison() {
    // This answer stays set for the rest of the test, so the same file is opened, compared with,
    // and opened again at the end.
    Prompts().OpenAnswer = TestDataPath(QStringLiteral("ui/two-slots.dat"));
    Form().Apri1()->trigger();
    QVERIFY(Prompts().Errors.isEmpty());
    // This, the option and the new entry below are the three differences the dialog must list, one
    // from each group of fields.
    Form().DeviceSettings().SetVolumeRx(9);
    Form().DeviceSettings().SetOptionFlag(TDeviceSettings::RingTone, true);
    Form().StringGrid1()->SetCell(3, 1);
    InsertNumber(Form(), "nuovo", "555");
    // Saves the changed window to a file, because `diff` compares two files while the menu item
    // compares the window itself with one.
    const TCliRun shown = RunCli({"diff", Saved("shown.dat"), Prompts().OpenAnswer});

    Form().Tools()->ConfrontaFile1()->trigger();

    QVERIFY(Prompts().Errors.isEmpty());
    QCOMPARE(Prompts().ReportTexts.size(), 1);
    QCOMPARE(
        Prompts().ReportTexts.constFirst(),
        QStringLiteral("La configurazione della finestra e two-slots.dat differiscono in "
                       "3 campi: | Campo | Nella finestra | In two-slots.dat | Volume RX: | "
                       "9 | 3 | Tono chiamata | sì | no | Voce 2 | NUOVO  555 | (vuota) | OK"));
    // The command line finds the same three fields.
    QCOMPARE(shown.Out.count('\n'), 4);

    // Alike again: said so, with nothing to list.
    Form().Apri1()->trigger();
    Form().Tools()->ConfrontaFile1()->trigger();
    // The first report is still in the list, so the newest one is read.
    QCOMPARE(Prompts().ReportTexts.last(),
             QStringLiteral("La configurazione della finestra e two-slots.dat sono uguali. | OK"));
}

void TToolsMenuTest::comparisonOfARefusedFile() {
    // A file that can't be opened can't be compared: the user gets the error and no report, rather
    // than a comparison with nothing.
    Prompts().OpenAnswer = TestDataPath(QStringLiteral("ui/no-marker.dat"));
    Form().Tools()->ConfrontaFile1()->trigger();
    QCOMPARE(Prompts().Errors, QStringList({"File non corretto."}));
    QVERIFY(Prompts().Reports.isEmpty());
}

void TToolsMenuTest::listFileDialogs_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("types");
    QTest::newRow("import") << false << "Importa elenco" << QStringList{"Elenco CSV (*.csv)"};
    QTest::newRow("export") << true << "Esporta elenco"
                            << QStringList{"Elenco CSV (*.csv)", "Elenco CSV per Excel (*.csv)"};
}

// The real dialogs: their titles and the types of file they offer, as painted; the Excel
// choice is the second type.
void TToolsMenuTest::listFileDialogs() {
    QFETCH(bool, save);
    QFETCH(QString, title);
    QFETCH(QStringList, types);
    QFileDialog dialog;
    // The system's own dialog has no Qt widgets to search, so the type box below could not be
    // found in it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ConfigureListFileDialog(dialog, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen,
                            title);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("csv"));
    // The object name Qt gives the type box in its own file dialog.
    auto* typeBox = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(typeBox != nullptr);
    QStringList offered;
    for (int index = 0; index < typeBox->count(); ++index) {
        offered << typeBox->itemText(index);
    }
    QCOMPARE(offered, types);
    // The plain list is the type offered first, so nobody gets the Excel format without choosing
    // it.
    QVERIFY(!ExcelListChosen(dialog));
    if (save) {
        // Only the save dialog has a second type; index 1 is the Excel one.
        typeBox->setCurrentIndex(1);
        QVERIFY(ExcelListChosen(dialog));
    }
}

void TToolsMenuTest::printDialog() {
    // The real prompts, not the scripted ones of the fixture, so an actual dialog opens.
    TWidgetPrompts prompts;
    QPrinter printer;
#ifdef Q_OS_WIN
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        QSKIP("Windows shows the system's own print dialog, which no test can find or answer");
    }
    // No printer installed (Wine has none): the user is told so, not left with an item that
    // does nothing.
    QString shownError;
    // Set up before the call that opens the box: a modal dialog holds that call until it is
    // answered, so the answer has to come from inside its event loop.
    AnswerNextDialog<QMessageBox>([&shownError](QMessageBox& box) {
        shownError = box.text();
        box.accept();
    });
    // False because the choice raised; RunGuarded() catches it and shows the message in the box
    // answered above.
    QVERIFY(!RunGuarded(prompts, [&] { prompts.ChoosePrinter(printer); }));
    QCOMPARE(shownError, ErrorBoxText(Italian::PrintFailed()));
#else
    QString shownTitle;
    AnswerNextDialog<QPrintDialog>([&shownTitle](QPrintDialog& dialog) {
        shownTitle = dialog.windowTitle();
        // Dismissing the dialog must come back as false from ChoosePrinter(), which the print
        // action takes as a cancel.
        dialog.reject();
    });
    QVERIFY(!prompts.ChoosePrinter(printer));
    QCOMPARE(shownTitle, QStringLiteral("Stampa scheda"));
#endif
}

void TToolsMenuTest::reportDialogLook() {
    // Title, sentence, column headings, then the rows, each with one cell per heading.
    const TReport report{"Controlla file", "Una frase.", {"Riga", "Problema"}, {{"12", "uno"}}};
    const auto dialog = MakeReportDialog(report);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Controlla file"));
    QVERIFY(dialog->isModal());
    QCOMPARE(PaintedReport(*dialog),
             QStringLiteral("Una frase. | Riga | Problema | 12 | uno | OK"));
    // Without headings and rows no table is painted, only the sentence and the button.
    // comparison() expects this form when the two sides are alike.
    const auto plain = MakeReportDialog({"Confronta con file", "Niente.", {}, {}});
    QCOMPARE(PaintedReport(*plain), QStringLiteral("Niente. | OK"));
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TToolsMenuTest)
#include "tst_toolsmenu.moc"
