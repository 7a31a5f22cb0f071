// Starting without a display: a clear message naming xvfb-run instead of Qt's abort.
#include <QTest>

#include "app/DisplayCheck.h"

// Checks MissingDisplayMessage() one table row at a time. Qt Test calls init() before each row and
// cleanup() after it, even when a comparison fails, so a variable set for one row never reaches
// the next.
class TDisplayCheckTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void missingDisplay_data();
    void missingDisplay();

private:
    // A null value marks a variable that was not set at all, as distinct from one set to nothing.
    QMap<QByteArray, QByteArray> saved_;
};

namespace {

// QT_QPA_PLATFORM belongs here too: inherited from the shell that runs the tests, it would lift
// the refusal the first two rows expect.
const QByteArrayList kVariables = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

}  // namespace

void TDisplayCheckTest::init() {
    for (const QByteArray& name : kVariables) {
        saved_[name] = qgetenv(name.constData());
        qunsetenv(name.constData());
    }
}

void TDisplayCheckTest::cleanup() {
    for (const QByteArray& name : kVariables) {
        // Setting a null value back would leave the variable set but empty, so it is removed
        // instead.
        if (saved_[name].isNull()) {
            qunsetenv(name.constData());
        } else {
            qputenv(name.constData(), saved_[name]);
        }
    }
}

void TDisplayCheckTest::missingDisplay_data() {
    QTest::addColumn<QByteArray>("variable");  // set to a value; empty: none
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("refused");

    QTest::newRow("nothing") << QByteArray() << QByteArrayList() << true;
    // The text "DISPLAY=" is not empty, so the variable really is set, with an empty value, and
    // must count as no display.
    QTest::newRow("empty DISPLAY") << QByteArray("DISPLAY=") << QByteArrayList() << true;
    QTest::newRow("X display") << QByteArray("DISPLAY=:0") << QByteArrayList() << false;
    QTest::newRow("Wayland display")
        << QByteArray("WAYLAND_DISPLAY=wayland-0") << QByteArrayList() << false;
    QTest::newRow("platform chosen in the environment")
        << QByteArray("QT_QPA_PLATFORM=offscreen") << QByteArrayList() << false;
    QTest::newRow("platform chosen on the command line")
        << QByteArray() << QByteArrayList({"-platform", "offscreen"}) << false;
}

void TDisplayCheckTest::missingDisplay() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, refused);

    if (!variable.isEmpty()) {
        // "DISPLAY=:0" has its sign at index 7: the name is the 7 bytes before it, the value ":0".
        const qsizetype equals = variable.indexOf('=');
        qputenv(variable.left(equals).constData(), variable.mid(equals + 1));
    }
    QList<const char*> argv = {"dorvanex"};
    for (const QByteArray& argument : arguments) {
        // Only pointers are kept, so `arguments` must stay unchanged until the call below.
        argv << argument.constData();
    }
    const QString message = MissingDisplayMessage(int(argv.size()), argv.constData());
    if (refused) {
        QCOMPARE(message, QStringLiteral(
                              "dorvanex: no display found (neither DISPLAY nor WAYLAND_DISPLAY is "
                              "set).\nStart it from a graphical session, or without a screen "
                              "through a virtual one:\n    xvfb-run -a dorvanex\n"));
    } else {
        QCOMPARE(message, QString());
    }
}

// No application object is made, so the test itself needs no display.
QTEST_APPLESS_MAIN(TDisplayCheckTest)
#include "tst_displaycheck.moc"
