#include "cli/Console.h"

#include <unistd.h>

#include <QIODevice>
#include <algorithm>
#include <cerrno>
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

QString Hex(char16_t code, int digits) {
    return QString::number(code, 16).rightJustified(digits, QLatin1Char('0')).toUpper();
}

bool IsControl(char16_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

bool IsInvisible(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Other_Format || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

bool NeedsEscape(QChar c) {
    const char16_t code = c.unicode();
    // Printable ASCII, most of what is printed, needs no look at the character's category.
    if (code >= 0x20 && code < 0x7F) {
        return false;
    }
    return IsControl(code) || IsInvisible(c);
}

qsizetype FirstToEscape(QStringView text) {
    const auto found = std::find_if(text.begin(), text.end(), NeedsEscape);
    return found == text.end() ? -1 : qsizetype(found - text.begin());
}

void AppendEscaped(QString& shown, QStringView text, qsizetype first) {
    shown.append(text.first(first));
    for (const QChar c : text.sliced(first)) {
        const char16_t code = c.unicode();
        if (IsControl(code)) {
            shown += QStringLiteral("\\x") + Hex(code, 2);
        } else if (IsInvisible(c)) {
            shown += QStringLiteral("\\u") + Hex(code, 4);
        } else {
            shown += c;
        }
    }
}

}  // namespace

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
