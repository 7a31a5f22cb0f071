/*
 * Names backups after the configuration file and a time, then saves one under the first free name.
 */
#include "file/ConfigBackup.h"

#include <QDir>
#include <QFileInfo>

#include "file/AtomicFile.h"
#include "file/ConfigWriter.h"

namespace ConfigBackup {

namespace {

// Far more backups of one file in one second than any user makes.
constexpr int kNamesPerSecond = 1000;

}  // namespace

QStringList Names(const QString& path, const QDateTime& time) {
    const QFileInfo info(path);
    // Only the last suffix goes: a.b.dat gives a.b-backup- and the time.
    const QString stem = info.dir().filePath(info.completeBaseName() + QStringLiteral("-backup-") +
                                             time.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QStringList names{stem + QStringLiteral(".dat")};
    // The plain name counts as the first, so numbering runs from -2 to -1000.
    for (int n = 2; n <= kNamesPerSecond; ++n) {
        names.append(stem + QStringLiteral("-%1.dat").arg(n));
    }
    return names;
}

// Returns an empty text when every name is taken.
QString Save(const QStringList& names, const TConfiguration& from, const QString& path) {
    return WriteNewFile(names, ConfigFileBytes(from), path);
}

}  // namespace ConfigBackup
