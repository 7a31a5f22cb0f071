/*
 * Reads and writes whole files for the tests and turns the errors that the program's save
 * functions throw into text that a test can compare.
 */
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QtGlobal>

#include "file/AtomicFile.h"
#include "model/Error.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QString TestDataPath(const QString& name) {
    // The macro has to be a string literal, since the compiler joins it with the "/" that follows.
    return QStringLiteral(DORVANEX_TEST_DATA "/") + name;
}

QByteArray Fixture(const QString& name) {
    QFile file(TestDataPath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // qFatal does not return, so the read below runs only on an open file.
        qFatal("missing fixture %s: %s", qPrintable(file.fileName()),
               qPrintable(file.errorString()));
    }
    return file.readAll();
}

#ifdef Q_OS_WIN
QString MissingFileMessage() {
    return qt_error_string(ERROR_FILE_NOT_FOUND);
}

QString MissingFolderMessage() {
    return qt_error_string(ERROR_PATH_NOT_FOUND);
}
#else
QString MissingFileMessage() {
    return QStringLiteral("No such file or directory");
}

QString MissingFolderMessage() {
    // Linux reports a missing file and a missing folder on the way to it with the same error.
    return MissingFileMessage();
}
#endif

QString SaveError(const QString& path, QByteArrayView bytes) {
    try {
        // Only a TError becomes text; an exception of another type goes on to the test.
        WriteFileAtomically(path, bytes);
    } catch (const TError& error) {
        return error.Message();
    }
    return QString();
}

QString SaveCheckError(const QString& path) {
    try {
        CheckSaveTarget(path);
    } catch (const TError& error) {
        return error.Message();
    }
    return QString();
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return {};
    }
    // An empty file gives the same result as a failed open, and only the warning tells them apart.
    return file.readAll();
}

bool WriteBytes(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    // A write that takes fewer bytes than given counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size()) {
        qWarning("cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}
