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

// Fields are taken as slices of the text: a plain field is copied once, a quoted one in the
// pieces between its quotes and line ends.
class TCsvReader::TParser {
public:
    TParser(QStringView text, QChar delimiter) : text_(text), delimiter_(delimiter) {}

    QChar Delimiter() const { return delimiter_; }

    std::optional<TCsvRecord> Next() {
        while (!ended_) {
            const TFieldEnd end = TakeField();
            if (end == TFieldEnd::Delimiter) {
                EndField();
                continue;
            }
            std::optional<TCsvRecord> record = EndRecord();
            if (end == TFieldEnd::LineEnd) {
                recordLine_ = line_;
            } else {
                ended_ = true;
            }
            if (record) {
                return record;
            }
        }
        return std::nullopt;
    }

private:
    enum class TFieldEnd { Delimiter, LineEnd, TextEnd };

    bool IsLineEnd(QChar c) const { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

    // Where the plain text from `from` on stops: at a delimiter, a line end or the text's end.
    qsizetype PlainEnd(qsizetype from) const {
        while (from < text_.size() && text_[from] != delimiter_ && !IsLineEnd(text_[from])) {
            ++from;
        }
        return from;
    }

    // Consumes the line end at `pos_`: a CR LF pair counts as one.
    void SkipLineEnd() {
        if (text_[pos_++] == QLatin1Char('\r') && pos_ < text_.size() &&
            text_[pos_] == QLatin1Char('\n')) {
            ++pos_;
        }
        ++line_;
    }

    TFieldEnd TakeField() {
        if (pos_ < text_.size() && text_[pos_] == QLatin1Char('"')) {
            ++pos_;
            quoted_ = true;
            if (!TakeQuoted()) {
                Complain(TCsvProblem::QuoteNotClosed);
                return TFieldEnd::TextEnd;
            }
            const qsizetype end = PlainEnd(pos_);
            if (end > pos_) {
                Complain(TCsvProblem::TextAfterQuote);
            }
            pos_ = end;
        } else {
            const qsizetype end = PlainEnd(pos_);
            field_ = text_.sliced(pos_, end - pos_).toString();
            pos_ = end;
        }
        if (pos_ == text_.size()) {
            return TFieldEnd::TextEnd;
        }
        if (text_[pos_] == delimiter_) {
            ++pos_;
            return TFieldEnd::Delimiter;
        }
        SkipLineEnd();
        return TFieldEnd::LineEnd;
    }

    // The inside of a quoted field, up to its closing quote; false when the text ends first. A
    // doubled quote is one quote of the field, a line end one LF.
    bool TakeQuoted() {
        for (;;) {
            const qsizetype quote = text_.indexOf(QLatin1Char('"'), pos_);
            TakeQuotedText(quote < 0 ? text_.size() : quote);
            if (quote < 0) {
                return false;
            }
            if (quote + 1 < text_.size() && text_[quote + 1] == QLatin1Char('"')) {
                field_ += QLatin1Char('"');
                pos_ = quote + 2;
            } else {
                pos_ = quote + 1;
                return true;
            }
        }
    }

    void TakeQuotedText(qsizetype end) {
        while (pos_ < end) {
            qsizetype lineEnd = pos_;
            while (lineEnd < end && !IsLineEnd(text_[lineEnd])) {
                ++lineEnd;
            }
            field_ += text_.sliced(pos_, lineEnd - pos_);
            pos_ = lineEnd;
            if (pos_ < end) {
                field_ += QLatin1Char('\n');
                SkipLineEnd();
            }
        }
    }

    void EndField() {
        if (fields_.size() < FieldLimit) {
            fields_ << std::exchange(field_, QString());
        } else {
            Complain(TCsvProblem::TooManyFields);
            field_.clear();
        }
    }

    std::optional<TCsvRecord> EndRecord() {
        std::optional<TCsvRecord> record;
        const bool blank = fields_.isEmpty() && field_.isEmpty() && !quoted_;
        if (!blank) {
            EndField();
            record = TCsvRecord{recordLine_, std::exchange(fields_, QStringList()), problem_};
            // The next record most likely has as many fields.
            fields_.reserve(record->Fields.size());
        }
        fields_.clear();
        field_.clear();
        problem_ = TCsvProblem::None;
        quoted_ = false;
        return record;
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
    bool quoted_ = false;  // the record holds a quoted field, so it is not blank
    bool ended_ = false;
    QString field_;
    QStringList fields_;
    TCsvProblem problem_ = TCsvProblem::None;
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
