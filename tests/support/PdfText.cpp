#include "tests/support/PdfText.h"

#include <QProcess>
#include <chrono>

#ifdef Q_OS_WIN
#include <windows.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#endif

using namespace std::chrono_literals;

namespace {

constexpr auto kPatience = 60s;

QString Failed(const QString& why) {
    return QStringLiteral("pdftotext failed: ") + why;
}

#ifdef Q_OS_WIN

// The machine's own name of a Windows path, from Wine; empty when not under Wine.
QString UnixPath(const QString& path) {
    using TUnixFileName = char* (*)(const wchar_t*);
    // Through a pointer to a function of no arguments, the one cast to any other the compiler
    // takes without a warning.
    const auto unixFileName = reinterpret_cast<TUnixFileName>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unixFileName == nullptr) {
        return QString();
    }
    const std::wstring windowsPath = QDir::toNativeSeparators(path).toStdWString();
    char* name = unixFileName(windowsPath.c_str());
    if (name == nullptr) {
        return QString();
    }
    const QString unixPath = QString::fromUtf8(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return unixPath;
}

// Wine starts a program of the machine it runs on, but hands its Windows parent no handle of
// it: no wait, no exit status, no pipes. So the machine's shell runs pdftotext into a file and
// then puts its exit status beside it, whole, by a rename; this side waits for that file.
QString MachinePdfText(const QString& path, const QStringList& options) {
    QTemporaryDir dir;
    const QString pdf = UnixPath(path);
    const QString folder = UnixPath(dir.path());
    if (!dir.isValid() || pdf.isEmpty() || folder.isEmpty()) {
        return Failed(QStringLiteral("not under Wine, and no pdftotext for Windows is run"));
    }
    const QString script = QStringLiteral(
        "pdftotext \"$@\" \"$0/text\"; echo $? >\"$0/status.part\"; "
        "mv \"$0/status.part\" \"$0/status\"");
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"),
                                 QStringList{"-c", script, folder} + options + QStringList{pdf})) {
        return Failed(QStringLiteral("the machine's shell did not start"));
    }
    QFile status(dir.filePath(QStringLiteral("status")));
    const QDeadlineTimer deadline(kPatience);
    while (!status.exists()) {
        if (deadline.hasExpired()) {
            return Failed(QStringLiteral("no exit status within a minute"));
        }
        QThread::msleep(20);
    }
    const QByteArray code = status.open(QIODevice::ReadOnly) ? status.readAll().trimmed() : "?";
    if (code != "0") {
        return Failed(QStringLiteral("exit status ") + QString::fromLatin1(code));
    }
    QFile text(dir.filePath(QStringLiteral("text")));
    if (!text.open(QIODevice::ReadOnly)) {
        return Failed(text.errorString());
    }
    return QString::fromUtf8(text.readAll());
}

#endif

}  // namespace

QString PdfText(const QString& path, const QStringList& options) {
#ifdef Q_OS_WIN
    return MachinePdfText(path, options);
#else
    QProcess process;
    process.start(QStringLiteral("pdftotext"), options + QStringList{path, QStringLiteral("-")});
    if (!process.waitForFinished(int(std::chrono::milliseconds(kPatience).count())) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return Failed(process.errorString() + u' ' +
                      QString::fromLocal8Bit(process.readAllStandardError()));
    }
    return QString::fromUtf8(process.readAllStandardOutput());
#endif
}
