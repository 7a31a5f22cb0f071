#include "link/PortCheck.h"

#include <QFileInfo>

#include "link/SerialDeviceWin32.h"
#include "texts/English.h"

namespace PortCheck {

namespace {

// A path in the file system the port was pointed at by mistake: a file, a folder.
QString FileSystemProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return English::NoSuchDevice();
    }
    return English::NotSerialPort() +
           (info.isDir() ? English::Directory() : English::RegularFile());
}

QString OpenProblem(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return English::NoSuchDevice();
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            // Windows gives a port to one program at a time; a terminal program or a modem's
            // software left open is the usual holder.
            return English::HeldAlone();
        default:
            return qt_error_string(int(code));
    }
}

}  // namespace

QString Problem(const QString& devicePath) {
    if (SerialDevice::IsFileSystemPath(devicePath)) {
        return FileSystemProblem(devicePath);
    }
    const HANDLE handle = SerialDevice::Open(devicePath);
    if (handle == INVALID_HANDLE_VALUE) {
        return OpenProblem(GetLastError());
    }
    DCB settings{};
    settings.DCBlength = sizeof settings;
    const bool serial = GetFileType(handle) == FILE_TYPE_CHAR && GetCommState(handle, &settings);
    CloseHandle(handle);
    return serial ? QString() : English::NotSerialPort() + English::NoSerialDevice();
}

// Windows names its ports for good: COMn stays with its adapter.
QString StableName(const QString&) {
    return {};
}

bool ModemManagerRunning() {
    return false;
}

}  // namespace PortCheck
