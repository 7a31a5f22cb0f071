// dorvanex-cli import: lists as spreadsheets write them, every bad row reported with its line
// and nothing written, and the round trip through export.
#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "file/ConfigFile.h"
#include "file/ConfigWriter.h"
#include "model/Configuration.h"
#include "tests/cli/CliProcess.h"

namespace {

const QString kSample = TestDataPath(QStringLiteral("sample.dat"));

using TSlots = QList<std::tuple<int, QString, QString>>;  // slot, name as stored, number

// Reads a file back through TConfigFile, which fills the configuration it was given. Returns null
// when loading fails, so callers check the pointer before they use it.
std::unique_ptr<TConfiguration> Load(const QString& path) {
    auto loaded = std::make_unique<TConfiguration>();
    TConfigFile file(*loaded);
    if (!file.LoadConfig(path)) {
        return nullptr;
    }
    return loaded;
}

// The slots that hold a name or a digit, with their names and numbers as the file keeps them.
TSlots SlotsInUse(const TNumberDirectory& directory) {
    // Slots are visited in ascending order, so expected lists must be in slot order too. Names
    // keep their padding blanks while numbers are trimmed: a blank name with number 24 is still
    // listed, as sixteen blanks and "24".
    TSlots used;
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        const TDirectoryEntry& entry = directory.Entry(slot);
        const QString number = entry.NumberText().trimmed();
        if (entry.HasName() || !number.isEmpty()) {
            used.append({slot, entry.Name, number});
        }
    }
    return used;
}

// What import says when no base gives the settings.
const QString kDefaultsWarning = QStringLiteral(
    "warning: without --base the settings are the Reset defaults: Codice identificativo: 1, "
    "Volume RX: 3, Volume TX: 3, Ritardo Comp. 5; options on: \"Tono di libero\"; options off: "
    "\"Allarme rete/batteria\", \"Batteria NI/MH\", \"Blocco CLIP al GSM\", \"Blocco CLIP al "
    "telefono\", \"Allarme su credito < 10 Euro\", \"Tono chiamata\", \"Allarme rete GSM \", "
    "\"Abilita attuatore\", \"Reinvio SMS\", \"Autospegnimento ogni 24 ore\" (give --base "
    "FILE.dat to keep a configuration's settings)");

// The settings and flags of a ".dat" file: its 43 one-character header lines.
constexpr qsizetype kHeaderSize = 43 * 3;

#ifdef Q_OS_LINUX
// Which file operations another process made on one file, as the kernel reports them.
class TFileWatch {
public:
    // The file must already exist, and what happened to it before this point is not reported.
    // IN_NONBLOCK lets Events return when nothing is queued; IN_CLOEXEC keeps the descriptor out
    // of the program under test.
    explicit TFileWatch(const QString& path)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS)) {
    }
    // Closing the descriptor also drops its watch. Copying is forbidden below because two objects
    // would close the same descriptor.
    ~TFileWatch() { ::close(fd_); }
    TFileWatch(const TFileWatch&) = delete;
    TFileWatch& operator=(const TFileWatch&) = delete;

    bool IsWatching() const { return fd_ >= 0 && watch_ >= 0; }

    // The events since the last call, or-ed together.
    uint32_t Events() {
        uint32_t events = 0;
        // The kernel writes inotify_event records into this buffer, and the cast below needs it
        // aligned for them.
        alignas(inotify_event) char buffer[4096];
        ssize_t size = 0;
        // One read can deliver several records. The loop ends when the queue is empty, as the
        // non-blocking read then returns -1.
        while ((size = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                events |= event->mask;
                // A record is a fixed header followed by `len` bytes of name, so the step differs
                // from record to record. Two records without a name, 16 bytes each, are read at
                // offsets 0 and 16, and the loop stops at 32.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return events;
    }

private:
    // Must stay declared before `watch_`: members are initialised in this order, and the watch is
    // added to this descriptor.
    int fd_;
    int watch_;
};
#endif

}  // namespace

