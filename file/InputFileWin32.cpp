#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <QFile>

#include "file/FileHandle.h"
#include "file/FileMessages.h"
#include "file/InputFile.h"
#include "file/PathsWin32.h"
#include "model/Error.h"

using namespace Win32Paths;

namespace InputFile {

qint64 OpenRegular(QFile& file, const QString& path) {
    const std::wstring full = FullPath(path);
    if (IsDevicePath(full)) {
        throw TError(FileMessages::OpenedNoFile());
    }
    // Others may go on writing, renaming or deleting the file meanwhile, as on other systems.
    TFileHandle handle(::CreateFileW(full.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.IsOpen()) {
        Fail(::GetLastError());
    }
    // A pipe or a character device met on the way (a share's pipe, a link to a device) would
    // hold the reader: only a file on a disk is read.
    if (::GetFileType(handle.Get()) != FILE_TYPE_DISK) {
        throw TError(FileMessages::OpenedNoFile());
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle.Get(), &information)) {
        Fail(::GetLastError());
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        throw TError(FileMessages::OpenedFolder());
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle.Get(), &size)) {
        Fail(::GetLastError());
    }
    const int descriptor = ::_open_osfhandle(intptr_t(handle.Get()), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        Fail(ERROR_TOO_MANY_OPEN_FILES);
    }
    handle.Release();
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::_close(descriptor);
        throw TError(file.errorString());
    }
    return size.QuadPart;
}

}  // namespace InputFile
