#pragma once

#include <QStringList>
#include <QTranslator>

// Qt's own texts in Italian while it lives: the standard buttons of the question boxes ("Sì",
// "No"), the file and the print dialogs. They come from Qt's translation qtbase_it.qm, looked
// for in the folders given, the first that holds it: by default where this Qt keeps its
// translations, then a folder "translations" beside the program, where the Windows build ships
// them. Without it Qt's texts stay English and the program runs as ever.
class TQtTranslation {
public:
    explicit TQtTranslation(const QStringList& folders = Folders());

    bool Loaded() const { return loaded_; }

    static QStringList Folders();

private:
    // Takes itself out of the application when destroyed.
    QTranslator translator_;
    bool loaded_ = false;
};
