// The window as the program builds it: Qt's own dialogs in Italian, judged on the boxes and
// dialogs the window really shows, and the icon it shares with the program.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/QtTranslation.h"
#include "app/WindowProgram.h"
#include "tests/ui/NextDialog.h"
#include "tests/ui/Rendered.h"

namespace {

const QString kCatalogueFile = QStringLiteral("qtbase_it.qm");

// The button as it is drawn, and drawn again with `text`: the same pixels when it shows that
// text.
bool ShowsText(QPushButton& button, const QString& text) {
    const QString shown = button.text();
    const QImage asShown = button.grab().toImage();
    button.setText(text);
    const QImage withText = button.grab().toImage();
    button.setText(shown);
    return asShown == withText;
}

}  // namespace

class TWindowProgramTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void translationFolders();
    void translationFromTheFirstFolderHoldingIt_data();
    void translationFromTheFirstFolderHoldingIt();
    void questionBoxAnswersSiOrNo();
    void saveQuestionKeepsItsButtons();
    void fileDialogInItalian();
    void iconDecodedOnceForWindowAndProgram();

private:
    // Where Qt's file dialog keeps its settings for this run, instead of the user's own.
    QTemporaryDir settingsFolder_;
};

void TWindowProgramTest::initTestCase() {
    QVERIFY(settingsFolder_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
    // Installed with the program's dependencies; everything below needs it.
    QVERIFY(QFile::exists(
        QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(kCatalogueFile)));
}

void TWindowProgramTest::translationFolders() {
    QCOMPARE(
        TQtTranslation::Folders(),
        QStringList({QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                     QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}));
}

void TWindowProgramTest::translationFromTheFirstFolderHoldingIt_data() {
    QTest::addColumn<QStringList>("folders");  // "qt" holds the catalogue, "empty" does not
    QTest::addColumn<bool>("loaded");
    QTest::newRow("Qt's own folder") << QStringList({"qt", "empty"}) << true;
    QTest::newRow("beside the program, after a folder without it")
        << QStringList({"empty", "qt"}) << true;
    QTest::newRow("nowhere") << QStringList({"empty", "missing"}) << false;
}

void TWindowProgramTest::translationFromTheFirstFolderHoldingIt() {
    QFETCH(QStringList, folders);
    QFETCH(bool, loaded);
    const QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("qt") && QDir(dir.path()).mkpath("empty"));
    QVERIFY(QFile::copy(
        QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(kCatalogueFile),
        dir.filePath("qt/" + kCatalogueFile)));
    QStringList paths;
    for (const QString& folder : folders) {
        paths << dir.filePath(folder);
    }
    {
        const TQtTranslation translation(paths);
        QCOMPARE(translation.Loaded(), loaded);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"),
                 loaded ? QStringLiteral("&Sì") : QStringLiteral("&Yes"));
    }
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

// "Ordina" with a number that has no name asks first, in a box of Qt's standard buttons.
void TWindowProgramTest::questionBoxAnswersSiOrNo() {
    TWindowProgram program;
    TForm1& form = program.Form();
    form.NumberDirectory().SetDigit(4, 0, TDigitCell(u'5'));
    // Noted while the box is up, judged once it has been answered.
    QList<bool> shows;
    AnswerNextDialog<QMessageBox>([&](QMessageBox& box) {
        auto* yes = qobject_cast<QPushButton*>(box.button(QMessageBox::Yes));
        auto* no = qobject_cast<QPushButton*>(box.button(QMessageBox::No));
        if (yes != nullptr && no != nullptr) {
            // "Sì" and "No", each with its access key.
            shows = {ShowsText(*yes, QStringLiteral("&Sì")),
                     ShowsText(*yes, QStringLiteral("&Yes")), ShowsText(*no, QStringLiteral("&No")),
                     ShowsText(*no, QStringLiteral("&Yes"))};
        }
        box.reject();
    });
    form.Ordina()->click();
    QCOMPARE(shows, QList<bool>({true, false, true, false}));
    // "No" left the directory as it was.
    QVERIFY(form.NumberDirectory().Entry(4).HoldsNumber());
}

// The question before closing names its own buttons, as before.
void TWindowProgramTest::saveQuestionKeepsItsButtons() {
    TWindowProgram program;
    TForm1& form = program.Form();
    form.show();
    form.DeviceSettings().SetIdCode(6);
    QString shown;
    AnswerNextDialog<QMessageBox>([&](QMessageBox& box) {
        shown = Rendered::Text(box);
        box.button(QMessageBox::Cancel)->click();
    });
    form.close();
    QCOMPARE(shown, QStringLiteral("Salvare le modifiche?SìNoAnnulla"));
    QVERIFY(form.isVisible());
}

// "&Apri" opens Qt's own file dialog, which speaks Italian.
void TWindowProgramTest::fileDialogInItalian() {
    TWindowProgram program;
    TForm1& form = program.Form();
    QString shown;
    AnswerNextDialog<QFileDialog>([&](QFileDialog& dialog) {
        // Joined: an underlined access key is painted apart from the rest of its word.
        shown = Rendered::Text(dialog);
        dialog.reject();
    });
    form.Apri1()->trigger();
    for (const char* text : {"Cerca in:", "Nome del file:", "File di tipo:", "Apri", "Annulla"}) {
        QVERIFY2(shown.contains(QString::fromUtf8(text)), qPrintable(shown));
    }
    QVERIFY2(!shown.contains(QStringLiteral("Look in:")), qPrintable(shown));
}

// One picture, decoded once, for the window and for the program's other windows.
void TWindowProgramTest::iconDecodedOnceForWindowAndProgram() {
    TWindowProgram program;
    const QIcon icon = program.Form().windowIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(128, 128)}));
    QCOMPARE(QApplication::windowIcon().cacheKey(), icon.cacheKey());
}

QTEST_MAIN(TWindowProgramTest)
#include "tst_windowprogram.moc"
