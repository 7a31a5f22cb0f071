#include "lists/CsvReader.h"

#include <QtAlgorithms>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Fields are views into the text; only a quoted field with a doubled quote or a line end
// inside is copied, once, into a text the reader keeps.
class TCsvReader::TParser {
public:
    TParser(QStringView text, QChar delimiter) : text_(text), delimiter_(delimiter) {}

    QChar Delimiter() const { return delimiter_; }

    bool Next(TCsvRecord& record) {
        record.Fields.clear();
        while (!ended_) {
            const TFieldEnd end = TakeField();
            if (end == TFieldEnd::Delimiter) {
                EndField(record);
                continue;
            }
            const bool found = EndRecord(record);
            if (end == TFieldEnd::LineEnd) {
                recordLine_ = line_;
            } else {
                ended_ = true;
            }
            if (found) {
                return true;
            }
        }
        return false;
    }

private:
    enum class TFieldEnd { Delimiter, LineEnd, TextEnd };

    bool IsLineEnd(QChar c) const { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

    // Where the plain text from `from` on stops: at a delimiter, a line end or the text's end.
    // Eight code units are looked at at once where the processor can: a list's text is almost
    // all plain.
    qsizetype PlainEnd(qsizetype from) const {
#if defined(__SSE2__)
        const auto* const units = reinterpret_cast<const char*>(text_.utf16());
        const __m128i delimiters = _mm_set1_epi16(short(delimiter_.unicode()));
        const __m128i lineFeeds = _mm_set1_epi16(u'\n');
        const __m128i returns = _mm_set1_epi16(u'\r');
        constexpr qsizetype kUnits = sizeof(__m128i) / sizeof(char16_t);
        for (; from + kUnits <= text_.size(); from += kUnits) {
            const __m128i block =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + from * sizeof(char16_t)));
            const __m128i stops = _mm_or_si128(
                _mm_cmpeq_epi16(block, delimiters),
                _mm_or_si128(_mm_cmpeq_epi16(block, lineFeeds), _mm_cmpeq_epi16(block, returns)));
            // Two bits for each code unit, the first unit lowest.
            if (const int bits = _mm_movemask_epi8(stops)) {
                return from + qCountTrailingZeroBits(uint(bits)) / 2;
            }
        }
#endif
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
            field_ = text_.sliced(pos_, end - pos_);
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
    // doubled quote is one quote of the field, a line end one LF: a field with either is
    // joined into a text of its own, any other is the slice between its quotes.
    bool TakeQuoted() {
        const qsizetype start = pos_;
        unquoted_.clear();
        bool changed = false;
        for (;;) {
            const qsizetype quote = text_.indexOf(QLatin1Char('"'), pos_);
            const qsizetype end = quote < 0 ? text_.size() : quote;
            changed = TakeQuotedText(end) || changed;
            if (quote >= 0 && quote + 1 < text_.size() && text_[quote + 1] == QLatin1Char('"')) {
                unquoted_ += QLatin1Char('"');
                changed = true;
                pos_ = quote + 2;
                continue;
            }
            if (changed) {
                kept_.push_back(std::exchange(unquoted_, QString()));
                field_ = kept_.back();
            } else {
                field_ = text_.sliced(start, end - start);
            }
            if (quote < 0) {
                return false;
            }
            pos_ = quote + 1;
            return true;
        }
    }

    // True when a line end was met.
    bool TakeQuotedText(qsizetype end) {
        bool lineEnds = false;
        while (pos_ < end) {
            qsizetype lineEnd = pos_;
            while (lineEnd < end && !IsLineEnd(text_[lineEnd])) {
                ++lineEnd;
            }
            unquoted_ += text_.sliced(pos_, lineEnd - pos_);
            pos_ = lineEnd;
            if (pos_ < end) {
                unquoted_ += QLatin1Char('\n');
                SkipLineEnd();
                lineEnds = true;
            }
        }
        return lineEnds;
    }

    void EndField(TCsvRecord& record) {
        if (qsizetype(record.Fields.size()) < FieldLimit) {
            record.Fields.push_back(field_);
        } else {
            Complain(TCsvProblem::TooManyFields);
        }
        field_ = QStringView();
    }

    // True when the record is one: a blank line is none.
    bool EndRecord(TCsvRecord& record) {
        const bool blank = record.Fields.empty() && field_.isEmpty() && !quoted_;
        if (!blank) {
            EndField(record);
            record.Line = recordLine_;
            record.Problem = problem_;
        }
        field_ = QStringView();
        problem_ = TCsvProblem::None;
        quoted_ = false;
        return !blank;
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
    QStringView field_;
    QString unquoted_;  // the quoted field being joined
    // The joined quoted fields, for the records' views: a text's characters stay where they
    // are when the list grows.
    std::vector<QString> kept_;
    TCsvProblem problem_ = TCsvProblem::None;
};

TCsvReader::TCsvReader(QStringView text)
    : parser_(std::make_unique<TParser>(text, DetectDelimiter(text))) {}

TCsvReader::~TCsvReader() = default;

QChar TCsvReader::Delimiter() const {
    return parser_->Delimiter();
}

bool TCsvReader::Next(TCsvRecord& record) {
    return parser_->Next(record);
}

TCsvTable ParseCsv(QStringView text) {
    TCsvReader reader(text);
    TCsvTable table{reader.Delimiter(), {}};
    TCsvRecord record;
    while (reader.Next(record)) {
        QStringList fields;
        fields.reserve(qsizetype(record.Fields.size()));
        for (QStringView field : record.Fields) {
            fields.append(field.toString());
        }
        table.Records.append({record.Line, fields, record.Problem});
    }
    return table;
}