// Most tests write a list to `csv_`, run import on it with `out_` as the result, and compare error
// lines and exit code. A good run is then checked by loading `out_` back or comparing its bytes; a
// refused one must leave no new file. The export tests go the other way and feed an exported list
// back to import.
class TCliImportTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The two paths are only names in an empty
    // folder at this point, so a later check that `out_` does not exist shows that the run wrote
    // nothing.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        csv_ = dir_->filePath("list.csv");
        out_ = dir_->filePath("out.dat");
    }

    // Expected names are written as stored: a to z in capitals, padded with blanks to 16
    // characters. `warnings` leaves out the one about Reset defaults, which goodLists puts in
    // front.
    void goodLists_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<TSlots>("expected");
        QTest::addColumn<QStringList>("warnings");

        // 0 and 999 are the first and last slot, so both ends of the range are accepted. The
        // leading zero of 0123456789 survives because numbers are kept as text.
        QTest::newRow("comma-separated")
            << QByteArray("slot,name,number\r\n0,MARIO,0123456789\r\n999,ultimo,1\r\n")
            << TSlots{{0, "MARIO           ", "0123456789"}, {999, "ULTIMO          ", "1"}}
            << QStringList{};
        QTest::newRow("semicolons and a byte-order mark, as a spreadsheet saves them")
            << QByteArray("\xEF\xBB\xBFslot;name;number\r\n5;anna;*12\r\n")
            << TSlots{{5, "ANNA            ", "*12"}} << QStringList{};
        QTest::newRow("columns in another order, header in capitals")
            << QByteArray("Number,Slot,Name\n77,3,rosa\n") << TSlots{{3, "ROSA            ", "77"}}
            << QStringList{};
        // Inside quotes a comma is text and a doubled quote stands for one quote. The name becomes
        // ROSSI, "M" with 10 characters, so 6 blanks follow.
        QTest::newRow("quoted name with the delimiter and a doubled quote")
            << QByteArray("slot,name,number\n1,\"rossi, \"\"m\"\"\",55\n")
            << TSlots{{1, "ROSSI, \"M\"      ", "55"}} << QStringList{};
        // The bytes C3 A8 are a lower-case è, which stays as it is while the letters before it
        // become capitals.
        QTest::newRow("only a to z are upper-cased; 16 characters get no blanks")
            << QByteArray("slot,name,number\n2,perch\xC3\xA8,5\n3,abcdefghijklmnop,6\n")
            << TSlots{{2, QString::fromUtf8("PERCHè          "), "5"}, {3, "ABCDEFGHIJKLMNOP", "6"}}
            << QStringList{};
        // Slots named anywhere in the list are set aside before rows without one are placed. B and
        // D hold 0 and 2, so A gets 1 although it comes first, C gets 3 and E gets 4.
        QTest::newRow("rows without a slot take the free slots in order")
            << QByteArray("slot,name,number\n,A,1\n0,B,2\n,C,3\n2,D,4\n,E,5\n")
            << TSlots{{0, "B               ", "2"},
                      {1, "A               ", "1"},
                      {2, "D               ", "4"},
                      {3, "C               ", "3"},
                      {4, "E               ", "5"}}
            << QStringList{};
        // A row counts as empty when its fields are empty or blank. Slot 7 has a number but no
        // name, so it is stored with sixteen blanks.
        QTest::newRow("blank lines and empty rows are skipped; an empty name is allowed")
            << QByteArray("slot,name,number\n\n,,\n7,,24\n  , ,\n")
            << TSlots{{7, QString(16, ' '), "24"}} << QStringList{};
        // The header ends in a delimiter, which makes a fifth column without a heading. The second
        // row stops after its number: fields may be missing at the end when they belong to ignored
        // columns.
        QTest::newRow("the window's headings in any case; other columns ignored with a warning")
            << QByteArray("n:;NOME;Numero:;Note;\n4;rosa;77;call first;x\n6;nino;8\n")
            << TSlots{{4, "ROSA            ", "77"}, {6, "NINO            ", "8"}}
            << QStringList{"warning: ignoring the columns \"Note\", column 5 (no heading)"};
        // The apostrophe before = is removed, and the text formula ="0612" gives 0612 with its
        // zero. 'NOTE keeps its apostrophe because no formula character follows it.
        QTest::newRow("cells written against spreadsheet formulas, and numbers as text formulas")
            << QByteArray("slot;name;number\n1;'=SUM(A1);\"=\"\"0612\"\"\"\n2;'NOTE;12\n")
            << TSlots{{1, "=SUM(A1)        ", "0612"}, {2, "'NOTE           ", "12"}}
            << QStringList{};
        // The run still succeeds and stores the four entries; one warning names the three slots
        // that share 123.
        QTest::newRow("the same number in two slots is a warning")
            << QByteArray("slot,name,number\n1,A,123\n2,B,9\n4,C,123\n8,D,123\n")
            << TSlots{{1, "A               ", "123"},
                      {2, "B               ", "9"},
                      {4, "C               ", "123"},
                      {8, "D               ", "123"}}
            << QStringList{"warning: number 123 is in slots 1, 4 and 8"};
        // Second occurrences are in slots 3, 4, 5, 8 and 11, which sets the order of the warnings.
        // 12345679 and 123456780 resemble numbers held twice but occur once, so whole numbers have
        // to be compared, not their beginnings.
        QTest::newRow("numbers held twice, in the order of their second slots")
            << QByteArray(
                   "slot,name,number\n0,A,12345678\n1,B,123456789\n2,C,1234\n3,D,12345678\n"
                   "4,E,1234\n5,F,123456789\n6,G,1\n7,H,12345679\n8,I,1\n9,J,12345678\n"
                   "10,K,*\n11,L,*\n12,M,123456780\n")
            << TSlots{{0, "A               ", "12345678"},  {1, "B               ", "123456789"},
                      {2, "C               ", "1234"},      {3, "D               ", "12345678"},
                      {4, "E               ", "1234"},      {5, "F               ", "123456789"},
                      {6, "G               ", "1"},         {7, "H               ", "12345679"},
                      {8, "I               ", "1"},         {9, "J               ", "12345678"},
                      {10, "K               ", "*"},        {11, "L               ", "*"},
                      {12, "M               ", "123456780"}}
            << QStringList{"warning: number 12345678 is in slots 0, 3 and 9",
                           "warning: number 1234 is in slots 2 and 4",
                           "warning: number 123456789 is in slots 1 and 5",
                           "warning: number 1 is in slots 6 and 8",
                           "warning: number * is in slots 10 and 11"};
        QTest::newRow("leading zeros and blanks around a slot")
            << QByteArray("slot,name,number\n007,A,1\n 9 ,B,2\n")
            << TSlots{{7, "A               ", "1"}, {9, "B               ", "2"}} << QStringList{};
        // The heading would retitle a terminal if the warning printed it raw. The row below ends
        // in a comma to give the fourth column an empty field.
        QTest::newRow("a heading with control characters, shown escaped in the warning")
            << QByteArray("slot,name,number,\"\x1B]0;x\x07\"\n1,A,1,\n")
            << TSlots{{1, "A               ", "1"}}
            << QStringList{"warning: ignoring the column \"\\x1B]0;x\\x07\""};
    }
    void goodLists() {
        QFETCH(QByteArray, csv);
        QFETCH(TSlots, expected);
        QFETCH(QStringList, warnings);
        QVERIFY(WriteBytes(csv_, csv));
        const TCliRun run = RunCli({"import", csv_, "-o", out_});
        // The order is fixed: the warning about defaults comes first because no `--base` is given,
        // then those about the list.
        QCOMPARE(run.ErrLines(), QStringList{kDefaultsWarning} + warnings);
        QCOMPARE(run.ExitCode, 0);
        const auto loaded = Load(out_);
        QVERIFY(loaded);
        QCOMPARE(SlotsInUse(loaded->Directory), expected);
        // Without --base the settings are the Reset defaults: only DialTone is on.
        QVERIFY(loaded->Settings.OptionFlag(TDeviceSettings::DialTone));
        QCOMPARE(loaded->Settings.OptionFlag(TDeviceSettings::AlarmMainsBattery), false);
        QCOMPARE(loaded->Settings.CompDelay(), 5);
    }

    void badLists_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("problems");  // each after "<list>:"

        QTest::newRow("slots outside 0 to 999, not a number, or given twice")
            << QByteArray("slot,name,number\n1000,A,1\n-1,B,2\nx,C,3\n4,D,4\n4,E,5\n0004,F,6\n")
            << QStringList{"2: slot \"1000\" is not a whole number from 0 to 999",
                           "3: slot \"-1\" is not a whole number from 0 to 999",
                           "4: slot \"x\" is not a whole number from 0 to 999",
                           "6: slot 4 is already given on line 5",
                           "7: slot 4 is already given on line 5"};
        QTest::newRow("names too long, or with a character the code page lacks")
            << QByteArray(
                   "slot,name,number\n1,ABCDEFGHIJKLMNOPQ,1\n2,\xC5\x81UKASZ,2\n"
                   "3,\"TAB\tX\",3\n4,EURO \xE2\x82\xAC,4\n")
            << QStringList{"2: name \"ABCDEFGHIJKLMNOPQ\" is longer than 16 characters",
                           QString::fromUtf8("3: name \"ŁUKASZ\" has a character the file's "
                                             "code page cannot hold: \"Ł\""),
                           "4: name has a control character: U+0009"};
        // The longest number has 25 digits, one over the limit. In the last row the apostrophe
        // before the minus is taken off first, so the message shows -12.
        QTest::newRow("numbers empty without a slot, too long, or with other characters")
            << QByteArray(
                   "slot,name,number\n,A,\n2,B,1234567890123456789012345\n"
                   "3,C,12-34\n4,D,#1\n5,E,'-12\n")
            << QStringList{
                   "2: number is empty and no slot is given (a row with a slot and no "
                   "number empties that slot)",
                   "3: number \"1234567890123456789012345\" is longer than 24 digits",
                   "4: number \"12-34\" has a character other than 0 to 9 and *: \"-\"",
                   "5: number \"#1\" has a character other than 0 to 9 and *: \"#\"",
                   "6: number \"-12\" has a character other than 0 to 9 and *: \"-\""};
        // Restored first, so the problem shows the number as it was before export neutralised it.
        QTest::newRow("numbers written against formulas behind a tab or a line end")
            << QByteArray("slot,name,number\n1,A,'\t=1\n2,B,\"'\r+1\"\n3,C,\"'\n@1\"\n")
            << QStringList{"2: number \"\\x09=1\" has a character other than 0 to 9 and *: U+0009",
                           "3: number \"\\x0A+1\" has a character other than 0 to 9 and *: U+000A",
                           "5: number \"\\x0A@1\" has a character other than 0 to 9 and *: U+000A"};
        QTest::newRow("numbers with + or spaces: the form to write instead")
            << QByteArray(
                   "slot,name,number\n1,A,+39 333 1234567\n2,B,333 1234567\n"
                   "3,C,+39333\n4,D,+39 1234 5678 9012 3456 78901\n5,E,+39-333\n")
            << QStringList{
                   "2: number \"+39 333 1234567\": write it as \"00393331234567\" (00 in "
                   "place of +, no spaces)",
                   "3: number \"333 1234567\": write it as \"3331234567\" (no spaces)",
                   "4: number \"+39333\": write it as \"0039333\" (00 in place of +, no "
                   "spaces)",
                   "5: number \"+39 1234 5678 9012 3456 78901\": write it as "
                   "\"0039123456789012345678901\" (00 in place of +, no spaces)",
                   "5: number \"0039123456789012345678901\" is longer than 24 digits",
                   "6: number \"+39-333\" has a character other than 0 to 9 and *: "
                   "\"+\""};
        // Cell text that looks like a QString placeholder must come out unchanged. A message built
        // by chained arg() calls could replace %1 or %2 inside the cell with a later argument.
        QTest::newRow("placeholders in a cell are the cell's text")
            << QByteArray("slot,name,number\n1,%1 ABCDEFGHIJKLMNO,1\n2,B,%2%1\n")
            << QStringList{"2: name \"%1 ABCDEFGHIJKLMNO\" is longer than 16 characters",
                           "3: number \"%2%1\" has a character other than 0 to 9 and *: \"%\""};
        // Checking goes on after the first fault, and problems within a row come in the order
        // slot, name, number.
        QTest::newRow("every problem of one row")
            << QByteArray("slot,name,number\n1000,ABCDEFGHIJKLMNOPQ,x\n")
            << QStringList{"2: slot \"1000\" is not a whole number from 0 to 999",
                           "2: name \"ABCDEFGHIJKLMNOPQ\" is longer than 16 characters",
                           "2: number \"x\" has a character other than 0 to 9 and *: \"x\""};
        QTest::newRow("rows with too few or too many fields")
            << QByteArray("slot,name,number\n1,A\n2,B,3,4\n")
            << QStringList{"2: expected 3 fields, found 2", "3: expected 3 fields, found 4"};
        QTest::newRow("broken quoting, reported on the line the row starts")
            << QByteArray("slot,name,number\n1,\"A\"B,1\n2,\"line\nbreak\",2\n3,C,3\n4,\"D,4\n")
            << QStringList{"2: text follows the closing quote of a field",
                           "3: name has a control character: U+000A",
                           "6: a quoted field is not closed"};
        QTest::newRow("slot numbers a spreadsheet or a program could write")
            << QByteArray(
                   "slot,name,number\n1e9,A,1\n0x10,B,2\n99999999999999999999999,C,3\n"
                   "\"1\n2\",D,4\n-0,E,5\n")
            << QStringList{"2: slot \"1e9\" is not a whole number from 0 to 999",
                           "3: slot \"0x10\" is not a whole number from 0 to 999",
                           "4: slot \"99999999999999999999999\" is not a whole number from 0 to "
                           "999",
                           "5: slot \"1\\x0A2\" is not a whole number from 0 to 999",
                           "7: slot \"-0\" is not a whole number from 0 to 999"};
        // The NUL is appended as a character because a byte array made from a plain string literal
        // ends at the first NUL.
        QTest::newRow("NUL, escape and bell bytes, shown escaped")
            << QByteArray("slot,name,number\n1,A") + '\0' + "B,1\n2,\x1B[2J,2\n3,C,1\x07\n"
            << QStringList{"2: name has a control character: U+0000",
                           "3: name has a control character: U+001B",
                           "4: number \"1\\x07\" has a character other than 0 to 9 and *: "
                           "U+0007"};
        // The slot is 1 << 20 = 1048576 sevens. The message quotes its beginning and states the
        // full length, so one cell cannot flood the terminal.
        QTest::newRow("a cell of a megabyte is quoted only in part")
            << QByteArray("slot,name,number\n") + QByteArray(1 << 20, '7') + ",A,1\n"
            << QStringList{
                   "2: slot \"7777777777777777777777777777777777777777...\" (1048576 "
                   "characters) is not a whole number from 0 to 999"};
        // The row has 3 + 1000 = 1003 fields. The limit on fields is reported alone, without the
        // message about the expected number of fields.
        QTest::newRow("a row of more than 1000 fields")
            << QByteArray("slot,name,number\n1,A,1") + QByteArray(",x").repeated(1000) + '\n'
            << QStringList{"2: a row of more than 1000 fields"};
        QTest::newRow("more rows than slots: one problem, the rows beyond are not checked")
            << QByteArray("slot,name,number\n") + QByteArray(",A,1\n").repeated(1000) +
                   ",B,x\n,C,y\n"
            << QStringList{
                   "1002: the list has 1002 rows, more than the 1000 slots: from this "
                   "row on nothing is checked"};
        QTest::newRow("a header that does not name the columns")
            << QByteArray("slot,name\n1,A\n")
            << QStringList{
                   "1: the first line must name the columns slot, name and number (or "
                   "N:, NOME and NUMERO:, as the window does)"};
        // This problem belongs to no line. Its text starts with a blank, so the expected line
        // reads as the list's name, a colon and the message.
        QTest::newRow("an empty list")
            << QByteArray("\n\n")
            << QStringList{
                   " the list is empty; its first line must name the columns slot, name "
                   "and number"};
    }
    void badLists() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, problems);
        QVERIFY(WriteBytes(csv_, csv));
        QStringList expected;
        for (const QString& problem : problems) {
            // Joined with + rather than arg(), since a problem's text may itself contain %1.
            expected << csv_ + ':' + problem;
        }
        // The summary comes last and counts problems, not rows: a single row with three faults
        // counts as three.
        expected << QStringLiteral("dorvanex-cli import: %1: %2 problem(s), nothing written")
                        .arg(csv_)
                        .arg(problems.size());
        const TCliRun run = RunCli({"import", csv_, "-o", out_});
        QCOMPARE(run.ErrLines(), expected);
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(!QFile::exists(out_));
    }

    // Lines are counted as the list's rows are: CR LF, LF and CR each end one.
    void notUtf8IsRefusedWithItsLine_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("line");
        QTest::newRow("LF") << QByteArray("slot,name,number\n1,PERCH\xC8,1\n") << 2;
        QTest::newRow("CR LF, after a byte-order mark")
            << QByteArray("\xEF\xBB\xBFslot,name,number\r\n1,A,1\r\n\r\n3,PERCH\xC8,1\r\n") << 4;
        QTest::newRow("CR, as older spreadsheets on a Mac save")
            << QByteArray("slot,name,number\r1,A,1\r2,PERCH\xC8,1\r") << 3;
        QTest::newRow("a sequence cut by a line end")
            << QByteArray("slot,name,number\n1,A,1\n2,PERCH\xC3\n\xA8,1\n") << 3;
    }
    void notUtf8IsRefusedWithItsLine() {
        QFETCH(QByteArray, csv);
        QFETCH(int, line);
        QVERIFY(WriteBytes(csv_, csv));
        const TCliRun run = RunCli({"import", csv_, "-o", out_});
        QCOMPARE(run.ErrLines(),
                 QStringList{QStringLiteral("dorvanex-cli import: %1:%2: the list is not UTF-8 "
                                            "text (save it as \"CSV UTF-8\")")
                                 .arg(csv_)
                                 .arg(line)});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(!QFile::exists(out_));
    }

    // sample.dat holds 4 slots: merged, 996 are free for rows without one.
    void noFreeSlotLeft() {
        QByteArray csv("slot,name,number\n");
        for (int row = 0; row < TNumberDirectory::SlotCount - 3; ++row) {
            csv += ",N," + QByteArray::number(row) + '\n';
        }
        QVERIFY(WriteBytes(csv_, csv));
        const TCliRun run = RunCli({"import", csv_, "--base", kSample, "--merge", "-o", out_});
        // value(0) gives an empty string when nothing was printed, so the comparison fails with a
        // message instead of reading past the end.
        QCOMPARE(run.ErrLines().value(0), csv_ + ":998: no free slot is left for this row");
        QCOMPARE(run.ExitCode, 1);
    }

    // Bounded by the cap on a list's size: a million rows are counted, not kept.
    void aMillionRowsGetTheirReport() {
        QByteArray csv("slot,name,number\n");
        // The list comes to 9888907 bytes, below the cap of 16777216, so it is the number of rows
        // that gets it refused and not its size.
        for (int row = 0; row < 1000000; ++row) {
            csv += ",N," + QByteArray::number(row) + '\n';
        }
        QVERIFY(WriteBytes(csv_, csv));
        const TCliRun run = RunCli({"import", csv_, "-o", out_});
        QCOMPARE(run.ErrLines(),
                 (QStringList{csv_ + ":1002: the list has 1000000 rows, more than the 1000 slots: "
                                     "from this row on nothing is checked",
                              "dorvanex-cli import: " + csv_ + ": 1 problem(s), nothing written"}));
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(!QFile::exists(out_));
    }

    // Whether the program read the list is what the kernel saw it do with the file (Linux's
    // inotify). A list at the cap is read, which shows that the watch sees reads.
    void aListOverItsCapIsRefusedUnread_data() {
        // The cap is inclusive: 16777216 bytes are still read, and one byte more is refused.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("at the cap") << qint64(16 * 1024 * 1024) << true;
        QTest::newRow("a byte over") << qint64(16 * 1024 * 1024 + 1) << false;
        QTest::newRow("a gigabyte") << qint64(1024 * 1024 * 1024) << false;
    }
    void aListOverItsCapIsRefusedUnread() {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        QFile list(csv_);
        QVERIFY(list.open(QIODevice::WriteOnly));
        QVERIFY(list.write("slot,name,number\n1,A,1\n") > 0);
        // The good row is followed by zeros up to `size`. The list at the cap is therefore read
        // and then refused for its contents, which is why the exit code below is 1 in all three
        // cases.
        QVERIFY(list.resize(size));
        list.close();
#ifdef Q_OS_LINUX
        // Created after the list is closed, so the test's own opening and writing are not among
        // the events.
        TFileWatch watch(csv_);
        QVERIFY(watch.IsWatching());
#endif
        const TCliRun run = RunCli({"import", csv_, "-o", out_});
#ifdef Q_OS_LINUX
        const uint32_t events = watch.Events();
        // The file is opened in either case. What separates the cases is IN_ACCESS, which reports
        // a read from it.
        QVERIFY(events & IN_OPEN);
        QCOMPARE(bool(events & IN_ACCESS), read);
#endif
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(!QFile::exists(out_));
        // At the cap the run fails over the zeros, so the message about size is expected in the
        // other two cases only.
        if (!read) {
            QCOMPARE(run.ErrLines(),
                     QStringList{QStringLiteral("dorvanex-cli import: %1: the list is %2 bytes; a "
                                                "list may hold at most 16777216 (16 MiB)")
                                     .arg(csv_)
                                     .arg(size)});
        }
    }

    void aFailedImportLeavesAnExistingFileAlone() {
        QVERIFY(QFile::copy(kSample, out_));
        // The x in the number column makes the import fail after the list has been read. The file
        // already at `out_` must then keep its bytes.
        QVERIFY(WriteBytes(csv_, "slot,name,number\n1,A,x\n"));
        QCOMPARE(RunCli({"import", csv_, "-o", out_}).ExitCode, 1);
        QCOMPARE(ReadBytes(out_), ReadBytes(kSample));
    }

    // sample.dat: ANNA in slot 1, MARIO, PERCHÈ and ULTIMO in slots 0, 2 and 999.
    void baseGivesSettingsAndFlags_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<TSlots>("expected");

        const QByteArray newRows("slot,name,number\n1,BRUNO,777\n,NUOVO,888\n");
        // The sample's entries that the new rows leave alone, named here because several expected
        // lists repeat them. ANNA is written out where needed, as slot 1 is the one most rows
        // change.
        const auto mario =
            std::make_tuple(0, QStringLiteral("MARIO           "), QStringLiteral("0123456789"));
        const auto perche =
            std::make_tuple(2, QString::fromUtf8("PERCHÈ          "), QStringLiteral("5551234"));
        const auto ultimo = std::make_tuple(999, QStringLiteral("ULTIMO          "),
                                            QStringLiteral("123456789012345678901234"));
        QTest::newRow("the list replaces the directory; rows without a slot start at 0")
            << newRows << QStringList{}
            << TSlots{{0, "NUOVO           ", "888"}, {1, "BRUNO           ", "777"}};
        // The base holds 0, 1, 2 and 999. BRUNO replaces ANNA in 1, and NUOVO gets 3, the lowest
        // slot that is free.
        QTest::newRow("merged, the base's other slots stay; free slots are those left empty")
            << newRows << QStringList{"--merge"}
            << TSlots{mario,
                      {1, "BRUNO           ", "777"},
                      perche,
                      {3, "NUOVO           ", "888"},
                      ultimo};
        // The last cell is the text formula ="" once its quotes are undone. It counts as an empty
        // number, so slot 999 is emptied just as slot 1 is by a plain empty cell.
        QTest::newRow("merged, a row with a name and no number empties its slot")
            << QByteArray("slot,name,number\n1,ANNA,\n999,ULTIMO,\"=\"\"\"\"\"\n")
            << QStringList{"--merge"} << TSlots{mario, perche};
        // Slot 0 is free after the merge but was named by a row, so NUOVO gets 3. A person taken
        // out is thus not replaced by the next new one.
        QTest::newRow("merged, a slot a row empties is not given to a row without one")
            << QByteArray("slot,name,number\n0,,\n,NUOVO,888\n") << QStringList{"--merge"}
            << TSlots{
                   {1, "ANNA            ", "*12"}, perche, {3, "NUOVO           ", "888"}, ultimo};
        // Without `--merge` the directory starts empty, and slot 0 stays set aside because a row
        // names it. NUOVO gets 1.
        QTest::newRow("replacing, a row that empties a slot leaves it empty")
            << QByteArray("slot,name,number\n0,MARIO,\n,NUOVO,888\n") << QStringList{}
            << TSlots{{1, "NUOVO           ", "888"}};
    }
    void baseGivesSettingsAndFlags() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, options);
        QFETCH(TSlots, expected);
        QVERIFY(WriteBytes(csv_, csv));
        const TCliRun run =
            RunCli(QStringList{"import", csv_, "--base", kSample, "-o", out_} + options);
        // With `--base` there is no warning about Reset defaults, so nothing at all may be printed
        // to standard error.
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        // The first 43 × 3 = 129 bytes are compared as they stand, so the settings and flags must
        // match the base exactly, whatever the list did to the directory.
        QCOMPARE(ReadBytes(out_).left(kHeaderSize), ReadBytes(kSample).left(kHeaderSize));
        const auto loaded = Load(out_);
        QVERIFY(loaded);
        QCOMPARE(SlotsInUse(loaded->Directory), expected);
    }

    // An export edited in a spreadsheet comes back as the directory it now shows: a person
    // taken out is gone, unless the list is merged into the base.
    void anExportThatLostARow_data() {
        // `annasRow` is the exact text export writes for slot 1. With `--excel` the delimiter is a
        // semicolon and the number is the text formula ="*12".
        QTest::addColumn<QStringList>("exportOptions");
        QTest::addColumn<QStringList>("importOptions");
        QTest::addColumn<QByteArray>("annasRow");
        QTest::addColumn<bool>("kept");
        QTest::newRow("replacing")
            << QStringList{} << QStringList{} << QByteArray("1,ANNA,*12\r\n") << false;
        QTest::newRow("replacing, exported for Excel")
            << QStringList{"--excel"} << QStringList{} << QByteArray("1;ANNA;\"=\"\"*12\"\"\"\r\n")
            << false;
        QTest::newRow("merged") << QStringList{} << QStringList{"--merge"}
                                << QByteArray("1,ANNA,*12\r\n") << true;
    }
    void anExportThatLostARow() {
        QFETCH(QStringList, exportOptions);
        QFETCH(QStringList, importOptions);
        QFETCH(QByteArray, annasRow);
        QFETCH(bool, kept);
        QCOMPARE(RunCli(QStringList{"export", kSample, "-o", csv_} + exportOptions).ExitCode, 0);
        QByteArray csv = ReadBytes(csv_);
        // Without this check a change in export's format would leave the row in place, and the
        // test would no longer remove anyone.
        QVERIFY(csv.contains(annasRow));
        QVERIFY(WriteBytes(csv_, csv.replace(annasRow, "")));

        const TCliRun run =
            RunCli(QStringList{"import", csv_, "--base", kSample, "-o", out_} + importOptions);
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        TConfiguration expected;
        QVERIFY(TConfigFile(expected).LoadConfig(kSample));
        // Slot 1 is emptied in the expected configuration unless the import merged. Comparing the
        // bytes of the complete file then covers the settings and the other slots too.
        if (!kept) {
            expected.Directory.SetEntry(1, TDirectoryEntry());
        }
        QCOMPARE(ReadBytes(out_), ConfigFileBytes(expected));
    }

    void mergeNeedsABase() {
        // The list is a good one, so option `--merge` without `--base` is what gets the run
        // refused.
        QVERIFY(WriteBytes(csv_, "slot,name,number\n1,A,1\n"));
        const TCliRun run = RunCli({"import", csv_, "--merge", "-o", out_});
        QCOMPARE(run.ErrLines(), (QStringList{"dorvanex-cli import: option --merge needs --base",
                                              "Run 'dorvanex-cli import --help' for usage."}));
        QCOMPARE(run.ExitCode, 2);
        QVERIFY(!QFile::exists(out_));
    }

    // A ".dat" file may hold a tab in a name or a number (a line end there reads as a blank);
    // the exported cell must not start as a formula, even behind tabs a spreadsheet may drop.
    void exportNeutralisesFormulaCells_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("excel");
        QTest::addColumn<QByteArray>("row");

        // `row` is the complete line expected for slot 10, without its line end. An apostrophe
        // goes in front of the tabs, not between them and the formula character.
        QTest::newRow("tab, then =") << "\t=HYPERLINK(1)"
                                     << "1" << false << QByteArray("10,'\t=HYPERLINK(1),1");
        QTest::newRow("two tabs, then @") << "\t\t@SUM"
                                          << "4" << false << QByteArray("10,'\t\t@SUM,4");
        // The name already begins with an apostrophe, and export adds another. Import takes one
        // off, so the stored name comes back instead of losing its own apostrophe.
        QTest::newRow("an apostrophe, then a tab and =")
            << "'\t=1"
            << "5" << false << QByteArray("10,''\t=1,5");
        QTest::newRow("a number: tab, then =") << "A"
                                               << "\t=1" << false << QByteArray("10,A,'\t=1");
        // The apostrophe goes inside the text formula, so the cell reads as ="' followed by the
        // tab, =1 and a closing quote.
        QTest::newRow("a number for Excel: tab, then =")
            << "A"
            << "\t=1" << true << QByteArray("10;A;\"=\"\"'\t=1\"\"\"");
        QTest::newRow("a blank, then = (no spreadsheet runs it)")
            << " =1"
            << "6" << false << QByteArray("10, =1,6");
    }
    void exportNeutralisesFormulaCells() {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(bool, excel);
        QFETCH(QByteArray, row);
        const QString source = dir_->filePath("source.dat");
        {
            TConfiguration configuration;
            // The directory holds slot 10 alone, so the exported list is expected to be the header
            // and a single row.
            configuration.ApplyResetDefaults();
            configuration.Directory.SetName(10, name);
            // The digit cells are filled directly because the number under test may hold a tab.
            // Cells beyond its end stay blank, and `number` must not be longer than the array.
            TDirectoryEntry::TDigits digits;
            digits.fill(TDigitCell(u' '));
            for (int i = 0; i < number.size(); ++i) {
                digits[i] = TDigitCell(number[i].unicode());
            }
            configuration.Directory.SetDigits(10, digits);
            QVERIFY(WriteBytes(source, ConfigFileBytes(configuration)));
        }
        const TCliRun run = RunCli(excel ? QStringList{"export", "--excel", source, "-o", csv_}
                                         : QStringList{"export", source, "-o", csv_});
        QCOMPARE(run.ExitCode, 0);
        // With `--excel` the list begins with a byte-order mark and uses semicolons. The
        // comparison below takes in the whole file, including the CR LF after both lines.
        const QByteArray header = excel ? QByteArray("\xEF\xBB\xBFslot;name;number\r\n")
                                        : QByteArray("slot,name,number\r\n");
        QCOMPARE(ReadBytes(csv_), header + row + "\r\n");
    }

    void exportThenImportGivesTheSameFile_data() {
        QTest::addColumn<QStringList>("exportOptions");
        QTest::addColumn<bool>("formulaNames");
        QTest::newRow("CSV") << QStringList{} << false;
        QTest::newRow("for Excel") << QStringList{"--excel"} << false;
        QTest::newRow("CSV, names a spreadsheet would run") << QStringList{} << true;
        QTest::newRow("for Excel, names a spreadsheet would run") << QStringList{"--excel"} << true;
    }
    void exportThenImportGivesTheSameFile() {
        QFETCH(QStringList, exportOptions);
        QFETCH(bool, formulaNames);
        // The base carries the settings and flags but none of the slots, so every slot of the
        // result comes through the list.
        const QString source = dir_->filePath("source.dat");
        const QString base = dir_->filePath("base.dat");
        {
            TConfiguration sample;
            TConfigFile file(sample);
            QVERIFY(file.LoadConfig(kSample));
            if (formulaNames) {
                // Six of these get an apostrophe from export: those that start with =, +, - or @,
                // and those where apostrophes stand before such a character. 'SOLO and A=B need
                // none. They go into slots 10 to 17.
                const QStringList names = {"=SUM(A1)", "+39 CASA", "-MENO", "@CASA",
                                           "'=GIA",    "''+DUE",   "'SOLO", "A=B"};
                for (int i = 0; i < names.size(); ++i) {
                    sample.Directory.StoreEntry(10 + i, names[i], QString::number(i));
                }
            }
            file.SaveConfig(source);
            // `file` saves whatever `sample` holds at the time, so the source must be written
            // before the directory is cleared for the base.
            sample.Directory.ClearAll();
            file.SaveConfig(base);
        }
        QCOMPARE(RunCli(QStringList{"export", source, "-o", csv_} + exportOptions).ExitCode, 0);
        if (formulaNames) {
            const QString csv = QString::fromUtf8(ReadBytes(csv_));
            // One apostrophe is added to those already there: '=GIA leaves as ''=GIA and ''+DUE as
            // '''+DUE. Import removes a single one, which restores the name.
            for (const char* cell :
                 {"'=SUM(A1)", "'+39 CASA", "'-MENO", "'@CASA", "''=GIA", "'''+DUE"}) {
                QVERIFY2(csv.contains(QLatin1String(cell)), cell);
            }
            QVERIFY(!csv.contains("''SOLO") && !csv.contains("'A=B"));
        }
        const TCliRun run = RunCli({"import", csv_, "--base", base, "-o", out_});
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        // The settings came from the base and the slots from the list, so equal bytes mean that
        // export and import together lost or changed nothing in the file.
        QCOMPARE(ReadBytes(out_), ReadBytes(source));
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString csv_;
    QString out_;
};

QTEST_GUILESS_MAIN(TCliImportTest)
#include "tst_cli_import.moc"
