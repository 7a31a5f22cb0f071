#include "tests/support/TestFiles.h"

#include <QFile>
#include <QtGlobal>

QString TestDataPath(const QString& name) {
    return QStringLiteral(DORVANEX_TEST_DATA "/") + name;
}

QByteArray Fixture(const QString& name) {
    QFile file(TestDataPath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture %s: %s", qPrintable(file.fileName()),
               qPrintable(file.errorString()));
    }
    return file.readAll();
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return {};
    }
    return file.readAll();
}

bool WriteBytes(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size()) {
        qWarning("cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}
