/*
 * Splits delimited text into records in one pass, after the first line has settled the delimiter.
 * Parse hands each character to TakeQuoted or TakePlain, depending on whether a quoted field is
 * open, and both may step pos_ past a second character. Faults don't stop the parse: they're
 * stored with the record they occur in.
 */
#include "cli/formats/CsvReader.h"

namespace {

// A tie, or a first line with neither character, gives the comma: "a;b;c,d" has two semicolons
// against one comma, so ';' wins.
QChar DetectDelimiter(QStringView text) {
    qsizetype lineEnd = 0;
    while (lineEnd < text.size() && text[lineEnd] != QLatin1Char('\n') &&
           text[lineEnd] != QLatin1Char('\r')) {
        ++lineEnd;
    }
    const QStringView firstLine = text.left(lineEnd);
    return firstLine.count(QLatin1Char(';')) > firstLine.count(QLatin1Char(',')) ? QLatin1Char(';')
                                                                                 : QLatin1Char(',');
}

class TCsvParser {
public:
    TCsvParser(QStringView text, QChar delimiter) : text_(text), delimiter_(delimiter) {}

    QList<TCsvRecord> Parse() {
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_++];
            if (inQuotes_) {
                TakeQuoted(c);
            } else {
                TakePlain(c);
            }
        }
        if (inQuotes_) {
            Complain(QStringLiteral("a quoted field is not closed"));
        }
        // The last record may lack a line end. After a final line end this call finds nothing
        // gathered and adds no record.
        EndRecord();
        return records_;
    }

private:
    // A CR LF pair counts as one line end.
    bool TakeLineEnd(QChar c) {
        if (c == QLatin1Char('\r')) {
            if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\n')) {
                ++pos_;
            }
        } else if (c != QLatin1Char('\n')) {
            return false;
        }
        ++line_;
        return true;
    }

    void TakeQuoted(QChar c) {
        if (c == QLatin1Char('"')) {
            // pos_ is already past c, so this looks at the next character: a""b inside quotes
            // becomes a"b.
            if (pos_ < text_.size() && text_[pos_] == QLatin1Char('"')) {
                field_ += c;
                ++pos_;
            } else {
                inQuotes_ = false;
                afterQuote_ = true;
            }
            return;
        }
        // A line end inside quotes belongs to the field.
        field_ += TakeLineEnd(c) ? QChar(QLatin1Char('\n')) : c;
    }

    void TakePlain(QChar c) {
        if (c == delimiter_) {
            EndField();
        } else if (TakeLineEnd(c)) {
            EndRecord();
            recordLine_ = line_;
        } else if (c == QLatin1Char('"') && field_.isEmpty() && !afterQuote_) {
            inQuotes_ = true;
            quoted_ = true;
        } else if (afterQuote_) {
            // The stray text is dropped but the field stays: "ab"c,d gives ab and d, with a
            // problem.
            Complain(QStringLiteral("text follows the closing quote of a field"));
        } else {
            field_ += c;
        }
    }

    void EndField() {
        fields_ << field_;
        field_.clear();
        afterQuote_ = false;
    }

    void EndRecord() {
        // A lone "" is a record with one empty field, and "a," has two fields, the second empty.
        const bool blank = fields_.isEmpty() && field_.isEmpty() && !quoted_;
        if (!blank) {
            EndField();
            records_.append({recordLine_, fields_, problem_});
        }
        fields_.clear();
        field_.clear();
        problem_.clear();
        afterQuote_ = false;
        quoted_ = false;
    }

    // Keeps the first problem of a record; later ones are ignored.
    void Complain(const QString& problem) {
        if (problem_.isEmpty()) {
            problem_ = problem;
        }
    }

    QStringView text_;
    QChar delimiter_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int recordLine_ = 1;
    bool inQuotes_ = false;
    bool afterQuote_ = false;
    bool quoted_ = false;  // the record holds a quoted field, so it is not blank
    QString field_;
    QStringList fields_;
    QString problem_;
    QList<TCsvRecord> records_;
};

}  // namespace

TCsvTable ParseCsv(QStringView text) {
    const QChar delimiter = DetectDelimiter(text);
    return {delimiter, TCsvParser(text, delimiter).Parse()};
}
