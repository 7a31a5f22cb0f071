#pragma once

#include <QByteArray>
#include <QStringList>

// Compares two device images over the fields the device keeps (KeptFields). One line per
// field that differs, e.g. "slot 12: written \"0123\", read \"0124\"".
QStringList KeptByteDifferences(const QByteArray& written, const QByteArray& read);
