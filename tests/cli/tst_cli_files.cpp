// The file commands of dorvanex-cli, run as a user runs them: usage, show, export, encode,
// decode and diff.
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "file/ConfigFile.h"
#include "link/EepromImage.h"
#include "model/Configuration.h"
#include "tests/cli/CliProcess.h"

namespace {

// Shared by all the tests, so none may write to it: they pass it as input, copy it, or save
// changed versions elsewhere. Expected texts below, such as volume RX 2 or slot 1 holding *12,
// depend on its contents, so a change to the data file has to be carried into them.
const QString kSample = TestDataPath(QStringLiteral("sample.dat"));

// sample.dat with `change` applied, saved at `path`.
void SaveChangedSample(const QString& path, const std::function<void(TConfiguration&)>& change) {
    TConfiguration sample;
    // The file object works on the configuration it is given: LoadConfig fills `sample`, `change`
    // edits that same object, and SaveConfig writes it out. The order of the three matters.
    TConfigFile file(sample);
    // QVERIFY returns only from this helper. After a failed load nothing is saved, the test is
    // marked as failed, but the calling test still runs on to its next line.
    QVERIFY(file.LoadConfig(kSample));
    change(sample);
    file.SaveConfig(path);
}

}  // namespace

// Each test hands a command line to RunCli and compares the exit code and the exact text of both
// output streams, plus any file written. Functions ending in _data supply rows to the test of the
// same name. Three exit codes are kept apart: 2 for a wrong command line, 1 for a file that can't
// be processed, and 0 for success; diff differs, using 1 for "different" and 2 for trouble.
class TCliFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so an in.bin or
    // out.bin from one row can't affect the next. Assigning the new directory destroys the old
    // one, which removes its files.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    // `message` is the first line expected on stderr and `invocation` the command named in the
    // hint on the second. Where no valid command was recognised the hint names the bare program;
    // otherwise it includes the command.
    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("invocation");

        // QTest stores a const char* as a QString, so plain literals fit the QString columns. The
        // order of the values must follow the order of the addColumn calls.
        QTest::newRow("no command") << QStringList{} << "dorvanex-cli: no command given"
                                    << "dorvanex-cli";
        QTest::newRow("unknown command")
            << QStringList{"frobnicate"} << "dorvanex-cli: unknown command \"frobnicate\""
            << "dorvanex-cli";
        // This text follows the wording of QCommandLineParser, with the option's dashes dropped
        // and a full stop at the end, unlike the other messages.
        QTest::newRow("unknown option") << QStringList{"show", "--bogus", kSample}
                                        << "dorvanex-cli show: Unknown option 'bogus'."
                                        << "dorvanex-cli show";
        // The command name isn't counted as an argument, hence "got 0" although one word was
        // passed.
        QTest::newRow("file missing")
            << QStringList{"show"} << "dorvanex-cli show: expected 1 argument (FILE.dat), got 0"
            << "dorvanex-cli show";
        QTest::newRow("one file too many")
            << QStringList{"diff", kSample, kSample, kSample}
            << "dorvanex-cli diff: expected 2 arguments (A.dat B.dat), got 3"
            << "dorvanex-cli diff";
        // The file argument is present, so the missing option is the only mistake. The other rows
        // are built the same way, with a single error each, so that the expected message doesn't
        // depend on the order of the checks.
        QTest::newRow("output missing")
            << QStringList{"encode", kSample} << "dorvanex-cli encode: option --output is required"
            << "dorvanex-cli encode";
        QTest::newRow("port missing") << QStringList{"read", "-o", "out.dat"}
                                      << "dorvanex-cli read: option --port is required"
                                      << "dorvanex-cli read";
        QTest::newRow("argument to a device command")
            << QStringList{"read", "extra", "--port", "COM1", "-o", "out.dat"}
            << "dorvanex-cli read: takes no arguments, got \"extra\""
            << "dorvanex-cli read";
        // A scaled wait must neither round to nothing nor overflow the timers.
        for (const char* scale :
             {"0", "-1", "nan", "inf", "-inf", "1e308", "0.0009", "10.5", "abc", ""}) {
            // The list has values just outside both ends (0.0009 and 10.5) and text that is no
            // number. "nan" needs its own row because every ordered comparison with it is false: a
            // check of the form "below minimum or above maximum" would accept it.
            QTest::addRow("time scale of \"%s\"", scale)
                << QStringList{"read", "--port", "COM1", "-o", "out.dat", "--time-scale", scale}
                << "dorvanex-cli read: option --time-scale needs a number from 0.001 to 10"
                << "dorvanex-cli read";
        }
        // 1000001 is one past the limit, and the twenty nines don't fit in 64 bits, so a failed
        // conversion has to be reported like a value out of range. "1e3" would be 1000, within
        // range, but only plain whole-number notation is accepted.
        for (const char* count : {"0", "-1", "1000001", "99999999999999999999", "1e3", "x"}) {
            QTest::addRow("count of \"%s\"", count)
                << QStringList{"signal", "--port", "COM1", "--count", count}
                << "dorvanex-cli signal: option --count needs a whole number from 1 to 1000000"
                << "dorvanex-cli signal";
        }
        // 86401 is one past the limit; 1.5 lies within the range but isn't whole.
        for (const char* timeout : {"0", "-5", "86401", "1.5"}) {
            QTest::addRow("timeout of \"%s\"", timeout)
                << QStringList{"signal", "--port", "COM1", "--timeout", timeout}
                << "dorvanex-cli signal: option --timeout needs a whole number from 1 to 86400"
                << "dorvanex-cli signal";
        }
    }
    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QString, invocation);
        const TCliRun run = RunCli(arguments);
        QCOMPARE(run.ExitCode, 2);
        // Exactly two lines may appear. The extra parentheses are needed because the preprocessor
        // doesn't treat braces as grouping and would split the macro's arguments at the comma
        // inside the list.
        QCOMPARE(run.ErrLines(),
                 (QStringList{message, "Run '" + invocation + " --help' for usage."}));
        QCOMPARE(run.Out, QString());
    }

    void help_data() {
        QTest::addColumn<QString>("command");
        for (const char* command : {"ports", "show", "check", "export", "import", "read", "write",
                                    "encode", "decode", "diff", "signal", "report"}) {
            QTest::newRow(command) << QString::fromLatin1(command);
        }
    }
    void help() {
        QFETCH(QString, command);
        const TCliRun overall = RunCli({"--help"});
        QCOMPARE(overall.ExitCode, 0);
        // The line break and two spaces before the name, and the space after it, tie the match to
        // the command's own entry in the list. A mention in running text or a longer word starting
        // the same way doesn't count.
        QVERIFY2(overall.Out.contains("\n  " + command + ' '), qPrintable(overall.Out));

        const TCliRun run = RunCli({command, "--help"});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Out.startsWith("Usage: dorvanex-cli " + command + " [options]"),
                 qPrintable(run.Out));
        // Requested help is normal output: it goes to stdout with exit code 0, whereas usage
        // errors go to stderr with 2.
        QCOMPARE(run.Err, QString());
    }

    void deviceCommandsDocumentTheTimeScale_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("read") << "read";
        QTest::newRow("write") << "write";
        QTest::newRow("signal") << "signal";
    }
    void deviceCommandsDocumentTheTimeScale() {
        QFETCH(QString, command);
        // simplified() turns each run of spaces and line breaks into one space, so the check holds
        // wherever the help text is wrapped or padded.
        const QString help = RunCli({command, "--help"}).Out.simplified();
        QVERIFY2(help.contains("--time-scale <F> For testing against the simulated device "
                               "only"),
                 qPrintable(help));
    }

    // A name is shown as it is, whatever it holds: "%3" once stood in for the number.
    void showPrintsNamesAsTheyAre() {
        const QString dat = dir_->filePath("named.dat");
        SaveChangedSample(dat, [](TConfiguration& sample) {
            // With the directory emptied, slot 7 is the only entry and therefore the last line of
            // the output, which lets the check below use endsWith.
            sample.Directory.ClearAll();
            sample.Directory.StoreEntry(7, "%3 %2", "55");
        });
        const TCliRun run = RunCli({"show", dat});
        QCOMPARE(run.ExitCode, 0);
        // The slot is right-aligned in 5 columns, then come two spaces, the name padded to 16 and
        // two more spaces. "%3 %2" has 5 characters, so 13 spaces precede the number.
        QVERIFY2(run.Out.endsWith("    7  %3 %2             55\n"), qPrintable(run.Out));
    }

    void show() {
        const TCliRun run = RunCli({"show", kSample});
        QCOMPARE(run.ExitCode, 0);
        // The whole text is compared, so only flags that are on and slots in use may be listed.
        // Names are padded by character, not by byte: PERCHÈ counts as 6 although È takes two
        // bytes in UTF-8, and gets 12 spaces to reach the number column.
        QCOMPARE(run.Out, QString::fromUtf8("Codice identificativo: 7\n"
                                            "Volume RX: 2\n"
                                            "Volume TX: 9\n"
                                            "Ritardo Comp. 4\n"
                                            "Flags on:\n"
                                            "  Allarme rete/batteria\n"
                                            "  Blocco CLIP al GSM\n"
                                            "  Allarme su credito < 10 Euro\n"
                                            "  Tono chiamata\n"
                                            "  Abilita attuatore\n"
                                            "  Autospegnimento ogni 24 ore\n"
                                            "Numeri attuatore:\n"
                                            "   N:  NOME              NUMERO:\n"
                                            "    0  MARIO             0123456789\n"
                                            "    1  ANNA              *12\n"
                                            "    2  PERCHÈ            5551234\n"
                                            "  999  ULTIMO            123456789012345678901234\n"));
    }

    void fileFailures_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");  // written to in.bin first when not empty
        QTest::addColumn<QString>("message");   // %1: the temporary directory

        QTest::newRow("show, no such file")
            << QStringList{"show", "%1/missing.dat"} << QByteArray()
            << "dorvanex-cli show: %1/missing.dat: " + MissingFileMessage();
        QTest::newRow("show, no marker") << QStringList{"show", "%1/in.bin"} << QByteArray("a\r\n")
                                         << "dorvanex-cli show: %1/in.bin: File non corretto";
        // The sample can be read, so this failure comes from writing the output.
        QTest::newRow("encode into a missing directory")
            << QStringList{"encode", kSample, "-o", "%1/none/out.bin"} << QByteArray()
            << "dorvanex-cli encode: %1/none/out.bin: " + MissingFolderMessage();
        QTest::newRow("decode, not an image")
            << QStringList{"decode", "%1/in.bin", "-o", "%1/out.bin"} << QByteArray(100, 'A')
            << "dorvanex-cli decode: %1/in.bin: a device image is 32768 bytes, this file is 100";
        // The size is right, so this input passes the length check that stops the row above and
        // fails on its content instead.
        QTest::newRow("decode, no marker")
            << QStringList{"decode", "%1/in.bin", "-o", "%1/out.bin"} << QByteArray(32768, '\xff')
            << "dorvanex-cli decode: %1/in.bin: EEPROM NON "
               "INIZIALIZZATA!";
        // The path with "x" appended names no existing file. The error has to name the names file,
        // not the image, and it must be the only one reported.
        QTest::newRow("decode, names from a file without marker")
            << QStringList{"decode", "%1/in.bin", "--names", kSample + "x", "-o", "%1/out.bin"}
            << QByteArray(32768, 'A')
            << "dorvanex-cli decode: " + kSample + "x: " + MissingFileMessage();
    }
    void fileFailures() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        // Rows with empty input leave in.bin absent.
        if (!input.isEmpty()) {
            QVERIFY(WriteBytes(dir_->filePath("in.bin"), input));
        }
        // The rows are built with "%1" in place of the directory; it is filled in here, on the
        // fetched copy, before the command runs.
        arguments.replaceInStrings("%1", dir_->path());
        const TCliRun run = RunCli(arguments);
        QCOMPARE(run.ExitCode, 1);
        // One line only: a file failure doesn't print the usage hint.
        QCOMPARE(run.ErrLines(), QStringList{message.arg(dir_->path())});
        // A failed decode must not leave an output file behind. Rows that never name this path
        // pass here trivially.
        QVERIFY(!QFile::exists(dir_->filePath("out.bin")));
    }

    void encodeWritesTheBytesOfAWrite() {
        const QString image = dir_->filePath("sample.img");
        const TCliRun run = RunCli({"encode", kSample, "-o", image});
        QCOMPARE(run.ExitCode, 0);
        TConfiguration sample;
        TConfigFile file(sample);
        QVERIFY(file.LoadConfig(kSample));
        // The expected bytes are computed from the same sample by TEepromImage::Encode, so this
        // shows that the command agrees with that function; it doesn't pin down the image format
        // itself.
        QCOMPARE(ReadBytes(image), TEepromImage::Encode(sample));
    }

    void decodeTakesNamesSlotBySlot() {
        const QString image = dir_->filePath("sample.img");
        QCOMPARE(RunCli({"encode", kSample, "-o", image}).ExitCode, 0);

        const QString named = dir_->filePath("named.dat");
        QCOMPARE(RunCli({"decode", image, "--names", kSample, "-o", named}).ExitCode, 0);
        // The image alone doesn't bring the names back, as the second half shows, but with the
        // sample as the source of names the round trip must reproduce the file byte for byte.
        QCOMPARE(ReadBytes(named), ReadBytes(kSample));

        const QString nameless = dir_->filePath("nameless.dat");
        QCOMPARE(RunCli({"decode", image, "-o", nameless}).ExitCode, 0);
        TConfiguration decoded;
        TConfigFile file(decoded);
        QVERIFY(file.LoadConfig(nameless));
        // Without --names a slot in use gets a name of 16 spaces rather than an empty string. Its
        // number is kept, padded with spaces to 24 characters.
        QCOMPARE(decoded.Directory.Entry(0).Name, QString(16, ' '));
        QCOMPARE(decoded.Directory.Entry(0).NumberText(), QString("0123456789").leftJustified(24));
        QCOMPARE(decoded.Settings.IdCode(), 7);
    }

    void exportWritesTheSlotsInUse() {
        // Lines end in CR LF, there is no byte-order mark, and slots 3 to 998 are left out because
        // they are empty. Stdout and the file must carry the same bytes.
        const QByteArray expected = QString::fromUtf8(
                                        "slot,name,number\r\n"
                                        "0,MARIO,0123456789\r\n"
                                        "1,ANNA,*12\r\n"
                                        "2,PERCHÈ,5551234\r\n"
                                        "999,ULTIMO,123456789012345678901234\r\n")
                                        .toUtf8();
        const TCliRun toStdout = RunCli({"export", kSample});
        QCOMPARE(toStdout.ExitCode, 0);
        QCOMPARE(toStdout.Out.toUtf8(), expected);

        const QString csv = dir_->filePath("sample.csv");
        QCOMPARE(RunCli({"export", kSample, "-o", csv}).ExitCode, 0);
        QCOMPARE(ReadBytes(csv), expected);
    }

    void exportForExcel() {
        const QString csv = dir_->filePath("excel.csv");
        const TCliRun run = RunCli({"export", "--excel", kSample, "-o", csv});
        QCOMPARE(run.ExitCode, 0);
        // A byte-order mark, semicolons, and numbers as text formulas, quoted as CSV quotes.
        QCOMPARE(ReadBytes(csv),
                 QByteArray("\xEF\xBB\xBF"
                            "slot;name;number\r\n"
                            "0;MARIO;\"=\"\"0123456789\"\"\"\r\n"
                            "1;ANNA;\"=\"\"*12\"\"\"\r\n"
                            "2;PERCH\xC3\x88;\"=\"\"5551234\"\"\"\r\n"
                            "999;ULTIMO;\"=\"\"123456789012345678901234\"\"\"\r\n"));
    }

    void exportQuotesWhatNeedsIt() {
        const QString dat = dir_->filePath("quoted.dat");
        SaveChangedSample(dat, [](TConfiguration& sample) {
            sample.Directory.ClearAll();
            sample.Directory.StoreEntry(4, "ROSSI, \"M\"", "12");
        });
        const TCliRun run = RunCli({"export", dat});
        // The name is quoted for its comma and its quotes, and each inner quote is doubled: ROSSI,
        // "M" becomes "ROSSI, ""M""". The number needs no quotes and gets none.
        QCOMPARE(run.Out, QString("slot,name,number\r\n4,\"ROSSI, \"\"M\"\"\",12\r\n"));
    }

    void diff_data() {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("name");  // of the new slot 5
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected");
        // B.dat is still loaded and saved again, so this row also checks that saving an unchanged
        // configuration introduces no difference. The name and number are unused.
        QTest::newRow("identical") << false << QString() << QString() << 0 << "no differences\n";
        // Only what differs is listed. Slot 1 keeps its name but appears with both numbers, *12
        // and *13; slot 5 is empty in A, so its left side is blank. The name given as "new" comes
        // back in capitals.
        QTest::newRow("a setting, a flag and two slots")
            << true << "new"
            << "77" << 1
            << "                A.dat                                       B.dat\n"
               "Volume RX:      2                                           5\n"
               "Tono di libero  off                                         on\n"
               "slot 1          ANNA              *12                       ANNA              *13\n"
               "slot 5                                                      NEW               77\n";
        QTest::newRow("a name holding placeholders is shown as it is")
            << true << "%1 %2"
            << "77" << 1
            << "                A.dat                                       B.dat\n"
               "Volume RX:      2                                           5\n"
               "Tono di libero  off                                         on\n"
               "slot 1          ANNA              *12                       ANNA              *13\n"
               "slot 5                                                      %1 %2             77\n";
        // Each control character is printed as four characters, so five of them take 20, past the
        // 16 of the name column. The number then follows after the usual two spaces instead of at
        // its fixed column.
        QTest::newRow("escaped, padded as printed: a name past its width moves the number")
            << true << "\x01\x02\x03\x04\x05"
            << "7\x07" << 1
            << "                A.dat                                       B.dat\n"
               "Volume RX:      2                                           5\n"
               "Tono di libero  off                                         on\n"
               "slot 1          ANNA              *12                       ANNA              *13\n"
               "slot 5                                                      "
               "\\x01\\x02\\x03\\x04\\x05  7\\x07\n";
    }
    void diff() {
        QFETCH(bool, changed);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        const QString a = dir_->filePath("A.dat");
        const QString b = dir_->filePath("B.dat");
        QVERIFY(QFile::copy(kSample, a));
        // A is a plain copy, while B goes through load and save. The changes made here correspond
        // line by line to the expected text of the changed rows; DialTone is the flag printed as
        // "Tono di libero".
        SaveChangedSample(b, [changed, name, number](TConfiguration& sample) {
            if (changed) {
                sample.Settings.SetVolumeRx(5);
                sample.Settings.SetOptionFlag(TDeviceSettings::DialTone, true);
                sample.Directory.StoreEntry(1, "ANNA", "*13");
                sample.Directory.StoreEntry(5, name, number);
            }
        });
        // The headings show the paths as they were given, so short relative names keep the
        // expected text independent of the temporary directory. The current directory must be set
        // before the command runs for those names to be found.
        QVERIFY(QDir::setCurrent(dir_->path()));
        const TCliRun run = RunCli({"diff", "A.dat", "B.dat"});
        QCOMPARE(run.ExitCode, exitCode);
        QCOMPARE(run.Out, expected);
    }

    // As diff(1): trouble is 2, apart from 1 for "different".
    void diffTroubleExitsWithTwo() {
        const QString missing = dir_->filePath("missing.dat");
        const TCliRun run = RunCli({"diff", kSample, missing});
        // Although the exit code equals that of a usage error, only the file message is expected,
        // without the hint to run --help.
        QCOMPARE(run.ErrLines(),
                 QStringList{"dorvanex-cli diff: " + missing + ": " + MissingFileMessage()});
        QCOMPARE(run.ExitCode, 2);
    }

private:
    // Held by pointer so that init() can replace the directory for each test; the last one is
    // removed when the test object is destroyed.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TCliFilesTest)
#include "tst_cli_files.moc"
