#include "lists/CsvWriter.h"

#include <algorithm>

namespace {

bool NeedsQuotes(QStringView text, QChar delimiter) {
    return std::any_of(text.begin(), text.end(), [delimiter](QChar c) {
        return c == delimiter || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
               c == QLatin1Char('\r');
    });
}

// Straight onto the text: a field, a joined row and a line each made on their own cost more
// than the export's other work.
void AppendField(QString& text, QStringView field, QChar delimiter) {
    if (!NeedsQuotes(field, delimiter)) {
        text += field;
        return;
    }
    text += QLatin1Char('"');
    qsizetype start = 0;
    for (qsizetype quote = field.indexOf(QLatin1Char('"')); quote >= 0;
         quote = field.indexOf(QLatin1Char('"'), start)) {
        text += field.sliced(start, quote + 1 - start);
        text += QLatin1Char('"');
        start = quote + 1;
    }
    text += field.sliced(start);
    text += QLatin1Char('"');
}

}  // namespace

QByteArray WriteCsv(const QList<QStringList>& rows, QChar delimiter) {
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype field = 0; field < row.size(); ++field) {
            if (field > 0) {
                text += delimiter;
            }
            AppendField(text, row[field], delimiter);
        }
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}
