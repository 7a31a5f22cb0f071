// CSV text as spreadsheets write it, read into records with their lines and problems.
#include <QTest>

#include "lists/CsvReader.h"

using TRecords = QList<std::pair<int, QStringList>>;  // line, fields

// Runs CSV texts through the reader and compares the delimiter it chose, the line each record
// starts on, the fields and the problem found. The tables of rows go through ParseCsv, whose
// records hold their own strings. One test steps a TCsvReader by hand instead, because its records
// hold views, and checks those views against ParseCsv's strings. Lines count from 1, and line ends
// inside quotes count as well.
class TCsvReaderTest : public QObject {
    Q_OBJECT

private slots:
    void parseCsv_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("delimiter");
        QTest::addColumn<TRecords>("records");

        QTest::newRow("commas, CR LF") << "a,b\r\n1,2\r\n"
                                       << QChar(',') << TRecords{{1, {"a", "b"}}, {2, {"1", "2"}}};
        // The first line holds two semicolons and no comma, which settles the delimiter for the
        // whole text, so the comma in "1,5" is part of the field.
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
        // A quote opens a quoted field only as its first character. Later in the field it needs no
        // partner and is kept.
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
        // Of the six quotes the outer two enclose the field, and the four between them are two
        // pairs, each giving one quote.
        QTest::newRow("only doubled quotes") << "\"\"\"\"\"\"\n"
                                             << QChar(',') << TRecords{{1, {"\"\""}}};
        QTest::newRow("a delimiter and a CR LF inside quotes")
            << "\"1;2\r\n3\";4\r\n"
            << QChar(';') << TRecords{{1, {"1;2\n3", "4"}}};
        // Two semicolons against one comma: the semicolon wins and the comma stays in the last
        // field.
        QTest::newRow("the other delimiter is text")
            << "a;b;c,d\n"
            << QChar(';') << TRecords{{1, {"a", "b", "c,d"}}};
        // One of each is a tie, and a tie goes to the comma.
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

    // A plain field of every length up to two blocks of the reader's look-ahead, ended by each
    // kind of stop or by the text's end; its characters share a byte with a stop (U+012C, U+0A0A,
    // U+2C0D) or are the other delimiter, and none of them ends it.
    void plainFieldOfEveryLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TRecords>("records");
        const struct {
            const char* name;
            QString stop;
            QString others;  // what the field may hold besides letters
        } stops[] = {
            {"comma", QStringLiteral(","), QStringLiteral("\u012C\u0A0A\u2C0D;")},
            {"semicolon", QStringLiteral(";"), QStringLiteral("\u013B\u0D0D\u3B0A,")},
            {"LF", QStringLiteral("\n"), QStringLiteral("\u010A\u0A00\u012C")},
            {"CR", QStringLiteral("\r"), QStringLiteral("\u010D\u0D00\u0A0D")},
            {"CR LF", QStringLiteral("\r\n"), QStringLiteral("\u010D\u010A\u2C00")},
            {"the text's end", QString(), QStringLiteral("\u010A\u0D0A\u012C")},
        };
        // For each stop the field grows from nothing to 17 characters, so the stop falls at every
        // position from 0 to 17.
        for (const auto& stop : stops) {
            const QString characters = QStringLiteral("ab") + stop.others + QStringLiteral("9 ");
            for (int length = 0; length <= 17; ++length) {
                QString field;
                for (int i = 0; i < length; ++i) {
                    // The character sets hold 7 or 8 characters, and 5 shares no factor with
                    // either, so the steps visit all of them before one repeats: 0, 5, 2, 7, 4, 1,
                    // 6, 3 for a set of 8.
                    field += characters[(i * 5) % characters.size()];
                }
                // The longest field holds the other delimiter twice, at i = 1 and i = 9, so the
                // three stops on the line still outnumber it.
                const bool delimiter = stop.stop == u',' || stop.stop == u';';
                // Three delimiters on the first line, more than the other one in the field.
                const QString text =
                    delimiter ? field + stop.stop + "z" + stop.stop + "w" + stop.stop + "v\n"
                              : field + stop.stop + (stop.stop.isEmpty() ? "" : "z");
                TRecords records;
                if (delimiter) {
                    records = {{1, {field, "z", "w", "v"}}};
                } else {
                    if (length > 0) {
                        records.append({1, {field}});
                    }
                    if (!stop.stop.isEmpty()) {
                        records.append({2, {"z"}});
                    }
                }
                QTest::addRow("%s after %d characters", stop.name, length) << text << records;
            }
        }
    }
    void plainFieldOfEveryLength() {
        QFETCH(QString, text);
        QFETCH(TRecords, records);
        TRecords parsed;
        for (const TCsvTable::TRecord& record : ParseCsv(text).Records) {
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
            // Neither field can be a plain slice of the text: one has a doubled quote to reduce,
            // the other a CR LF to turn into LF. Both therefore have to be joined somewhere that
            // stays put.
            text += QStringLiteral("\"n\"\"%1\",\"x\r\n%1\"\n").arg(row);
        }
        // The text and the reader stay alive until the comparisons below are done, since the views
        // kept from the records point to characters they do not own.
        TCsvReader reader(text);
        QList<std::vector<QStringView>> kept;
        TCsvRecord record;
        while (reader.Next(record)) {
            // This copies the views, not the characters, so a later record that moved or overwrote
            // joined text would show up in the comparison.
            kept.append(record.Fields);
        }
        const TCsvTable table = ParseCsv(text);
        QCOMPARE(kept.size(), table.Records.size());
        for (qsizetype i = 0; i < kept.size(); ++i) {
            QCOMPARE(qsizetype(kept[i].size()), table.Records[i].Fields.size());
            for (qsizetype field = 0; field < qsizetype(kept[i].size()); ++field) {
                QCOMPARE(kept[i][field].toString(), table.Records[i].Fields[field]);
            }
        }
        // Pins the last row to literal text, so that two results wrong in the same way do not
        // pass.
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
        // FieldLimit commas part FieldLimit + 1 fields, one more than allowed. The last row of
        // this table has one comma fewer and exactly reaches the limit.
        QTest::newRow("more fields than a row may hold")
            << "a\n" + QString(TCsvReader::FieldLimit, QLatin1Char(',')) + "\n"
            << 2 << TCsvProblem::TooManyFields;
        // Even a blank after the closing quote counts as text, here with no line end after it.
        QTest::newRow("text after a closing quote at the text's end")
            << "a\n\"x\" " << 2 << TCsvProblem::TextAfterQuote;
        QTest::newRow("a quote never closed, across CR LF")
            << "a\n\"x\r\ny" << 2 << TCsvProblem::QuoteNotClosed;
        // This record also has too many fields and an open quote at its end; neither may replace
        // what was found first.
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
        // Calling last() on an empty list is not allowed, so this check has to come first. Each
        // row puts the record in question at the end of its text.
        QVERIFY(!table.Records.isEmpty());
        QCOMPARE(table.Records.last().Line, line);
        QCOMPARE(table.Records.last().Problem, problem);
    }
};

QTEST_GUILESS_MAIN(TCsvReaderTest)
#include "tst_csvreader.moc"
