// CSV text written a field at a time, and the directory's list as export writes it.
#include <QTest>

#include "lists/CsvList.h"
#include "lists/CsvWriter.h"
#include "lists/SpreadsheetCells.h"
#include "model/NumberDirectory.h"

namespace {

// Holds the CSV writer to exact bytes, from single fields to whole exported lists. A single field
// is compared twice: with the literal in its row, and with the result of SpreadsheetCells and the
// simple Quoted below, so the writer and the rules for cells cannot drift apart. Further tests
// write rows to check delimiters and line ends, then fill a TNumberDirectory and export it in the
// plain and the Excel form.
enum class TKind { Plain, Neutralised, TextFormula };

// `text` as a CSV field: quoted, quotes doubled, when it holds the delimiter, a quote or a line
// end. Written the plain way, one text per field, to hold the writer's fields against.
QString Quoted(QString text, QChar delimiter) {
    const bool quote = text.contains(delimiter) || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r');
    // The quotes in the text are doubled before the outer ones are added, so the outer ones stay
    // single. A text of one quote becomes four.
    return quote ? u'"' + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"' : text;
}

// Each call uses a writer of its own and writes one field, so the bytes hold no delimiter from a
// neighbour and no line end.
QByteArray Field(TKind kind, const QString& text, QChar delimiter) {
    TCsvWriter csv(delimiter.toLatin1(), 1);
    const QByteArray utf8 = text.toUtf8();
    switch (kind) {
        case TKind::Plain:
            csv.Field(utf8);
            break;
        case TKind::Neutralised:
            csv.NeutralisedField(utf8);
            break;
        case TKind::TextFormula:
            csv.TextFormulaField(utf8);
            break;
    }
    return csv.Bytes();
}

}  // namespace

// Lets the test table carry a TKind in addColumn and QFETCH. The macro has to stand outside the
// namespace, after the enum.
Q_DECLARE_METATYPE(TKind)

