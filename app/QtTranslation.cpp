/*
 * Takes the first catalogue that loads, in the order of the folders, and installs it in the
 * application, which must therefore exist before this object does.
 */
#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace {

const QString kCatalogue = QStringLiteral("qtbase_it");
const QString kBesideTheProgram = QStringLiteral("translations");

}  // namespace

TQtTranslation::TQtTranslation(const QStringList& folders) {
    for (const QString& folder : folders) {
        if (translator_.load(kCatalogue, folder)) {
            loaded_ = QCoreApplication::installTranslator(&translator_);
            // Reached even when the install is refused; loaded_ is then false.
            return;
        }
    }
}

QStringList TQtTranslation::Folders() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QDir(QCoreApplication::applicationDirPath()).filePath(kBesideTheProgram)};
}
