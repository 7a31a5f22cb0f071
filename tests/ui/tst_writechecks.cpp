// What the window says before harm is done: a damaged ".dat" file is named in a warning box
// when it is opened, and "Scrivi" asks before it wipes the dialer's numbers or programs what a
// damaged file gave. A No sends nothing to the port.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "FormFixture.h"
#include "Rendered.h"
#include "file/ConfigFile.h"
#include "file/ConfigWriter.h"
#include "link/LinkProtocol.h"
#include "tests/support/TestFiles.h"
#include "ui/WidgetPrompts.h"

namespace {

const QString kNoNumbersQuestion =
    QStringLiteral("Il combinatore verrà programmato senza alcun numero. Continuare?");
// One finding covers the run of 1043 lines, 43 of header and 1000 records, because the tests strip
// the CR from the whole file. The boxes are compared letter for letter, so the wording must match
// exactly.
const QString kLfDamage =
    QStringLiteral("riga 1: la riga termina con il solo LF, non con CR LF (righe 1-1043)");
// Built from kLfDamage when the program starts, so it must stay below it: constants in one source
// file are initialised in the order they are written.
const QString kLfQuestion =
    QStringLiteral(
        "La configurazione viene da un file che sembra danneggiato: %1.\nProgrammare comunque il "
        "combinatore?")
        .arg(kLfDamage);

// Where the bytes of a line of sample.dat begin: every header line is one character and CR LF,
// every record 40 characters and CR LF.
constexpr int kHeaderLineBytes = 3;
constexpr int kRecordBytes = 42;
constexpr int kFirstRecordLine = 44;

qsizetype LineStart(int line) {
    return line < kFirstRecordLine ? (line - 1) * kHeaderLineBytes
                                   : (kFirstRecordLine - 1) * kHeaderLineBytes +
                                         (line - kFirstRecordLine) * kRecordBytes;
}

// What happened to the window before "Scrivi"; from DamagedFile on, the damaged file was
// opened first.
enum class TBefore {
    StartUp,
    Reset,
    NumberInLastSlot,
    // scriviAsksFirst compares with >= against this value, so the order matters: a state that
    // starts from the damaged file goes below it, another kind above.
    DamagedFile,
    DamagedThenGoodFile,
    DamagedThenRefusedFile,
    DamagedThenReset,
    DamagedThenLeggi,
    DamagedThenSaved,
};

}  // namespace

// Lets the enum be a column type for addColumn and QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(TBefore)

class TWriteChecksTest : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this before each data row and cleanup() after it, so no row sees the window,
    // prompts or port records of another.
    void init();
    // The form goes here, while the folder it may have opened files from lasts until the next
    // init() replaces it.
    void cleanup() { fixture_.reset(); }

    void openWarnsOfDamage_data();
    void openWarnsOfDamage();
    void scriviAsksFirst_data();
    void scriviAsksFirst();

