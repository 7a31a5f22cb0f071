// dorvanex-cli report: the printable sheet as a PDF, judged by its pages and, where poppler's
// pdftotext is installed, by the text on each page. Run without any display.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "file/ConfigFile.h"
#include "model/Configuration.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/PdfText.h"

namespace {

const QString kSample = TestDataPath(QStringLiteral("sample.dat"));

// As on a server: no display of any kind, and no platform chosen.
QProcessEnvironment WithoutDisplay() {
    // Starts from the full environment and takes out three variables, so PATH and the rest still
    // reach the program. With QT_QPA_PLATFORM gone too, the program has to manage without a
    // platform given from outside.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    return environment;
}

int PageCount(const QByteArray& pdf) {
    // A PDF marks each page with /Type /Page and the nodes of its page tree with /Type /Pages; the
    // (?!s) leaves the latter out. \s* also accepts the two names written without a space. Latin-1
    // turns each byte into one character, so binary data in the file does no harm.
    static const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page(?!s))"));
    return int(QString::fromLatin1(pdf).count(page));
}

// The text of each page, through pdftotext; empty when poppler-utils is not installed. Under
// Wine the machine's own is there.
QStringList PageTexts(const QString& pdf) {
#ifndef Q_OS_WIN
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        return {};
    }
#endif
    // pdftotext ends each page with a form feed, so the split leaves an empty piece at the end:
    // "a\fb\f" gives "a", "b" and "". Dropping that piece keeps the count equal to the number of
    // pages; only one is dropped, so a blank last page would still count.
    QStringList pages =
        PdfText(pdf, {QStringLiteral("-enc"), QStringLiteral("UTF-8")}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

// The sheet without the moment it was written, which is all two runs may differ in.
QByteArray WithoutCreationDate(const QByteArray& pdf) {
    // Matches only a date of 14 digits followed by Z. Written in any other form it would stay in
    // the bytes and make two sheets from different moments unequal.
    static const QRegularExpression date(QStringLiteral(R"(/CreationDate \(D:\d{14}Z\))"));
    return QString::fromLatin1(pdf).remove(date).toLatin1();
}

}  // namespace

