#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// UTF-8 comma-separated text with CR LF line ends; a field holding a comma, a quote or a line
// end is quoted, with its quotes doubled.
QByteArray WriteCsv(const QList<QStringList>& rows);