private:
    TForm1& Form() { return *fixture_->Form; }
    TFakePrompts& Prompts() { return fixture_->Prompts; }
    // Gives an empty path when the write fails. QVERIFY returns without a value and so cannot
    // stand in a function that returns a string; callers check the path instead.
    QString Planted(const QString& name, const QByteArray& bytes);
    void Open(const QString& path);
    std::unique_ptr<TFormFixture> fixture_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TWriteChecksTest::init() {
    fixture_ = std::make_unique<TFormFixture>();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

QString TWriteChecksTest::Planted(const QString& name, const QByteArray& bytes) {
    const QString path = dir_->filePath(name);
    if (!WriteBytes(path, bytes)) {
        return QString();
    }
    return path;
}

void TWriteChecksTest::Open(const QString& path) {
    // The answer must be in place before the trigger, because the open action asks the fake
    // prompts for its path while it runs.
    Prompts().OpenAnswer = path;
    Form().Apri1()->trigger();
}

void TWriteChecksTest::openWarnsOfDamage_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("warning");  // empty: no box

    const QByteArray good = Fixture(QStringLiteral("sample.dat"));
    QTest::newRow("good file: no box") << good << QString();

    QByteArray lf = good;
    lf.replace("\r\n", "\n");
    QTest::newRow("LF line ends") << lf << "Il file sembra danneggiato: " + kLfDamage;

    QByteArray shortRecord = good;
    // Takes out the last of the record's 40 characters, at 129 + 39 = 168, and leaves its CR LF,
    // so the line count stays right and just the width is wrong.
    shortRecord.remove(LineStart(kFirstRecordLine) + 39, 1);
    QTest::newRow("record one character short")
        << shortRecord
        << "Il file sembra danneggiato: riga 44: un record di 39 caratteri, non 40: ogni record "
           "successivo viene letto spostato";

    QByteArray flag = good;
    flag[LineStart(11)] = '2';
    QTest::newRow("flag line holds 2") << flag
                                       << "Il file sembra danneggiato: riga 11: \"2\" dove "
                                          "l'opzione \"Allarme rete/batteria\" vale 0 o 1";

    QByteArray twoProblems = lf;
    twoProblems[2 * 2] = 'x';  // line 3, VolumeRx, of the LF file
    QTest::newRow("only the first problem is named")
        << twoProblems << "Il file sembra danneggiato: " + kLfDamage;

    QTest::newRow("header lines alone")
        << good.left(LineStart(kFirstRecordLine))
        << "Il file sembra danneggiato: il file ha 43 righe, non 1043 (43 righe di intestazione e "
           "1000 record)";
}

void TWriteChecksTest::openWarnsOfDamage() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, warning);
    const QString path = Planted("opened.dat", bytes);
    QVERIFY(!path.isEmpty());

    Open(path);

    QCOMPARE(Prompts().Warnings, warning.isEmpty() ? QStringList() : QStringList({warning}));
    for (const QString& text : std::as_const(Prompts().Warnings)) {
        // The fake prompts keep just the text, so the real box is built here to check what the
        // user would see, its button caption included.
        const auto box = MakeWarningBox(text);
        QCOMPARE(Rendered::Text(*box), warning + "OK");
        QCOMPARE(box->icon(), QMessageBox::Warning);
    }
    QVERIFY(Prompts().Errors.isEmpty());
    QCOMPARE(Rendered::Text(*Form().Label13()), QString());
    // Loaded by the reading rules as before: what a plain load of the same file gives.
    TConfiguration plain;
    QVERIFY(TConfigFile(plain).LoadConfig(path));
    // Compares both configurations written out again, not the damaged bytes, so the check holds
    // whatever the reading rules made of the file.
    QCOMPARE(ConfigFileBytes(Form().Configuration()), ConfigFileBytes(plain));
}

void TWriteChecksTest::scriviAsksFirst_data() {
    QTest::addColumn<TBefore>("before");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("questions");

    const QStringList none;
    const QStringList noNumbers{kNoNumbersQuestion};
    const QStringList damaged{kLfQuestion};
    QTest::newRow("start-up, blank cells only: No") << TBefore::StartUp << false << noNumbers;
    QTest::newRow("start-up, blank cells only: Yes") << TBefore::StartUp << true << noNumbers;
    QTest::newRow("after Reset, empty cells: No") << TBefore::Reset << false << noNumbers;
    QTest::newRow("after Reset, empty cells: Yes") << TBefore::Reset << true << noNumbers;
    // The answer is No although no question is expected: if one were asked, the write would stop
    // and the row would fail.
    QTest::newRow("one number in the last slot: no question")
        << TBefore::NumberInLastSlot << false << none;
    QTest::newRow("damaged file: No") << TBefore::DamagedFile << false << damaged;
    QTest::newRow("damaged file: Yes") << TBefore::DamagedFile << true << damaged;
    QTest::newRow("good file opened after it: no question")
        << TBefore::DamagedThenGoodFile << false << none;
    // The refused file leaves no numbers but keeps the damage mark. A No to the numbers question
    // ends it there, so the second question is not reached.
    QTest::newRow("refused file after it, no numbers left: No")
        << TBefore::DamagedThenRefusedFile << false << noNumbers;
    QTest::newRow("refused file after it keeps the mark: Yes")
        << TBefore::DamagedThenRefusedFile << true << noNumbers + damaged;
    // The answer is Yes so that a leftover damage question would show up; a No would stop at the
    // numbers question and hide it.
    QTest::newRow("Reset after it ends the mark") << TBefore::DamagedThenReset << true << noNumbers;
    QTest::newRow("Leggi after it ends the mark") << TBefore::DamagedThenLeggi << true << noNumbers;
    QTest::newRow("a save keeps the mark") << TBefore::DamagedThenSaved << false << damaged;
}

