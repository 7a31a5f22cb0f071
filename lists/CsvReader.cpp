#include "lists/CsvReader.h"

#include <utility>

namespace {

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

}  // namespace

class TCsvReader::TParser {
public:
    TParser(QStringView text, QChar delimiter) : text_(text), delimiter_(delimiter) {}

    QChar Delimiter() const { return delimiter_; }

    std::optional<TCsvRecord> Next() {
        while (!record_ && pos_ < text_.size()) {
            const QChar c = text_[pos_++];
            if (inQuotes_) {
                TakeQuoted(c);
            } else {
                TakePlain(c);
            }
        }
        if (!record_ && !ended_) {
            ended_ = true;
            if (inQuotes_) {
                Complain(TCsvProblem::QuoteNotClosed);
            }
            EndRecord();
        }
        return std::exchange(record_, std::nullopt);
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
            Complain(TCsvProblem::TextAfterQuote);
        } else {
            field_ += c;
        }
    }

    void EndField() {
        if (fields_.size() < FieldLimit) {
            fields_ << field_;
        } else {
            Complain(TCsvProblem::TooManyFields);
        }
        field_.clear();
        afterQuote_ = false;
    }

    void EndRecord() {
        const bool blank = fields_.isEmpty() && field_.isEmpty() && !quoted_;
        if (!blank) {
            EndField();
            record_ = TCsvRecord{recordLine_, fields_, problem_};
        }
        fields_.clear();
        field_.clear();
        problem_ = TCsvProblem::None;
        afterQuote_ = false;
        quoted_ = false;
    }

    void Complain(TCsvProblem problem) {
        if (problem_ == TCsvProblem::None) {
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
    bool ended_ = false;
    QString field_;
    QStringList fields_;
    TCsvProblem problem_ = TCsvProblem::None;
    std::optional<TCsvRecord> record_;  // the record just completed
};

TCsvReader::TCsvReader(QStringView text)
    : parser_(std::make_unique<TParser>(text, DetectDelimiter(text))) {}

TCsvReader::~TCsvReader() = default;

QChar TCsvReader::Delimiter() const {
    return parser_->Delimiter();
}

std::optional<TCsvRecord> TCsvReader::Next() {
    return parser_->Next();
}

TCsvTable ParseCsv(QStringView text) {
    TCsvReader reader(text);
    TCsvTable table{reader.Delimiter(), {}};
    while (std::optional<TCsvRecord> record = reader.Next()) {
        table.Records.append(std::move(*record));
    }
    return table;
}
