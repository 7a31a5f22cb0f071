/*
 * Turns a port name into the path CreateFileW takes and opens it; Open relies on Path, which adds
 * the device prefix only where IsFileSystemPath and the leading backslashes allow.
 */
#include "link/SerialDeviceWin32.h"

namespace SerialDevice {

bool IsFileSystemPath(const QString& name) {
    // Tested first: \\.\CNCA0 contains backslashes and would otherwise count as a file.
    if (name.startsWith(QLatin1String("\\\\"))) {
        return false;
    }
    return name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')) ||
           name.contains(QLatin1Char(':'));
}

std::wstring Path(const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    const QString path = name.startsWith(QLatin1String("\\\\")) || IsFileSystemPath(name)
                             ? name
                             : QStringLiteral("\\\\.\\") + name;
    return path.toStdWString();
}

HANDLE Open(const QString& name) {
    const std::wstring path = Path(name);
    if (path.empty()) {
        // No system call has failed yet, so the code is set here; otherwise GetLastError() would
        // return a stale one.
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Share mode 0 makes any second open fail until this handle is closed.
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED, nullptr);
}

}  // namespace SerialDevice
