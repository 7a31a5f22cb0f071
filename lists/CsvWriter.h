#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// UTF-8 text with CR LF line ends and `delimiter` between the fields; a field holding the
// delimiter, a quote or a line end is quoted, with its quotes doubled.
QByteArray WriteCsv(const QList<QStringList>& rows, QChar delimiter = QLatin1Char(','));
