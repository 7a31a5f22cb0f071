#include <aclapi.h>
#include <windows.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <cstring>
#include <vector>

#include "file/AtomicFile.h"
#include "file/PathsWin32.h"
#include "file/SaveTargetWin32.h"
#include "model/Error.h"

using namespace Win32Paths;

namespace {

constexpr wchar_t kTemporaryPrefix[] = L".dorvanex-save-";
constexpr std::size_t kTemporaryPrefixLength = sizeof kTemporaryPrefix / sizeof(wchar_t) - 1;
constexpr int kTemporaryRandomLength = 10;
// The names are random: this many taken in a row means something else is wrong.
constexpr int kTemporaryNameTries = 16;
// What a replaced file shows in the folder besides its contents, kept by its replacement.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr DWORD kWriteChunk = 1 << 20;

// Removes the temporary files of saves that were killed. A save keeps its temporary file open,
// and lets nobody else delete it, until the file has its name or is gone; the system closes the
// handles of a process that dies. So a temporary file that can be deleted is a leftover. What
// may not be listed or removed stays.
void RemoveLeftovers(const std::wstring& folder) {
    WIN32_FIND_DATAW entry{};
    const HANDLE search =
        ::FindFirstFileW(PathIn(folder, std::wstring(kTemporaryPrefix) + L'*').c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if (std::wcsncmp(entry.cFileName, kTemporaryPrefix, kTemporaryPrefixLength) == 0 &&
            (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
                0) {
            ::DeleteFileW(PathIn(folder, entry.cFileName).c_str());
        }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
}

std::wstring RandomTemporaryName() {
    static constexpr wchar_t kCharacters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring name(kTemporaryPrefix);
    for (int i = 0; i < kTemporaryRandomLength; ++i) {
        name += kCharacters[QRandomGenerator::system()->bounded(
            int(sizeof kCharacters / sizeof(wchar_t) - 1))];
    }
    return name;
}

// Raises, as the replacement would fail, when the file there may not be written or replaced:
// it is read-only, its security settings refuse it, or another program holds it open without
// letting it be replaced.
void CheckWritable(const TSaveTarget& target) {
    if (!target.Existing.IsOpen()) {
        return;
    }
    if (target.ExistingAttributes & FILE_ATTRIBUTE_READONLY) {
        Fail(ERROR_ACCESS_DENIED);
    }
    const TFileHandle probe(::CreateFileW(PathIn(target.FolderPath, target.Name).c_str(),
                                          FILE_WRITE_DATA | DELETE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
    if (!probe.IsOpen()) {
        Fail(::GetLastError());
    }
}

// The new file in the making, removed unless it was given its name.
class TTemporaryFile {
public:
    explicit TTemporaryFile(const std::wstring& folder) {
        for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
            // Others may read it, but neither delete nor rename it: the open handle is what
            // tells a save under way from a leftover. It is renamed through this handle.
            file_ = TFileHandle(::CreateFileW(PathIn(folder, RandomTemporaryName()).c_str(),
                                              GENERIC_WRITE | DELETE | WRITE_DAC, FILE_SHARE_READ,
                                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (file_.IsOpen()) {
                return;
            }
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                continue;
            }
            if (error == ERROR_ACCESS_DENIED) {
                throw TError(NoNewFilesMessage());
            }
            Fail(error);
        }
        Fail(ERROR_FILE_EXISTS);
    }

    ~TTemporaryFile() {
        if (file_.IsOpen() && !placed_) {
            FILE_DISPOSITION_INFO disposition{TRUE};
            ::SetFileInformationByHandle(file_.Get(), FileDispositionInfo, &disposition,
                                         sizeof disposition);
        }
    }

    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    // The security settings of `like` (its own entries; the inherited ones come from this
    // folder, as for any file made here) and the attributes it shows. Where they cannot be
    // taken (a file system without them), the file keeps those it was made with.
    void TakeSettingsOf(HANDLE like, DWORD attributes) {
        PACL access = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (::GetSecurityInfo(like, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &access, nullptr, &descriptor) == ERROR_SUCCESS) {
            SECURITY_DESCRIPTOR_CONTROL control = 0;
            DWORD revision = 0;
            ::GetSecurityDescriptorControl(descriptor, &control, &revision);
            const SECURITY_INFORMATION which =
                DACL_SECURITY_INFORMATION |
                ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                               : UNPROTECTED_DACL_SECURITY_INFORMATION);
            ::SetSecurityInfo(file_.Get(), SE_FILE_OBJECT, which, nullptr, nullptr, access,
                              nullptr);
            ::LocalFree(descriptor);
        }
        if (attributes & kKeptAttributes) {
            FILE_BASIC_INFO basic{};
            basic.FileAttributes = (attributes & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE;
            ::SetFileInformationByHandle(file_.Get(), FileBasicInfo, &basic, sizeof basic);
        }
    }

    // Every byte, or the system's reason; then on the disk.
    void Write(QByteArrayView bytes) {
        while (!bytes.isEmpty()) {
            DWORD written = 0;
            const DWORD chunk = DWORD(qMin<qsizetype>(bytes.size(), kWriteChunk));
            if (!::WriteFile(file_.Get(), bytes.data(), chunk, &written, nullptr)) {
                Fail(::GetLastError());
            }
            if (written == 0) {
                Fail(ERROR_WRITE_FAULT);
            }
            bytes = bytes.sliced(written);
        }
        Flush();
    }

    void Replace(const std::wstring& path) {
        if (!Rename(path, true)) {
            Fail(::GetLastError());
        }
    }

    // False when something holds `path` already; it is never replaced.
    bool PlaceAsNew(const std::wstring& path) {
        if (Rename(path, false)) {
            return true;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            return false;
        }
        Fail(error);
    }

private:
    // A full disk can show only when the system writes its cache out. Some network file
    // systems cannot be asked to.
    void Flush() {
        if (!::FlushFileBuffers(file_.Get()) && ::GetLastError() != ERROR_INVALID_FUNCTION) {
            Fail(::GetLastError());
        }
    }

    // The rename of the open file, as MoveFileEx does it, and then written through.
    bool Rename(const std::wstring& path, bool replace) {
        const DWORD nameBytes = DWORD(path.size() * sizeof(wchar_t));
        std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
        auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        rename->ReplaceIfExists = replace;
        rename->RootDirectory = nullptr;
        rename->FileNameLength = nameBytes;
        std::memcpy(rename->FileName, path.data(), nameBytes);
        if (!::SetFileInformationByHandle(file_.Get(), FileRenameInfo, rename,
                                          DWORD(buffer.size()))) {
            return false;
        }
        placed_ = true;
        // As the folder's sync after a rename elsewhere: the file is in place whatever this says.
        ::FlushFileBuffers(file_.Get());
        return true;
    }

    TFileHandle file_;
    bool placed_ = false;
};

}  // namespace

void WriteFileAtomically(const QString& path, QByteArrayView bytes) {
    TSaveTarget target = ResolveSaveTarget(path);
    CheckWritable(target);
    RemoveLeftovers(target.FolderPath);
    TTemporaryFile temporary(target.FolderPath);
    if (target.Existing.IsOpen()) {
        temporary.TakeSettingsOf(target.Existing.Get(), target.ExistingAttributes);
        // A file still open, even by this program, is not replaced.
        target.Existing.Close();
    }
    temporary.Write(bytes);
    temporary.Replace(PathIn(target.FolderPath, target.Name));
}

QString WriteNewFile(const QStringList& names, QByteArrayView bytes, const QString& permissionsOf) {
    if (names.isEmpty()) {
        return QString();
    }
    std::wstring folder;
    const TFileHandle held = ResolveFolder(QFileInfo(names.first()).path(), folder);
    RemoveLeftovers(folder);
    TTemporaryFile temporary(folder);
    DWORD attributes = 0;
    const TFileHandle model = permissionsOf.isEmpty()
                                  ? TFileHandle()
                                  : OpenExistingFile(FullPath(permissionsOf), attributes);
    if (model.IsOpen()) {
        temporary.TakeSettingsOf(model.Get(), attributes);
    }
    temporary.Write(bytes);
    for (const QString& name : names) {
        if (temporary.PlaceAsNew(PathIn(folder, QFileInfo(name).fileName().toStdWString()))) {
            return name;
        }
    }
    return QString();
}

void CheckSaveTarget(const QString& path) {
    const TSaveTarget target = ResolveSaveTarget(path);
    CheckWritable(target);
    // Whether the folder takes new files shows only by making one; it goes again at once.
    const TTemporaryFile probe(target.FolderPath);
}
