#include "file/SaveTargetWin32.h"

#include "file/FileMessages.h"
#include "file/PathsWin32.h"
#include "model/Error.h"

using namespace Win32Paths;

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens what `path` names, following links, with no more access than reading its attributes
// and security settings; folders too.
TFileHandle OpenForAttributes(const std::wstring& path) {
    return TFileHandle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL, kShareAll,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool IsDiskFile(HANDLE handle, DWORD& attributes) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(handle) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(handle, &information)) {
        return false;
    }
    attributes = information.dwFileAttributes;
    return true;
}

// The folder at the full path `fullPath`, held open. Others may keep reading and writing in it,
// but it cannot be renamed or removed before the handle goes.
TFileHandle OpenFolder(const std::wstring& fullPath, std::wstring& folderPath) {
    if (IsDevicePath(fullPath)) {
        Fail(ERROR_DIRECTORY);
    }
    TFileHandle folder(::CreateFileW(fullPath.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.IsOpen()) {
        const DWORD error = ::GetLastError();
        Fail(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
    }
    DWORD attributes = 0;
    if (!IsDiskFile(folder.Get(), attributes) || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        Fail(ERROR_DIRECTORY);
    }
    folderPath = FinalPath(folder.Get(), fullPath);
    return folder;
}

}  // namespace

TSaveTarget ResolveSaveTarget(const QString& path) {
    const std::wstring full = FullPath(path);
    if (IsDevicePath(full)) {
        throw TError(FileMessages::SavedNoFile());
    }
    if (EndsWithSeparator(full)) {
        throw TError(FileMessages::SavedFolder());
    }
    TSaveTarget target;
    TFileHandle existing = OpenForAttributes(full);
    if (!existing.IsOpen()) {
        const DWORD error = ::GetLastError();
        // Nothing there, or a name that cannot be followed (a link whose target is gone): only
        // the first is a new file, so that a link is never replaced by one.
        if (error != ERROR_FILE_NOT_FOUND ||
            ::GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES) {
            Fail(error);
        }
        target.Folder = OpenFolder(FolderOf(full), target.FolderPath);
        target.Name = NameOf(full);
        return target;
    }
    if (!IsDiskFile(existing.Get(), target.ExistingAttributes)) {
        throw TError(FileMessages::SavedNoFile());
    }
    if (target.ExistingAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        throw TError(FileMessages::SavedFolder());
    }
    const std::wstring reached = FinalPath(existing.Get(), full);
    target.Folder = OpenFolder(FolderOf(reached), target.FolderPath);
    target.Name = NameOf(reached);
    target.Existing = std::move(existing);
    return target;
}

TFileHandle ResolveFolder(const QString& path, std::wstring& folderPath) {
    return OpenFolder(FullPath(path), folderPath);
}

TFileHandle OpenExistingFile(const std::wstring& fullPath, DWORD& attributes) {
    if (IsDevicePath(fullPath)) {
        return TFileHandle();
    }
    TFileHandle file = OpenForAttributes(fullPath);
    if (!file.IsOpen() || !IsDiskFile(file.Get(), attributes) ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return TFileHandle();
    }
    return file;
}
