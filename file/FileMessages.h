#pragma once

#include <QString>

// The file layer's own failure texts, the same on every system; the others are the system's.
namespace FileMessages {

inline QString OpenedFolder() {
    return QStringLiteral("file to open is a directory");
}
inline QString OpenedNoFile() {
    return QStringLiteral("file to open is not a regular file");
}
inline QString SavedFolder() {
    return QStringLiteral("Filename refers to a directory");
}
inline QString SavedNoFile() {
    return QStringLiteral("file to save is not a regular file");
}

}  // namespace FileMessages
