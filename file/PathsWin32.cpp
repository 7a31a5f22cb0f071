#include "file/PathsWin32.h"

#include <QDir>

#include "model/Error.h"

namespace Win32Paths {

namespace {

bool IsSeparator(wchar_t character) {
    return character == L'\\' || character == L'/';
}

bool IsDriveLetter(wchar_t character) {
    return (character >= L'A' && character <= L'Z') || (character >= L'a' && character <= L'z');
}

// Past "\\?\" the long-path prefix: a drive ("C:\") or a share ("UNC\server\share") is a file's
// path; anything else is an object of the system's device space.
bool IsLongFilePath(const std::wstring& rest) {
    return (rest.size() >= 3 && IsDriveLetter(rest[0]) && rest[1] == L':' &&
            IsSeparator(rest[2])) ||
           (rest.size() >= 4 && _wcsnicmp(rest.c_str(), L"UNC\\", 4) == 0);
}

// A path longer than the system's old limit of 260 characters is reached only in its long form,
// "\\?\C:\..." or "\\?\UNC\server\share\...", which the system takes as it is.
std::wstring WithoutLengthLimit(const std::wstring& full) {
    if (full.size() < MAX_PATH || full.rfind(L"\\\\?\\", 0) == 0 ||
        full.rfind(L"\\\\.\\", 0) == 0) {
        return full;
    }
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

}  // namespace

void Fail(DWORD error) {
    throw TError(qt_error_string(int(error)));
}

std::wstring FullPath(const QString& path) {
    if (path.isEmpty()) {
        Fail(ERROR_PATH_NOT_FOUND);
    }
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFullPathNameW(native.c_str(), DWORD(full.size()), full.data(), nullptr);
        if (length == 0) {
            Fail(::GetLastError());
        }
        if (length < full.size()) {
            full.resize(length);
            return WithoutLengthLimit(full);
        }
        full.resize(length);
    }
}

bool IsDevicePath(const std::wstring& fullPath) {
    if (fullPath.size() < 4 || !IsSeparator(fullPath[0]) || !IsSeparator(fullPath[1]) ||
        !IsSeparator(fullPath[3])) {
        return false;
    }
    if (fullPath[2] == L'.') {
        return true;
    }
    return fullPath[2] == L'?' && !IsLongFilePath(fullPath.substr(4));
}

bool EndsWithSeparator(const std::wstring& path) {
    return !path.empty() && IsSeparator(path.back());
}

std::wstring PathIn(const std::wstring& folder, const std::wstring& name) {
    return EndsWithSeparator(folder) ? folder + name : folder + L'\\' + name;
}

std::wstring FolderOf(const std::wstring& fullPath) {
    const std::size_t separator = fullPath.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return std::wstring();
    }
    std::wstring folder = fullPath.substr(0, separator);
    // A drive's root keeps its separator: "C:" alone is that drive's current folder.
    if (!folder.empty() && folder.back() == L':') {
        folder += L'\\';
    }
    return folder;
}

std::wstring NameOf(const std::wstring& fullPath) {
    const std::size_t separator = fullPath.find_last_of(L"\\/");
    return separator == std::wstring::npos ? fullPath : fullPath.substr(separator + 1);
}

std::wstring FinalPath(HANDLE handle, const std::wstring& fallback) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            return fallback;
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

}  // namespace Win32Paths
