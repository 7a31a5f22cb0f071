#include "file/ConfigReader.h"

#include <QChar>
#include <QString>

#include "file/ConfigFormat.h"
#include "model/AnsiCodePage.h"
#include "model/Configuration.h"

using namespace ConfigFormat;

namespace {

// The file's bytes character by character. Its end, or a byte 0x1A, reads as the character
// 0x1A for ever after: nothing behind a 0x1A is ever seen.
class TByteCursor {
public:
    explicit TByteCursor(QByteArrayView bytes)
        : next_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    // Looking at the end of the bytes given, rather than at a 0x1A, counts as running out.
    bool AtEnd() {
        if (next_ == end_) {
            ranOut_ = true;
            return true;
        }
        return *next_ == EndOfFileMark;
    }
    bool RanOut() const { return ranOut_; }

    QChar ReadChar() {
        if (AtEnd()) {
            return QChar(char16_t(EndOfFileMark));
        }
        return AnsiCodePage::ToChar(static_cast<unsigned char>(*next_++));
    }

    // Consumes up to and including the next LF.
    void SkipLine() {
        while (!AtEnd()) {
            if (*next_++ == '\n') {
                return;
            }
        }
    }

private:
    const char* next_;
    const char* const end_;
    bool ranOut_ = false;
};

// The reader never looks for line ends inside a record: a CR or LF there is a blank.
QChar ReadFieldChar(TByteCursor& cursor) {
    const QChar ch = cursor.ReadChar();
    return ch == QLatin1Char('\r') || ch == QLatin1Char('\n') ? QLatin1Char(FieldFill) : ch;
}

// Straight into the slot: a record read through a text per field cost more than the rest of
// the load.
TDirectoryEntry ReadRecord(TByteCursor& cursor) {
    TDirectoryEntry entry;
    entry.Name.resize(NameFieldWidth);
    for (QChar& ch : entry.Name) {
        ch = ReadFieldChar(cursor);
    }
    for (TDigitCell& cell : entry.Digits) {
        cell = TDigitCell(ReadFieldChar(cursor).unicode());
    }
    for (int i = 0; i < LineEndWidth; ++i) {
        cursor.ReadChar();
    }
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
