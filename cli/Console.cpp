#include "cli/Console.h"

#include <unistd.h>

#include <QIODevice>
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

}  // namespace

QString Shown(QStringView text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            shown += QStringLiteral("\\x") + Hex(code, 2);
        } else if (c.category() == QChar::Other_Format || c.category() == QChar::Separator_Line ||
                   c.category() == QChar::Separator_Paragraph) {
            shown += QStringLiteral("\\u") + Hex(code, 4);
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace Console
