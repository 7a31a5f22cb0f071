#pragma once

#include <QString>
#include <QTemporaryDir>

// A file system of a few kilobytes mounted on a fresh folder for as long as the object lives,
// so that a test can fill it up and meet a real full disk. Mounting needs root (or the right
// to mount); where it is refused, IsMounted() is false and Reason() says why.
class TSmallFileSystem {
public:
    explicit TSmallFileSystem(int kilobytes);
    ~TSmallFileSystem();
    TSmallFileSystem(const TSmallFileSystem&) = delete;
    TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;

    bool IsMounted() const { return mounted_; }
    QString Reason() const { return reason_; }
    QString Path() const { return folder_.path(); }
    QString FilePath(const QString& name) const { return folder_.filePath(name); }

    // Takes space with a filler file until only `bytes` stay free (to the file system's block).
    bool LeaveFree(qint64 bytes);
    // The names in the folder, the filler left out.
    QStringList Entries() const;

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    QString reason_;
};
