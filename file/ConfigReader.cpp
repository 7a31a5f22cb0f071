#include "file/ConfigReader.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>

#include "file/ConfigFormat.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"

using namespace ConfigFormat;

namespace {

// Each byte's character, looked up rather than worked out for each of a file's 42000 bytes.
using TChars = std::array<QChar, 256>;

TChars MakeChars(bool fieldFill) {
    TChars chars;
    for (int byte = 0; byte < 256; ++byte) {
        chars[byte] = fieldFill && (byte == '\r' || byte == '\n') ? QLatin1Char(FieldFill)
                                                                  : AnsiCodePage::ToChar(byte);
    }
    return chars;
}

const TChars& PageChars() {
    static const TChars chars = MakeChars(false);
    return chars;
}

// Inside a record.
const TChars& FieldChars() {
    static const TChars chars = MakeChars(true);
    return chars;
}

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
        QChar ch;
        ReadChars(&ch, 1, PageChars());
        return ch;
    }

    // The next `count` characters as ReadChar would give them one at a time, each byte read
    // through `chars`.
    void ReadChars(QChar* into, qsizetype count, const TChars& chars) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(next_);
        const qsizetype read = Skip(count);
        for (qsizetype i = 0; i < read; ++i) {
            into[i] = chars[bytes[i]];
        }
        std::fill(into + read, into + count, QChar(char16_t(EndOfFileMark)));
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

// Straight into the slot: a record read through a text per field cost more than the rest of
// the load. The reader never looks for line ends inside a record: a CR or LF there is a blank.
TDirectoryEntry ReadRecord(TByteCursor& cursor) {
    std::array<QChar, RecordWidth> fields;
    cursor.ReadChars(fields.data(), fields.size(), FieldChars());
    cursor.Skip(LineEndWidth);
    TDirectoryEntry entry;
    entry.Name = QString(fields.data(), NameFieldWidth);
    std::transform(fields.begin() + NameFieldWidth, fields.end(), entry.Digits.begin(),
                   [](QChar ch) { return TDigitCell(ch.unicode()); });
    return entry;
}

}  // namespace

TConfigReadResult ReadConfig(QByteArrayView bytes, TConfiguration& configuration) {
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
    // Records past the last slot have nowhere to go and are not read.
    for (int slot = 0; slot < RecordCount && !cursor.AtEnd(); ++slot) {
        configuration.Directory.SetEntry(slot, ReadRecord(cursor));
    }
    return {true, cursor.RanOut()};
}
