// CSV text as spreadsheets write it, read into records with their lines and problems.
#include <QTest>

#include "lists/CsvReader.h"

using TRecords = QList<std::pair<int, QStringList>>;  // line, fields

class TCsvReaderTest : public QObject {
    Q_OBJECT

private slots:
    void parseCsv_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("delimiter");
        QTest::addColumn<TRecords>("records");

        QTest::newRow("commas, CR LF") << "a,b\r\n1,2\r\n"
                                       << QChar(',') << TRecords{{1, {"a", "b"}}, {2, {"1", "2"}}};
        QTest::newRow("semicolons win when the first line holds more of them")
            << "a;b;c\n1,5;2;3\n"
            << QChar(';') << TRecords{{1, {"a", "b", "c"}}, {2, {"1,5", "2", "3"}}};
        QTest::newRow("lone CR line ends, no line end at the close")
            << "a,b\r1,2" << QChar(',') << TRecords{{1, {"a", "b"}}, {2, {"1", "2"}}};
        QTest::newRow("blank lines are skipped but counted")
            << "a\n\n\nb\n"
            << QChar(',') << TRecords{{1, {"a"}}, {4, {"b"}}};
        QTest::newRow("a quoted line end stays in the field and moves the next line on")
            << "a,\"x\r\ny\"\nb,c\n"
            << QChar(',') << TRecords{{1, {"a", "x\ny"}}, {3, {"b", "c"}}};
        QTest::newRow("doubled quotes and an empty quoted field")
            << "\"say \"\"hi\"\"\",\"\"\n"
            << QChar(',') << TRecords{{1, {"say \"hi\"", ""}}};
        QTest::newRow("a quote inside an unquoted field is text")
            << "ab\"c,d\n"
            << QChar(',') << TRecords{{1, {"ab\"c", "d"}}};
        QTest::newRow("empty fields") << ",,\n" << QChar(',') << TRecords{{1, {"", "", ""}}};
        QTest::newRow("a quoted field across a lone CR and an LF, each one line")
            << "\"a\rb\nc\",d\r\ne\n"
            << QChar(',') << TRecords{{1, {"a\nb\nc", "d"}}, {4, {"e"}}};
        QTest::newRow("a record after quoted lines starts on the line it is on")
            << "\"1\n2\n3\"\n\"4\"" << QChar(',') << TRecords{{1, {"1\n2\n3"}}, {4, {"4"}}};
        QTest::newRow("doubled quotes next to the opening and the closing quote")
            << "\"\"\"x\"\"\",y\n"
            << QChar(',') << TRecords{{1, {"\"x\"", "y"}}};
        QTest::newRow("only doubled quotes") << "\"\"\"\"\"\"\n"
                                             << QChar(',') << TRecords{{1, {"\"\""}}};
        QTest::newRow("a delimiter and a CR LF inside quotes")
            << "\"1;2\r\n3\";4\r\n"
            << QChar(';') << TRecords{{1, {"1;2\n3", "4"}}};
        QTest::newRow("the other delimiter is text")
            << "a;b;c,d\n"
            << QChar(';') << TRecords{{1, {"a", "b", "c,d"}}};
        QTest::newRow("as many of each on the first line: commas")
            << "a;b,c\n"
            << QChar(',') << TRecords{{1, {"a;b", "c"}}};
        QTest::newRow("a quoted field closed at the text's end")
            << "a,\"b\"" << QChar(',') << TRecords{{1, {"a", "b"}}};
        QTest::newRow("an empty quoted field is a record, a blank line none")
            << "\r\n\"\"\r\n\r\n"
            << QChar(',') << TRecords{{2, {""}}};
        QTest::newRow("blanks are a field") << " \n" << QChar(',') << TRecords{{1, {" "}}};
        QTest::newRow("a byte-order mark the caller left is text")
            << QString(QChar(0xFEFF)) + "a,b\n"
            << QChar(',') << TRecords{{1, {QString(QChar(0xFEFF)) + "a", "b"}}};
        QTest::newRow("nothing") << "" << QChar(',') << TRecords{};
    }
    void parseCsv() {
        QFETCH(QString, text);
        QFETCH(QChar, delimiter);
        QFETCH(TRecords, records);
        const TCsvTable table = ParseCsv(text);
        QCOMPARE(table.Delimiter, delimiter);
        TRecords parsed;
        for (const TCsvTable::TRecord& record : table.Records) {
            QCOMPARE(record.Problem, TCsvProblem::None);
            parsed.append({record.Line, record.Fields});
        }
        QCOMPARE(parsed, records);
    }

    // The import keeps every row's views until the last record is read: a field joined from a
    // quoted one must not move when later ones are joined.
    void viewsOutliveLaterRecords() {
        QString text = QStringLiteral("a,b\n");
        for (int row = 0; row < 200; ++row) {
            text += QStringLiteral("\"n\"\"%1\",\"x\r\n%1\"\n").arg(row);
        }
        TCsvReader reader(text);
        QList<QList<QStringView>> kept;
        TCsvRecord record;
        while (reader.Next(record)) {
            kept.append(record.Fields);
        }
        const TCsvTable table = ParseCsv(text);
        QCOMPARE(kept.size(), table.Records.size());
        for (qsizetype i = 0; i < kept.size(); ++i) {
            QCOMPARE(kept[i].size(), table.Records[i].Fields.size());
            for (qsizetype field = 0; field < kept[i].size(); ++field) {
                QCOMPARE(kept[i][field].toString(), table.Records[i].Fields[field]);
            }
        }
        QCOMPARE(table.Records.last().Fields, QStringList({"n\"199", "x\n199"}));
    }

    void csvProblems_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<TCsvProblem>("problem");

        QTest::newRow("text after a closing quote") << "a\n\"x\"y,z\n"
                                                    << 2 << TCsvProblem::TextAfterQuote;
        QTest::newRow("a quote never closed") << "a\nb\n\"open,\nmore\n"
                                              << 3 << TCsvProblem::QuoteNotClosed;
        QTest::newRow("more fields than a row may hold")
            << "a\n" + QString(TCsvReader::FieldLimit, QLatin1Char(',')) + "\n"
            << 2 << TCsvProblem::TooManyFields;
        QTest::newRow("text after a closing quote at the text's end")
            << "a\n\"x\" " << 2 << TCsvProblem::TextAfterQuote;
        QTest::newRow("a quote never closed, across CR LF")
            << "a\n\"x\r\ny" << 2 << TCsvProblem::QuoteNotClosed;
        QTest::newRow("the first problem of a record is its problem")
            << "\"x\"y," + QString(TCsvReader::FieldLimit, QLatin1Char(',')) + "\"open" << 1
            << TCsvProblem::TextAfterQuote;
        QTest::newRow("as many as a row may hold")
            << "a\n" + QString(TCsvReader::FieldLimit - 1, QLatin1Char(',')) + "\n"
            << 2 << TCsvProblem::None;
    }
    void csvProblems() {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(TCsvProblem, problem);
        const TCsvTable table = ParseCsv(text);
        QVERIFY(!table.Records.isEmpty());
        QCOMPARE(table.Records.last().Line, line);
        QCOMPARE(table.Records.last().Problem, problem);
    }
};

QTEST_GUILESS_MAIN(TCsvReaderTest)
#include "tst_csvreader.moc"
