#include "cli/Console.h"

#include <unistd.h>

#include <QFileDevice>
#include <QIODevice>
#include <QStringTokenizer>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace Console {

QTextStream& Out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& Err() {
    static QTextStream stream(stderr);
    return stream;
}

std::optional<QString> OutFailure() {
    Out().flush();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout) && Out().status() == QTextStream::Ok) {
        return std::nullopt;
    }
    return error != 0 ? qt_error_string(error) : Out().device()->errorString();
}

bool OutIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

namespace {

void AppendHex(QString& out, char16_t code, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out += QLatin1Char(kDigits[(code >> shift) & 0xF]);
    }
}

bool IsControl(char16_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

bool IsInvisible(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Other_Format || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

// Printable ASCII, most of what is printed, needs no look at each character's category; nor
// do the line feeds between lines when `lines`. Counted, not searched, so that the compiler
// takes many characters at a time: 0x20 to 0x7E is told by one signed comparison, the range
// moved to the top of the signed units, and each unit's answer is a mask kept by an AND.
bool IsPrintableAscii(QStringView text, bool lines) {
    constexpr int16_t kShift = 0x7FFF - 0x7E;
    constexpr int16_t kBelowPrintable = 0x20 - 1 + kShift;
    const int16_t lineFeed = lines ? '\n' : ' ';
    int16_t inside = -1;
    for (const QChar c : text) {
        const auto code = int16_t(c.unicode());
        inside &= int16_t(-int16_t(int16_t(code + kShift) > kBelowPrintable)) |
                  int16_t(-int16_t(code == lineFeed));
    }
    return inside == -1;
}

qsizetype FirstToEscape(QStringView text) {
    if (IsPrintableAscii(text, false)) {
        return -1;
    }
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (IsControl(c.unicode()) || IsInvisible(c)) {
            return at;
        }
    }
    return -1;
}

// `text` escaped; its first `first` characters need nothing.
void AppendEscaped(QString& out, QStringView text, qsizetype first) {
    out += text.first(first);
    for (const QChar c : text.sliced(first)) {
        const char16_t code = c.unicode();
        if (IsControl(code)) {
            out += QLatin1String("\\x");
            AppendHex(out, code, 2);
        } else if (IsInvisible(c)) {
            out += QLatin1String("\\u");
            AppendHex(out, code, 4);
        } else {
            out += c;
        }
    }
}

}  // namespace

void Write(QByteArrayView utf8) {
    Out().flush();
    QIODevice* const device = Out().device();
    device->write(utf8.data(), utf8.size());
    // Handed on to the system now, as the stream does with its own text, so that a failure
    // shows in OutFailure().
    if (auto* const file = qobject_cast<QFileDevice*>(device)) {
        file->flush();
    }
}

bool NeedsEscape(QStringView text) {
    return FirstToEscape(text) >= 0;
}

bool NeedsEscapeInLines(QStringView lines) {
    if (IsPrintableAscii(lines, true)) {
        return false;
    }
    for (const QStringView line : QStringTokenizer(lines, u'\n')) {
        if (NeedsEscape(line)) {
            return true;
        }
    }
    return false;
}

QString Shown(const QString& text) {
    const qsizetype first = FirstToEscape(text);
    if (first < 0) {
        return text;
    }
    QString shown;
    shown.reserve(text.size() + 8);
    AppendEscaped(shown, text, first);
    return shown;
}

void AppendShown(QString& line, QStringView text) {
    const qsizetype first = FirstToEscape(text);
    if (first < 0) {
        line += text;
    } else {
        AppendEscaped(line, text, first);
    }
}

}  // namespace Console
