#pragma once

#include <QString>
#include <string>

#include "file/FileHandle.h"

// Where a save puts its file: the folder, held open so that it cannot be renamed or replaced
// while the save runs, and the name in it, as full wide paths.
struct TSaveTarget {
    TFileHandle Folder;
    std::wstring FolderPath;  // "\\?\C:\Users\ann\Documents"
    std::wstring Name;
    // The file under that name now, open for its attributes and security settings; closed when
    // there is none.
    TFileHandle Existing;
    DWORD ExistingAttributes = 0;
};

// Follows `path` as the system does, links and junctions included, to the file a save would
// replace, or to the name a new file would take in an existing folder. Raises TError with the
// system's message when the folder is missing or the path cannot be followed (a link whose
// target is gone), and with the file layer's texts when the path names a folder, a device or
// anything else that is not a file on a disk.
TSaveTarget ResolveSaveTarget(const QString& path);

// The folder at `path`, reached the same way and held open, with its full path.
TFileHandle ResolveFolder(const QString& path, std::wstring& folderPath);

// The file on a disk at the full path `fullPath`, open for its attributes and security
// settings, with its attributes; closed when there is none or it is no such file.
TFileHandle OpenExistingFile(const std::wstring& fullPath, DWORD& attributes);
