#pragma once

#include <windows.h>

#include <QString>
#include <string>

// Paths as Windows takes them: wide text, so that names in any letters work whatever the
// system's code page.
namespace Win32Paths {

// Raises TError with the system's message for `error`.
[[noreturn]] void Fail(DWORD error);

// The system's full path for `path`; raises TError with the system's message when there is
// none. A name the system keeps for a device ("NUL", "COM1", "CON"; on older systems also with a
// folder or an extension in front or behind) becomes "\\.\NAME". A path longer than 260
// characters comes in its long form ("\\?\C:\...").
std::wstring FullPath(const QString& path);

// True for a path in the system's device space ("\\.\COM1", "\\.\pipe\x",
// "\\?\GLOBALROOT\..."): never a file to open or replace, and never opened to find that out,
// as opening a serial port changes its lines.
bool IsDevicePath(const std::wstring& fullPath);

// True when the path ends with a separator, naming a folder.
bool EndsWithSeparator(const std::wstring& path);

// The full path of `name` in `folder`.
std::wstring PathIn(const std::wstring& folder, const std::wstring& name);

// The folder part and the last name of a full path.
std::wstring FolderOf(const std::wstring& fullPath);
std::wstring NameOf(const std::wstring& fullPath);

// The path that the open `handle` was reached by once links and junctions are followed;
// `fallback` where the system cannot say.
std::wstring FinalPath(HANDLE handle, const std::wstring& fallback);

}  // namespace Win32Paths