class TCliReportTest : public QObject {
    Q_OBJECT

private slots:
    // pdf_ is only a path in a new, empty folder. The tests that expect no sheet rely on nothing
    // being there before the program runs.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        pdf_ = dir_->filePath("sheet.pdf");
    }

    void aFewSlotsFitOnePage() {
        const TCliRun run = RunCli({"report", kSample, "-o", pdf_}, WithoutDisplay());
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        // These checks read the PDF itself and need no other tool, so they come before the text
        // checks, which are left out where pdftotext is missing.
        const QByteArray pdf = ReadBytes(pdf_);
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(PageCount(pdf), 1);

        const QStringList pages = PageTexts(pdf_);
        if (pages.isEmpty()) {
            qInfo("pdftotext is not installed: the text of the sheet is not checked");
            return;
        }
        QCOMPARE(pages.size(), 1);
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // "1/1" is the page number with the total. "PERCHÈ" shows that an accented letter survives
        // as text, and the 24 digits that a long number is printed whole. The flag's caption comes
        // from TDeviceSettings, so the test follows it if it changes.
        for (const QString& text :
             {QStringLiteral("sample.dat"), today, QStringLiteral("1/1"),
              QStringLiteral("Codice identificativo:"), QStringLiteral("Ritardo Comp."),
              TDeviceSettings::FlagCaption(TDeviceSettings::AutoOff24h), QStringLiteral("MARIO"),
              QStringLiteral("0123456789"), QStringLiteral("PERCHÈ"),
              QStringLiteral("123456789012345678901234")}) {
            QVERIFY2(pages.first().contains(text), qPrintable(text + " not in:\n" + pages.first()));
        }
    }

    void theDirectoryRepeatsItsHeadingOnEveryPage() {
        const QString dat = dir_->filePath("full.dat");
        {
            // Slot 7 gets "CLIENTE 7" and 0039000007, slot 999 gets "CLIENTE 999" and 0039000999;
            // the last pair is looked for on the final page below.
            TConfiguration full;
            for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
                full.Directory.StoreEntry(
                    slot, QStringLiteral("CLIENTE %1").arg(slot),
                    QStringLiteral("0039%1").arg(slot, 6, 10, QLatin1Char('0')));
            }
            TConfigFile(full).SaveConfig(dat);
        }
        const TCliRun run = RunCli({"report", dat, "-o", pdf_}, WithoutDisplay());
        QCOMPARE(run.ExitCode, 0);
        const int pages = PageCount(ReadBytes(pdf_));
        // Only a lower bound is set here. The count found is then used as the total that each page
        // has to print after its own number.
        QVERIFY2(pages > 10, qPrintable(QString::number(pages)));

        const QStringList texts = PageTexts(pdf_);
        if (texts.isEmpty()) {
            qInfo("pdftotext is not installed: the text of the pages is not checked");
            return;
        }
        // Two independent counts, one from the PDF's objects and one from the form feeds, have to
        // agree before pages are matched by index.
        QCOMPARE(texts.size(), pages);
        for (int page = 0; page < pages; ++page) {
            const QString& text = texts[page];
            // "3/25", not a part of the date.
            const QRegularExpression number(
                QStringLiteral(R"((?<![\d/])%1/%2(?![\d/]))").arg(page + 1).arg(pages));
            QVERIFY2(text.contains("full.dat") && text.contains(number), qPrintable(text));
            QVERIFY2(text.contains("NOME") && text.contains("NUMERO:"), qPrintable(text));
        }
        // The last slot on the last page shows that the list was not cut off on the way.
        QVERIFY(texts.last().contains("CLIENTE 999") && texts.last().contains("0039000999"));
    }

    void aFileWithoutMarkerWritesNoSheet() {
        const QString dat = dir_->filePath("bad.dat");
        // A file of one short line has no marker, so loading fails before there is anything to
        // print, and the error names the input, not the sheet.
        QVERIFY(WriteBytes(dat, "a\r\n"));
        const TCliRun run = RunCli({"report", dat, "-o", pdf_}, WithoutDisplay());
        QCOMPARE(run.ErrLines(),
                 QStringList{"dorvanex-cli report: " + dat + ": File non corretto"});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY(!QFile::exists(pdf_));
    }

    void twoRunsWriteTheSameBytes() {
        // The two outputs have different names, so the comparison also fails if the output's name
        // gets into the PDF, as it would for anything random in it.
        const QString second = dir_->filePath("second.pdf");
        QCOMPARE(RunCli({"report", kSample, "-o", pdf_}, WithoutDisplay()).ExitCode, 0);
        QCOMPARE(RunCli({"report", kSample, "-o", second}, WithoutDisplay()).ExitCode, 0);
        QCOMPARE(WithoutCreationDate(ReadBytes(second)), WithoutCreationDate(ReadBytes(pdf_)));
    }

    void theModuleIsFoundWhereItIsInstalled() {
        // The copy is given the module file and the folder it belongs in. RunProgram() starts this
        // copy, whereas RunCli() starts the program under test from its usual place; both must
        // write the same sheet, apart from the date.
        const QString program = InstalledCopy(dir_->filePath("usr"), DORVANEX_MODULE_FOLDER,
                                              {DORVANEX_SHEET_MODULE_FILE});
        QVERIFY(!program.isEmpty());
        const TCliRun run = RunProgram(program, {"report", kSample, "-o", pdf_}, WithoutDisplay());
        QCOMPARE(run.Err, QString());
        QCOMPARE(run.ExitCode, 0);
        const QString built = dir_->filePath("built.pdf");
        QCOMPARE(RunCli({"report", kSample, "-o", built}, WithoutDisplay()).ExitCode, 0);
        QCOMPARE(WithoutCreationDate(ReadBytes(pdf_)), WithoutCreationDate(ReadBytes(built)));
    }

    // Without its module `report` says where it looked and writes nothing; every other command
    // runs as before.
    void withoutItsModuleOnlyTheReportFails() {
        const QString root = dir_->filePath("usr");
        // No module is passed this time, so the copy has none to find.
        const QString program = InstalledCopy(root);
        QVERIFY(!program.isEmpty());
        const TCliRun report = RunProgram(program, {"report", kSample, "-o", pdf_});
        // The message gives the module's bare file name, while DORVANEX_SHEET_MODULE_FILE may hold
        // a path.
        const QString name = QFileInfo(DORVANEX_SHEET_MODULE_FILE).fileName();
        QCOMPARE(report.ErrLines(), QStringList{"dorvanex-cli report: cannot write the sheet: " +
                                                ModuleNotFound(program, name)});
        QCOMPARE(report.ExitCode, 1);
        QVERIFY(!QFile::exists(pdf_));

        // Even the help of `report` must work without the module: it is needed only when a sheet
        // is written. Help and `show` are compared with what the usual program prints, so a change
        // in their wording needs no change here.
        const TCliRun help = RunProgram(program, {"report", "--help"});
        QCOMPARE(help.ExitCode, 0);
        QCOMPARE(help.Out, RunCli({"report", "--help"}).Out);
        const TCliRun show = RunProgram(program, {"show", kSample});
        QCOMPARE(show.Err, QString());
        QCOMPARE(show.ExitCode, 0);
        QCOMPARE(show.OutBytes, RunCli({"show", kSample}).OutBytes);
    }

    void aModuleThatDoesNotLoadIsNamed() {
        const QString program = InstalledCopy(dir_->filePath("usr"));
        QVERIFY(!program.isEmpty());
        // A text file takes the module's name in the program's own folder. The module is thus
        // found but cannot be loaded, a different failure from the one in the test above.
        const QString module =
            QFileInfo(program).dir().filePath(QFileInfo(DORVANEX_SHEET_MODULE_FILE).fileName());
        QVERIFY(WriteBytes(module, "not a library\n"));
        const TCliRun run = RunProgram(program, {"report", kSample, "-o", pdf_});
        QCOMPARE(run.ExitCode, 1);
        // The system's loader names the file as the system writes paths.
        QVERIFY2(run.Err.startsWith("dorvanex-cli report: cannot write the sheet: ") &&
                     run.Err.contains(QDir::toNativeSeparators(module)),
                 qPrintable(run.Err));
        QVERIFY(!QFile::exists(pdf_));
    }

private:
    // Renewed by init() for each test; pdf_ lies inside dir_ and goes with it.
    std::unique_ptr<QTemporaryDir> dir_;
    QString pdf_;
};

// Gives the test program an application object without a GUI, so the tests themselves need no
// display either.
QTEST_GUILESS_MAIN(TCliReportTest)
#include "tst_cli_report.moc"
