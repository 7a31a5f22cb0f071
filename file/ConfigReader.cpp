#include "file/ConfigReader.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <cstring>

#include "file/ConfigFormat.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"

using namespace ConfigFormat;

namespace {

// Inside a record each byte's code unit as the page gives it, looked up rather than worked out
// for each of a file's 42000 bytes, except that CR and LF are blanks.
constexpr AnsiCodePage::TCodes kFieldCodes = [] {
    AnsiCodePage::TCodes codes = AnsiCodePage::Codes;
    codes['\r'] = FieldFill;
    codes['\n'] = FieldFill;
    return codes;
}();

// The file's bytes character by character. Its end, or a byte 0x1A, reads as the character
// 0x1A for ever after: nothing behind a 0x1A is ever seen.
class TByteCursor {
public:
    explicit TByteCursor(QByteArrayView bytes)
        : next_(bytes.data()), end_(bytes.data() + bytes.size()), stop_(FirstMark(bytes)) {}

    // Looking at the end of the bytes given, rather than at a 0x1A, counts as running out.
    bool AtEnd() {
        if (next_ != stop_) {
            return false;
        }
        ranOut_ = ranOut_ || stop_ == end_;
        return true;
    }
    bool RanOut() const { return ranOut_; }

    QChar ReadChar() {
        const QByteArrayView byte = Take(1);
        return byte.isEmpty() ? QChar(char16_t(EndOfFileMark))
                              : AnsiCodePage::ToChar(static_cast<unsigned char>(byte.front()));
    }

    // Passes over up to `count` bytes and returns them.
    QByteArrayView Take(qsizetype count) {
        const char* const from = next_;
        return QByteArrayView(from, Skip(count));
    }

    // Passes over up to `count` characters and returns how many there were.
    qsizetype Skip(qsizetype count) {
        const qsizetype available = std::min(count, qsizetype(stop_ - next_));
        next_ += available;
        if (available < count) {
            AtEnd();
        }
        return available;
    }

    // Consumes up to and including the next LF.
    void SkipLine() {
        const char* lineFeed = Find(next_, stop_, '\n');
        next_ = lineFeed == stop_ ? stop_ : lineFeed + 1;
        if (lineFeed == stop_) {
            AtEnd();
        }
    }

private:
    // The first `byte` from `from` on, or `to`.
    static const char* Find(const char* from, const char* to, char byte) {
        const void* found = from == to ? nullptr : std::memchr(from, byte, to - from);
        return found == nullptr ? to : static_cast<const char*>(found);
    }
    // Where reading stops: at the first 0x1A, or at the end.
    static const char* FirstMark(QByteArrayView bytes) {
        return Find(bytes.data(), bytes.data() + bytes.size(), EndOfFileMark);
    }

    const char* next_;
    const char* const end_;
    const char* const stop_;
    bool ranOut_ = false;
};

// From the blank to 0x7F each byte is its own code unit, which ReadField() takes without the
// table.
static_assert([] {
    for (int byte = ' '; byte < 0x80; ++byte) {
        if (kFieldCodes[std::size_t(byte)] != byte) {
            return false;
        }
    }
    return true;
}());

// Whether the `Width` bytes all lie from the blank to 0x7F, eight at a time: none has its top
// bit, and each has it once 0x60 is added, which carries into no other byte.
template <qsizetype Width>
bool IsPlain(const unsigned char* bytes) {
    static_assert(Width % 8 == 0);
    constexpr quint64 kTopBits = 0x8080808080808080;
    constexpr quint64 kToTop = 0x6060606060606060;
    quint64 wrong = 0;
    for (qsizetype i = 0; i < Width; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, sizeof word);
        wrong |= (word & kTopBits) | (~(word + kToTop) & kTopBits);
    }
    return wrong == 0;
}

// A field of `Width` characters from the bytes a record has of it, into QChars or digit cells,
// each byte read through kFieldCodes; past the bytes, the end-of-file mark. A whole field of
// plain bytes, nearly every one, is widened as it is, many bytes at a time, where the table
// takes one.
template <qsizetype Width, typename TUnit>
void ReadField(QByteArrayView field, TUnit* into) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(field.data());
    const qsizetype size = field.size();
    if (size == Width && IsPlain<Width>(bytes)) {
        for (qsizetype i = 0; i < Width; ++i) {
            into[i] = TUnit(char16_t(bytes[i]));
        }
        return;
    }
    for (qsizetype i = 0; i < size; ++i) {
        into[i] = TUnit(kFieldCodes[bytes[i]]);
    }
    std::fill(into + size, into + Width, TUnit(char16_t(EndOfFileMark)));
}

// A record's number field and its line end.
void ReadNumber(TByteCursor& cursor, TDirectoryEntry::TDigits& digits) {
    ReadField<NumberFieldWidth>(cursor.Take(NumberFieldWidth), digits.data());
    cursor.Skip(LineEndWidth);
}

// Straight into the slot's name, made once at its width, and its cells: a record read through
// a text per field cost more than the rest of the load. The reader never looks for line ends
// inside a record: a CR or LF there is a blank.
TDirectoryEntry ReadRecord(TByteCursor& cursor) {
    TDirectoryEntry entry;
    entry.Name = QString(NameFieldWidth, Qt::Uninitialized);
    ReadField<NameFieldWidth>(cursor.Take(NameFieldWidth), entry.Name.data());
    ReadNumber(cursor, entry.Digits);
    return entry;
}

}  // namespace

TConfigReadResult ReadConfig(QByteArrayView bytes, TConfiguration& configuration,
                             TRecordFields fields) {
    TByteCursor cursor(bytes);
    const QChar marker = cursor.ReadChar();
    cursor.SkipLine();
    if (marker != QLatin1Char(Marker)) {
        return {false, cursor.RanOut()};
    }
    for (const TValueLine& line : ValueLines) {
        const QChar ch = cursor.ReadChar();
        cursor.SkipLine();
        if (line.Kind == TLineKind::Setting) {
            configuration.Settings.SetValue(line.Setting, (ch.unicode() & 0xFF) - DigitZero);
        } else if (line.Kind == TLineKind::Flag) {
            configuration.Settings.SetOptionFlag(line.Flag, ch == QLatin1Char(FlagSet));
        }
    }
    for (int i = 0; i < FillerLineCount; ++i) {
        cursor.SkipLine();
    }
    if (fields == TRecordFields::SettingsOnly) {
        // As far as the records would be read: they take their width whatever they hold.
        cursor.Skip(qsizetype(RecordCount) * RecordLength);
        return {true, cursor.RanOut()};
    }
    // Records past the last slot have nowhere to go and are not read.
    for (int slot = 0; slot < RecordCount && !cursor.AtEnd(); ++slot) {
        if (fields == TRecordFields::NumbersOnly) {
            cursor.Skip(NameFieldWidth);
            TDirectoryEntry::TDigits digits;
            ReadNumber(cursor, digits);
            configuration.Directory.SetDigits(slot, digits);
        } else {
            configuration.Directory.SetEntry(slot, ReadRecord(cursor));
        }
    }
    return {true, cursor.RanOut()};
}