class TCsvWriterTest : public QObject {
    Q_OBJECT

private slots:
    void field_data() {
        QTest::addColumn<TKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("delimiter");
        QTest::addColumn<QByteArray>("field");

        const QChar comma = u',';
        const QChar semicolon = u';';
        QTest::newRow("plain") << TKind::Plain << "MARIO" << comma << QByteArray("MARIO");
        QTest::newRow("empty") << TKind::Plain << "" << comma << QByteArray("");
        QTest::newRow("the delimiter") << TKind::Plain << "a,b" << comma << QByteArray("\"a,b\"");
        QTest::newRow("the other delimiter needs no quotes")
            << TKind::Plain << "a,b" << semicolon << QByteArray("a,b");
        QTest::newRow("a semicolon in the Excel form")
            << TKind::Plain << "a;b" << semicolon << QByteArray("\"a;b\"");
        QTest::newRow("quotes doubled")
            << TKind::Plain << "say \"hi\"" << comma << QByteArray("\"say \"\"hi\"\"\"");
        QTest::newRow("only a quote") << TKind::Plain << "\"" << comma << QByteArray("\"\"\"\"");
        QTest::newRow("CR and LF") << TKind::Plain << "a\r\nb" << comma << QByteArray("\"a\r\nb\"");
        QTest::newRow("UTF-8") << TKind::Plain << "PERCH\u00C8 \u20AC" << comma
                               << QByteArray("PERCH\xC3\x88 \xE2\x82\xAC");
        QTest::newRow("UTF-8 beside quotes and the delimiter")
            << TKind::Plain << "\"\u00C8\",\u20AC\"" << comma
            << QByteArray("\"\"\"\xC3\x88\"\",\xE2\x82\xAC\"\"\"");
        // The text goes through two rounds of doubling, once as a string inside the formula and
        // once as a CSV field, so its one quote ends up as four.
        QTest::newRow("UTF-8 in a text formula")
            << TKind::TextFormula << "\u20AC\"1" << semicolon
            << QByteArray("\"=\"\"\xE2\x82\xAC\"\"\"\"1\"\"\"");
        QTest::newRow("a formula of code-page characters is neutralised")
            << TKind::Neutralised << "=\u00C8" << comma << QByteArray("'=\xC3\x88");
        // The quote is the last of 34 bytes; a search that skipped the tail would write the field
        // without quotes.
        QTest::newRow("longer than the blocks looked at, a quote in the last byte")
            << TKind::Plain << QString(33, u'a') + "\"" << comma
            << "\"" + QByteArray(33, 'a') + "\"\"\"";
        // The only reason to quote comes right after sixteen plain bytes.
        QTest::newRow("a line end at the 17th byte")
            << TKind::Plain << QString(16, u'a') + "\n"
            << comma << "\"" + QByteArray(16, 'a') + "\n\"";
        QTest::newRow("a formula gets an apostrophe")
            << TKind::Neutralised << "=1+2" << comma << QByteArray("'=1+2");
        QTest::newRow("a plus sign") << TKind::Neutralised << "+39" << comma << QByteArray("'+39");
        QTest::newRow("a minus sign") << TKind::Neutralised << "-5" << comma << QByteArray("'-5");
        QTest::newRow("an at sign") << TKind::Neutralised << "@x" << comma << QByteArray("'@x");
        QTest::newRow("a tab") << TKind::Neutralised << "\tx" << comma << QByteArray("'\tx");
        // The apostrophe goes inside the quotes, directly before the line end; outside them it
        // would make the field an unquoted one.
        QTest::newRow("a line end first, quoted too")
            << TKind::Neutralised << "\nx" << comma << QByteArray("\"'\nx\"");
        // Apostrophes already there do not count as protection: two become three, so taking one
        // off gives back the original text.
        QTest::newRow("apostrophes before a formula get one more")
            << TKind::Neutralised << "''=x" << comma << QByteArray("'''=x");
        // What follows the apostrophe starts no formula, so nothing is added.
        QTest::newRow("an apostrophe before plain text stays alone")
            << TKind::Neutralised << "'x" << comma << QByteArray("'x");
        QTest::newRow("a formula with a quote and the delimiter")
            << TKind::Neutralised << "=\"a\",b" << comma << QByteArray("\"'=\"\"a\"\",b\"");
        QTest::newRow("a formula inside the text stays")
            << TKind::Neutralised << "a=1" << comma << QByteArray("a=1");
        QTest::newRow("an empty neutralised field")
            << TKind::Neutralised << "" << comma << QByteArray("");
        QTest::newRow("a number as a text formula")
            << TKind::TextFormula << "0612" << semicolon << QByteArray("\"=\"\"0612\"\"\"");
        // The cell is still a formula, for an empty string: ="" has its two quotes doubled and is
        // then enclosed, which puts five quotes after the equals sign.
        QTest::newRow("an empty number as a text formula")
            << TKind::TextFormula << "" << semicolon << QByteArray("\"=\"\"\"\"\"");
        QTest::newRow("a quote inside a text formula")
            << TKind::TextFormula << "1\"2" << semicolon << QByteArray("\"=\"\"1\"\"\"\"2\"\"\"");
        // The order shows in the result: =1 becomes '=1, then ="'=1", and only then is it quoted
        // as a field.
        QTest::newRow("a formula inside a text formula is neutralised first")
            << TKind::TextFormula << "=1" << semicolon << QByteArray("\"=\"\"'=1\"\"\"");
        // Each of the 300 quotes takes two bytes and the field two more, so the output is 602
        // bytes, about twice the input.
        QTest::newRow("many quotes, beyond the room made at once")
            << TKind::Plain << QString(300, u'"') << comma << "\"" + QByteArray(600, '"') + "\"";
    }
    void field() {
        QFETCH(TKind, kind);
        QFETCH(QString, text);
        QFETCH(QChar, delimiter);
        QFETCH(QByteArray, field);
        QCOMPARE(Field(kind, text, delimiter), field);
        // The cells the import takes back are the ones SpreadsheetCells describes.
        QString cell = text;
        // Builds the expected cell in the writer's order: apostrophe first, then the formula
        // around it, then the quoting. A text formula takes both steps, a plain field neither.
        if (kind != TKind::Plain) {
            cell = SpreadsheetCells::Neutralised(cell);
        }
        if (kind == TKind::TextFormula) {
            cell = SpreadsheetCells::AsTextFormula(cell);
        }
        QCOMPARE(Field(kind, text, delimiter), Quoted(cell, delimiter).toUtf8());
        // Asked for each row, plain ones included: the question must be answered yes exactly when
        // neutralising would change the text.
        QCOMPARE(SpreadsheetCells::NeedsApostrophe(text),
                 SpreadsheetCells::Neutralised(text) != text);
        QCOMPARE(SpreadsheetCells::NeedsApostrophe(QByteArrayView(text.toUtf8())),
                 SpreadsheetCells::NeedsApostrophe(text));
    }