void TWriteChecksTest::scriviAsksFirst() {
    QFETCH(TBefore, before);
    QFETCH(bool, answer);
    QFETCH(QStringList, questions);

    const QByteArray good = Fixture(QStringLiteral("sample.dat"));
    QByteArray lf = good;
    lf.replace("\r\n", "\n");
    const QString damagedPath = Planted("damaged.dat", lf);
    QVERIFY(!damagedPath.isEmpty());
    const bool damagedFirst = before >= TBefore::DamagedFile;
    if (damagedFirst) {
        Open(damagedPath);
        QCOMPARE(Prompts().Warnings.size(), 1);
    }
    switch (before) {
        case TBefore::Reset:
        case TBefore::DamagedThenReset:
            Form().BReset()->click();
            break;
        case TBefore::NumberInLastSlot:
            // Slots count from 0, so 999 is the last of 1000; a search for numbers that stopped
            // one short would wrongly ask.
            Form().NumberDirectory().StoreEntry(999, QString(), QStringLiteral("5"));
            break;
        case TBefore::DamagedThenGoodFile:
            Open(TestDataPath(QStringLiteral("sample.dat")));
            break;
        case TBefore::DamagedThenRefusedFile:
            Open(TestDataPath(QStringLiteral("ui/no-marker.dat")));
            QCOMPARE(Rendered::Text(*Form().Label13()), QStringLiteral("File non corretto"));
            break;
        case TBefore::DamagedThenLeggi:
            Form().Bleggi()->click();
            break;
        case TBefore::DamagedThenSaved:
            Prompts().SaveAnswer = dir_->filePath("saved.dat");
            Form().Salva1()->trigger();
            break;
        case TBefore::StartUp:
        case TBefore::DamagedFile:
            break;
    }
    QVERIFY(Prompts().Errors.isEmpty());
    // Warnings add up over the row, so the count shows that the step after the damaged file raised
    // no box of its own.
    QCOMPARE(Prompts().Warnings.size(), damagedFirst ? 1 : 0);
    // Drops what earlier steps such as Leggi left in the port's record, so the checks below see
    // the effect of Scrivi alone.
    fixture_->Port.ClearRecords();
    QStringList portSeenAtQuestion;
    // Copies the port's events at the moment of each question. It refers to a local list, so no
    // question may come after this function returns.
    Prompts().OnQuestion = [&] { portSeenAtQuestion += fixture_->Port.Events(); };
    Prompts().Answer = answer;

    QTest::mouseClick(Form().BScrivi(), Qt::LeftButton);

    QCOMPARE(Prompts().Questions, questions);
    // Asked before the port is touched; after a No the port sees nothing at all.
    QCOMPARE(portSeenAtQuestion, QStringList());
    // With no question the write goes ahead whatever the answer is: a row with No and an empty
    // list still expects the connect command.
    const bool writes = questions.isEmpty() || answer;
    QCOMPARE(fixture_->Port.Written(),
             writes ? LinkProtocol::ConnectCommand.toByteArray() : QByteArray());
    if (!writes) {
        // Stricter than the check of the written bytes: after a No the port may record no event of
        // another kind either.
        QCOMPARE(fixture_->Port.Events(), QStringList());
    }
    QVERIFY(Prompts().Errors.isEmpty());
}

QTEST_MAIN(TWriteChecksTest)
#include "tst_writechecks.moc"
