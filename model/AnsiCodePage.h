#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// The 8-bit code page of the files and of the serial line (Windows-1252), one byte per
// UTF-16 code unit in both directions.
namespace AnsiCodePage {

QChar ToChar(unsigned char byte);
QString Decode(QByteArrayView bytes);

// A code unit the page cannot hold is written as '?'. So is SUB (0x1A): readers of the
// files take that byte as the end of the file, so writing it would lose everything after it.
char ToByte(QChar ch);
QByteArray Encode(QStringView text);

// The page's own byte for a code unit, SUB included; none when the page cannot hold it.
std::optional<char> PageByte(QChar ch);

}  // namespace AnsiCodePage
