#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

// Comma- or semicolon-separated text as spreadsheets write it: fields may be quoted, a quote
// inside a quoted field is doubled, and a quoted field may span lines. Lines end with CR LF,
// LF or CR. Blank lines are skipped.
enum class TCsvProblem {
    None,
    QuoteNotClosed,  // at the end of the text
    TextAfterQuote,  // text after the closing quote of a field
    TooManyFields,   // more than TCsvReader::FieldLimit
};

// A record as the reader hands it out: its fields are views into the text, or into the
// reader's own copy of a quoted field whose quotes or line ends it took out, valid while the
// text and the reader are.
struct TCsvRecord {
    int Line = 0;  // the line the record starts on, counted from 1
    // A vector rather than a list: a list's append cost a fifth of reading one.
    std::vector<QStringView> Fields;
    TCsvProblem Problem = TCsvProblem::None;  // the first one the record has
};

struct TCsvTable {
    // A record with fields of its own.
    struct TRecord {
        int Line = 0;
        QStringList Fields;
        TCsvProblem Problem = TCsvProblem::None;
    };
    QChar Delimiter;
    QList<TRecord> Records;
};

// The records one at a time, so that a list of any length costs only its text. The delimiter
// is the one the first line holds more of: ';' or else ','. A record of more than FieldLimit
// fields keeps only the first of them and has a problem.
class TCsvReader {
public:
    static constexpr int FieldLimit = 1000;

    explicit TCsvReader(QStringView text);
    ~TCsvReader();
    TCsvReader(const TCsvReader&) = delete;
    TCsvReader& operator=(const TCsvReader&) = delete;

    QChar Delimiter() const;
    // The next record into `record`, whose list is reused; false once the text is used up.
    bool Next(TCsvRecord& record);

private:
    class TParser;
    std::unique_ptr<TParser> parser_;
};

// Every record at once.
TCsvTable ParseCsv(QStringView text);