    void rows_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("as it is") << QByteArray();
        QTest::newRow("after a byte-order mark") << QByteArray("\xEF\xBB\xBF");
    }
    void rows() {
        QFETCH(QByteArray, start);
        // The starting bytes must not count as a field, or a delimiter would follow them.
        TCsvWriter csv(';', 0, start);
        // The empty third field still takes its place, which gives the two semicolons after "a".
        csv.Field("12", TCsvWriter::TContent::Plain).Field("a").Field("").Field("b;c").EndRow();
        // Ending a row that has no fields writes a bare CR LF, the empty line in the expected
        // bytes.
        csv.EndRow();
        // The first field after a row's end has no delimiter before it.
        csv.NeutralisedField("=x").EndRow();
        QCOMPARE(csv.Bytes(), start + "12;a;;\"b;c\"\r\n\r\n'=x\r\n");
    }

    void exported_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QByteArray>("csv");
        QTest::newRow("plain") << int(CsvList::TForm::Plain)
                               << QByteArray(
                                      "slot,name,number\r\n"
                                      "0,MARIO,0612345678\r\n"
                                      "1,PERCH\xC3\x88,\"\xE2\x82\xAC\"\"1\"\r\n"
                                      "2,ANNA,*31#\r\n"
                                      "5,,'+39 1\r\n"
                                      "7,\"A,\"\"B\"\"\",\r\n"
                                      "998,               X,\r\n"
                                      "999,'=SOMMA(1),12\r\n");
        // Besides the byte-order mark and the semicolons, this form writes each number as a text
        // formula, even an empty one, as slots 7 and 998 show. Names are only neutralised, as in
        // the plain form.
        QTest::newRow("Excel") << int(CsvList::TForm::Excel)
                               << QByteArray(
                                      "\xEF\xBB\xBF"
                                      "slot;name;number\r\n"
                                      "0;MARIO;\"=\"\"0612345678\"\"\"\r\n"
                                      "1;PERCH\xC3\x88;\"=\"\"\xE2\x82\xAC\"\"\"\"1\"\"\"\r\n"
                                      "2;ANNA;\"=\"\"*31#\"\"\"\r\n"
                                      "5;;\"=\"\"'+39 1\"\"\"\r\n"
                                      "7;\"A,\"\"B\"\"\";\"=\"\"\"\"\"\r\n"
                                      "998;               X;\"=\"\"\"\"\"\r\n"
                                      "999;'=SOMMA(1);\"=\"\"12\"\"\"\r\n");
    }
    // Slots in use only, whatever their names and cells hold: empty cells, blank names,
    // 16 blanks before a character, a name that is a formula, code-page characters beside a
    // quote, a plain name beside a number that is not.
    void exported() {
        QFETCH(int, form);
        QFETCH(QByteArray, csv);
        TNumberDirectory directory;
        // In `cells` an underscore stands for a default TDigitCell and any other character for a
        // cell holding it, so a blank and an empty cell can be told apart.
        const auto store = [&directory](int slot, const QString& name, QStringView cells) {
            TDirectoryEntry entry;
            entry.Name = name;
            for (qsizetype at = 0; at < cells.size(); ++at) {
                entry.Digits[at] =
                    cells[at] == u'_' ? TDigitCell() : TDigitCell(cells[at].unicode());
            }
            directory.SetEntry(slot, entry);
        };
        store(0, "MARIO", u"0612345678");
        store(1, "PERCH\u00C8", u"\u20AC\"1");
        // The 12 blanks that pad the name and those after the number must not reach the file.
        store(2, "ANNA" + QString(12, u' '), u"*31#                    ");
        // Sixteen blanks as a name and cells that are blank or empty leave the slot out of use, so
        // no row 3 is expected.
        store(3, QString(16, u' '), u"   ___   ");
        // The empty cell vanishes, the blank before the 1 stays and the trailing blanks go: "+39
        // 1", which then gets its apostrophe.
        store(5, "", u"+39_ 1  ");
        store(7, "A,\"B\"", u"   ");
        // Leading blanks are part of the name and are kept, unlike trailing ones.
        store(998, QString(15, u' ') + "X", u"");
        // Empty cells before, between and after the digits are all dropped, leaving "12".
        store(999, "=SOMMA(1)", u"__1_2_");
        QCOMPARE(CsvList::Exported(directory, CsvList::TForm(form)), csv);
    }

    void exportedWithNoSlotInUse_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QByteArray>("csv");
        // The header line is written even when no slot follows it.
        QTest::newRow("plain") << int(CsvList::TForm::Plain) << QByteArray("slot,name,number\r\n");
        QTest::newRow("Excel") << int(CsvList::TForm::Excel)
                               << QByteArray("\xEF\xBB\xBFslot;name;number\r\n");
    }
    void exportedWithNoSlotInUse() {
        QFETCH(int, form);
        QFETCH(QByteArray, csv);
        QCOMPARE(CsvList::Exported(TNumberDirectory(), CsvList::TForm(form)), csv);
    }
};

QTEST_GUILESS_MAIN(TCsvWriterTest)
#include "tst_csvwriter.moc"
