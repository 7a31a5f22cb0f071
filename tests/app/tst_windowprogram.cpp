// The window as the program builds it: the icon it shares with the program.
#include <QApplication>
#include <QTest>

#include "app/WindowProgram.h"

class TWindowProgramTest : public QObject {
    Q_OBJECT
private slots:
    void iconDecodedOnceForWindowAndProgram();
};

// One picture, decoded once, for the window and for the program's other windows.
void TWindowProgramTest::iconDecodedOnceForWindowAndProgram() {
    TWindowProgram program;
    const QIcon icon = program.Form().windowIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(128, 128)}));
    QCOMPARE(QApplication::windowIcon().cacheKey(), icon.cacheKey());
}

QTEST_MAIN(TWindowProgramTest)
#include "tst_windowprogram.moc"
