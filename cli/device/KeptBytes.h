#pragma once

#include <QByteArray>
#include <QStringList>

// Compares two device images over the bytes the device keeps: the marker, the settings, the
// flags and the 24 digit positions of every slot. One line per setting, flag or slot that
// differs, e.g. "slot 12: written 0123, read 0124".
QStringList KeptByteDifferences(const QByteArray& written, const QByteArray& read);
