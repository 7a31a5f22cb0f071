#include "lists/CsvWriter.h"

namespace {

QString Field(const QString& text, QChar delimiter) {
    const bool quote = text.contains(delimiter) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quote) {
        return text;
    }
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

}  // namespace

QByteArray WriteCsv(const QList<QStringList>& rows, QChar delimiter) {
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& field : row) {
            fields << Field(field, delimiter);
        }
        text += fields.join(delimiter) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}
