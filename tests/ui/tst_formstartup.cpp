// The window as the user meets it right after start-up.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "FormFixture.h"
#include "Rendered.h"
#include "ui/AutoSizeLabel.h"
#include "ui/DirectoryGrid.h"
#include "ui/SpinEdit.h"

// The fixture is rebuilt for each test function and each data row, so a test may change captions,
// values or window state without touching the next one. Tests that depend on exposure, focus or
// window state show the window themselves; the others examine it unshown.
class TFormStartupTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture_ = std::make_unique<TFormFixture>(); }
    void cleanup() { fixture_.reset(); }

    void window();
    void controlGeometry_data();
    void controlGeometry();
    void labelFitsText_data();
    void labelFitsText();
    void texts_data();
    void texts();
    void fonts_data();
    void fonts();
    void hints_data();
    void hints();
    void startValues();
    void everyControlEnabled();
    void grid();
    void focusAndTabOrder();
    void menu();
    void emptyMenuItemsDoNothing();
    void maximisingMovesNothing();
    void centredAtFirstShow();

private:
    TForm1& Form() { return *fixture_->Form; }
    std::unique_ptr<TFormFixture> fixture_;
};

void TFormStartupTest::window() {
    QCOMPARE(Form().windowTitle(), QStringLiteral("Programmazione Dorvanex"));
    // Checked before and after show(), because showing a window can trigger a layout pass that
    // would resize the client area.
    QCOMPARE(Form().ClientArea()->size(), QSize(994, 653));
    Form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form()));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(Form().minimumSize(), Form().maximumSize());
    QCOMPARE(Form().ClientArea()->size(), QSize(994, 653));
    // The client area starts directly below the menu bar, so control positions, which are relative
    // to the client area, do not depend on the menu's height.
    QCOMPARE(Form().ClientArea()->mapTo(&Form(), QPoint(0, 0)),
             QPoint(0, Form().menuBar()->height()));
    const Qt::WindowFlags flags = Form().windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    // The maximise button is present even though the size is fixed; maximisingMovesNothing covers
    // what happens when the window is maximised.
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!Form().windowIcon().isNull());
    // value(0) yields an invalid size for an icon without pixmaps, which fails the comparison
    // rather than the program.
    QCOMPARE(Form().windowIcon().availableSizes().value(0), QSize(128, 128));
}

// Every control not sized by its text sits exactly where the design puts it.
void TFormStartupTest::controlGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Rectangles are x, y, width and height within the client area. Label13 belongs here although
    // it is a label, because it keeps its full width of 435 even while empty.
    const std::pair<const char*, QRect> fixed[] = {
        {"Bevel2", {15, 46, 435, 41}},
        {"Label13", {15, 93, 435, 19}},
        {"BReset", {259, 53, 50, 25}},
        {"Bleggi", {329, 53, 45, 25}},
        {"BCom", {17, 53, 48, 25}},
        {"BScrivi", {399, 53, 45, 25}},
        {"CheckListBox1", {234, 158, 222, 166}},
        {"SpinVolRx", {44, 170, 50, 34}},
        {"SpinVolTx", {142, 172, 50, 34}},
        {"ProgressBar1", {15, 22, 435, 25}},
        {"SpinEdit2", {142, 240, 50, 34}},
        {"SpinEdit1", {315, 351, 50, 34}},
        {"StringGrid1", {472, 72, 514, 573}},
        {"ENome", {473, 24, 172, 24}},
        {"ENumero", {695, 24, 203, 24}},
        {"BInserisci", {904, 27, 57, 20}},
        {"ProgressBar2", {193, 620, 263, 25}},
        {"BleggiGSM", {15, 620, 48, 25}},
        {"Ordina", {528, 50, 57, 20}},
    };
    for (const auto& [name, geometry] : fixed) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry;
    }
}

void TFormStartupTest::controlGeometry() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QWidget* control = ControlNamed(Form(), name);
    // QVERIFY returns from the function on failure, so a name that finds no control never reaches
    // the dereferences below.
    QVERIFY(control != nullptr);
    QCOMPARE(control->objectName(), name);
    // geometry() is relative to the parent, so the numbers in the table only mean something if the
    // parent is the client area itself.
    QCOMPARE(control->parentWidget(), Form().ClientArea());
    QCOMPARE(control->geometry(), geometry);
}

// Labels fit their width to their text; a right-aligned one keeps its right edge.
void TFormStartupTest::labelFitsText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<bool>("rightAligned");
    // The design width is used only to find the right edge of the right-aligned labels, for
    // example 71 + 47 = 118 for LabelCom. The real width depends on the font in use.
    const std::tuple<const char*, QRect, bool> labels[] = {
        {"Label11", {287, 134, 132, 24}, false}, {"Label16", {123, 146, 93, 20}, true},
        {"Label22", {142, 362, 167, 20}, false}, {"Label5", {20, 246, 116, 20}, false},
        {"Label14", {21, 146, 96, 20}, true},    {"LabelCom", {71, 55, 47, 20}, true},
        {"Label2", {473, 8, 40, 16}, false},     {"Label6", {695, 8, 57, 16}, false},
        {"Label17", {124, 55, 111, 20}, false},  {"Label18", {74, 625, 76, 16}, false},
        {"Label1", {715, 46, 143, 24}, false},
    };
    for (const auto& [name, design, right] : labels) {
        QTest::newRow(name) << QString::fromLatin1(name) << design << right;
    }
}

void TFormStartupTest::labelFitsText() {
    QFETCH(QString, name);
    QFETCH(QRect, design);
    QFETCH(bool, rightAligned);
    auto* label = qobject_cast<TAutoSizeLabel*>(ControlNamed(Form(), name));
    // The cast also fails for a label of another class, so this checks that the control is one
    // that sizes itself.
    QVERIFY(label != nullptr);
    const QRect geometry = label->geometry();
    QCOMPARE(geometry.width(), label->fontMetrics().horizontalAdvance(label->text()));
    // Only the width follows the text; the top and the height stay as designed.
    QCOMPARE(geometry.top(), design.top());
    QCOMPARE(geometry.height(), design.height());
    if (rightAligned) {
        QCOMPARE(geometry.x() + geometry.width(), design.x() + design.width());
    } else {
        QCOMPARE(geometry.x(), design.x());
    }

    // A second caption shows that the fit is repeated on each change and not just made at
    // construction. The edge is now compared with the one measured before the change.
    label->SetCaption(QStringLiteral("COM12345"));
    QCOMPARE(label->geometry().width(), label->fontMetrics().horizontalAdvance("COM12345"));
    if (rightAligned) {
        // right() is x + width - 1, one less than the sum used above, which does not matter as
        // both sides are measured the same way.
        QCOMPARE(label->geometry().right(), geometry.right());
    } else {
        QCOMPARE(label->geometry().left(), geometry.left());
    }
}

void TFormStartupTest::texts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const std::pair<const char*, const char*> texts[] = {
        {"Label11", "Configurazione:"},
        {"Label13", ""},
        {"Label16", "Volume TX:"},
        {"Label22", "Codice identificativo:"},
        {"Label5", "Ritardo Comp."},
        {"Label14", "Volume RX:"},
        {"LabelCom", "COM1"},
        {"Label2", "NOME:"},
        {"Label6", "NUMERO:"},
        {"Label17", "SCONNESSO"},
        {"Label18", "Livello GSM:"},
        {"Label1", "Numeri attuatore:"},
        {"BReset", "Reset"},
        {"Bleggi", "Leggi"},
        {"BCom", "Porta:"},
        {"BScrivi", "Scrivi"},
        {"ENome", ""},
        {"ENumero", ""},
        {"BInserisci", "Inserisci"},
        {"BleggiGSM", "Leggi"},
        {"Ordina", "Ordina"},
    };
    for (const auto& [name, text] : texts) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text);
    }
}

void TFormStartupTest::texts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    // Goes through the Rendered helper for labels, buttons and editors alike, so one table serves
    // all three kinds of control.
    QCOMPARE(Rendered::Text(*ControlNamed(Form(), name)), text);
}

void TFormStartupTest::fonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    // Sizes are in pixels, not points, so they do not change with the screen's resolution.
    const std::tuple<const char*, const char*, int, bool> fonts[] = {
        {"Label11", "MS Sans Serif", 19, false},
        {"Label13", "MS Sans Serif", 19, false},
        {"Label16", "MS Sans Serif", 16, true},
        {"Label22", "MS Sans Serif", 16, true},
        {"Label5", "MS Sans Serif", 16, true},
        {"Label14", "MS Sans Serif", 16, true},
        {"LabelCom", "MS Sans Serif", 16, true},
        {"Label2", "Tahoma", 13, true},
        {"Label6", "Tahoma", 13, true},
        {"Label17", "MS Sans Serif", 16, true},
        {"Label18", "Tahoma", 13, true},
        {"Label1", "MS Sans Serif", 19, false},
        {"BReset", "Tahoma", 11, false},
        {"Bleggi", "Tahoma", 11, false},
        {"BCom", "Tahoma", 11, false},
        {"BScrivi", "Tahoma", 11, false},
        {"CheckListBox1", "Tahoma", 11, false},
        {"SpinVolRx", "MS Sans Serif", 19, false},
        {"SpinVolTx", "MS Sans Serif", 19, false},
        {"SpinEdit2", "MS Sans Serif", 19, false},
        {"SpinEdit1", "MS Sans Serif", 19, false},
        {"StringGrid1", "Tahoma", 12, true},
        {"ENome", "Tahoma", 13, true},
        {"ENumero", "Tahoma", 13, true},
        {"BInserisci", "Tahoma", 11, false},
        {"BleggiGSM", "Tahoma", 11, false},
        {"Ordina", "Tahoma", 11, false},
    };
    for (const auto& [name, family, size, bold] : fonts) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(family) << size
                            << bold;
    }
}

void TFormStartupTest::fonts() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    const QFont font = ControlNamed(Form(), name)->font();
    // QFont::family() returns the family that was asked for, so this passes even where that font
    // is not installed and another is drawn in its place.
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
}

void TFormStartupTest::hints_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    // There is a row for every control, not just the three with a hint, so a tooltip that turns up
    // on any other control fails too.
    for (const QString& name : ControlNames()) {
        QString hint;
        if (name == "BReset") {
            hint = "Valori di default";
        } else if (name == "Bleggi") {
            hint = "Legge la configurazione del combinatore";
        } else if (name == "BScrivi") {
            hint = "Memorizza la configurazione nel combinatore";
        }
        QTest::newRow(qPrintable(name)) << name << hint;
    }
}

void TFormStartupTest::hints() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QCOMPARE(ControlNamed(Form(), name)->toolTip(), hint);
}

void TFormStartupTest::startValues() {
    QCOMPARE(Form().SpinEdit1()->Text(), QStringLiteral("1"));
    QCOMPARE(Form().SpinVolRx()->Text(), QStringLiteral("3"));
    QCOMPARE(Form().SpinVolTx()->Text(), QStringLiteral("3"));
    QCOMPARE(Form().SpinEdit2()->Text(), QStringLiteral("5"));
    // Each spin editor is paired with its lowest and highest value. The delay in SpinEdit2 is the
    // only one that may go down to 0.
    const std::pair<TSpinEdit*, std::pair<int, int>> ranges[] = {
        {Form().SpinEdit1(), {1, 8}},
        {Form().SpinVolRx(), {1, 9}},
        {Form().SpinVolTx(), {1, 9}},
        {Form().SpinEdit2(), {0, 9}},
    };
    for (const auto& [spin, range] : ranges) {
        QCOMPARE(spin->MinValue(), range.first);
        QCOMPARE(spin->MaxValue(), range.second);
    }
    QListWidget* flags = Form().CheckListBox1();
    QCOMPARE(flags->count(), 11);
    for (int i = 0; i < flags->count(); ++i) {
        // Captions are compared with the settings class by index, so list row i must stand for
        // flag i; the tests that read check states by flag number rely on this.
        QCOMPARE(flags->item(i)->text(), TDeviceSettings::FlagCaption(i));
        QCOMPARE(flags->item(i)->checkState(), Qt::Unchecked);
        QCOMPARE(flags->visualItemRect(flags->item(i)).height(), 13);
    }
    // The trailing blank is part of the caption.
    QCOMPARE(flags->item(7)->text(), QStringLiteral("Allarme rete GSM "));
    // 32768 is 128 blocks of 256 bytes, the steps in which a complete write moves this bar.
    QCOMPARE(Form().ProgressBar1()->maximum(), 32768);
    QCOMPARE(Rendered::BarFill(*Form().ProgressBar1()), 0);
    QProgressBar* signalBar = Form().ProgressBar2();
    QCOMPARE(signalBar->maximum(), 100);
    QCOMPARE(Rendered::FilledColumns(*signalBar, Rendered::IsGreen), 0);
    // The signal bar fills in lime.
    signalBar->setValue(100);
    QCOMPARE(Rendered::FilledColumns(*signalBar, Rendered::IsGreen), signalBar->width());
    // The mask leaves only the horizontal centring bit, so the vertical alignment is not tested
    // here.
    QCOMPARE(Form().Label13()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QVERIFY(!fixture_->Port.IsOpen());
    // Opening the window must not start any link activity: the port is closed and the timer stands
    // still.
    QVERIFY(!Form().DeviceLink().TimerRunning());
    QVERIFY(fixture_->Prompts.Errors.isEmpty());
}

void TFormStartupTest::everyControlEnabled() {
    for (const QString& name : ControlNames()) {
        QVERIFY2(ControlNamed(Form(), name)->isEnabled(), qPrintable(name));
    }
}

void TFormStartupTest::grid() {
    TDirectoryGrid* grid = Form().StringGrid1();
    QCOMPARE(grid->Row(), 1);
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(grid->Cells(0, 0), QStringLiteral("N:"));
    QCOMPARE(grid->Cells(1, 0), QStringLiteral("NOME"));
    QString header;
    // The heading is spread over the digit columns one letter per cell: seven characters in
    // columns 2 to 8. Joining them gives the whole word back.
    for (int col = 2; col <= 8; ++col) {
        header += grid->Cells(col, 0);
    }
    QCOMPARE(header, QStringLiteral("NUMERO:"));
    for (int col = 9; col < TDirectoryGrid::ColCount; ++col) {
        QCOMPARE(grid->Cells(col, 0), QString());
    }
    // Row 0 is the header, so entry n sits in row n + 1: row 1 is numbered 0 and row 1000 is
    // numbered 999.
    QCOMPARE(grid->Cells(0, 1), QStringLiteral("0"));
    QCOMPARE(grid->Cells(0, 1000), QStringLiteral("999"));
    // The grid's own counts include the header row and the header column, while the model holds
    // only the cells inside them, hence the one added on each side.
    QCOMPARE(grid->model()->rowCount() + 1, TDirectoryGrid::RowCount);
    QCOMPARE(grid->model()->columnCount() + 1, TDirectoryGrid::ColCount);
    QCOMPARE(grid->ColWidth(0), 30);
    QCOMPARE(grid->ColWidth(1), 124);
    for (int col = 2; col < TDirectoryGrid::ColCount; ++col) {
        QCOMPARE(grid->ColWidth(col), 13);
    }
    // The header, the first entry, one in the middle and the last entry stand for all the rows.
    for (int row : {0, 1, 500, 1000}) {
        QCOMPARE(grid->RowHeightOf(row), 20);
    }
    // Start-up values: no names, every digit cell one blank.
    QCOMPARE(grid->Cells(1, 1), QString());
    // A blank, not an empty string: the two differ here, and after a Reset the same cell is empty.
    QCOMPARE(grid->Cells(2, 1), QStringLiteral(" "));
    QCOMPARE(grid->Cells(25, 1000), QStringLiteral(" "));
    // The cells cannot be edited in place by the user.
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TFormStartupTest::focusAndTabOrder() {
    Form().show();
    // Waits for activation and not just exposure, because focusWidget() is null until the window
    // is active, and the key clicks below need a receiver.
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    QCOMPARE(QApplication::focusWidget(), Form().BReset());

    // The list starts with the control after BReset, where the focus begins, and ends with BReset,
    // so fifteen tabs must make one closed round.
    const QStringList expected = {"Bleggi",      "BCom",      "BScrivi",   "CheckListBox1",
                                  "SpinVolRx",   "SpinVolTx", "SpinEdit2", "SpinEdit1",
                                  "StringGrid1", "ENome",     "ENumero",   "BInserisci",
                                  "BleggiGSM",   "Ordina",    "BReset"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        // The key goes to whatever holds the focus now, so each step starts where the last one
        // ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QString name;
        for (const QString& candidate : ControlNames()) {
            QWidget* control = ControlNamed(Form(), candidate);
            // A compound control may hand the focus to a child widget, so a control also counts as
            // focused when it contains the focused widget. If nothing matches, the name stays
            // empty and the final comparison fails.
            if (control == focused || control->isAncestorOf(focused)) {
                name = candidate;
            }
        }
        visited << name;
    }
    QCOMPARE(visited, expected);
}

void TFormStartupTest::menu() {
    QCOMPARE(Form().menuBar()->actions().first(), Form().File1()->menuAction());
    QCOMPARE(Form().File1()->title(), QStringLiteral("&File"));
    QStringList captions;
    for (const QAction* action : Form().File1()->actions()) {
        captions << action->text();
        QVERIFY(action->isEnabled());
        QVERIFY(action->shortcut().isEmpty());
        // The two empty entries are ordinary enabled items without text, not separators, so the
        // user can pick them.
        QVERIFY(!action->isSeparator());
    }
    QCOMPARE(captions, QStringList({"&Apri", "", "&Salva", "", "&Esci"}));
    // The empty items take up indexes 1 and 3, which puts the named ones at 0, 2 and 4.
    QCOMPARE(Form().File1()->actions().at(0), Form().Apri1());
    QCOMPARE(Form().File1()->actions().at(2), Form().Salva1());
    QCOMPARE(Form().File1()->actions().at(4), Form().Esci1());
}

void TFormStartupTest::emptyMenuItemsDoNothing() {
    Form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form()));
    Form().ENome()->setText("MARIO");
    // Indexes 1 and 3 are the items without text. Triggering them must neither close the window,
    // nor clear an editor, nor open a file dialog.
    for (int i : {1, 3}) {
        Form().File1()->actions().at(i)->trigger();
    }
    QVERIFY(Form().isVisible());
    QCOMPARE(Form().ENome()->text(), QStringLiteral("MARIO"));
    // Neither count can be negative, so a sum of 0 means that no dialog of either kind was opened.
    QCOMPARE(fixture_->Prompts.OpenDialogs + fixture_->Prompts.SaveDialogs, 0);
}

void TFormStartupTest::maximisingMovesNothing() {
    Form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form()));
    QList<QRect> before;
    for (const QString& name : ControlNames()) {
        before << ControlNamed(Form(), name)->geometry();
    }
    // The controls' geometry is relative to the client area and would not reveal a shift of that
    // area, so its own position is compared separately.
    const QPoint clientBefore = Form().ClientArea()->pos();
    Form().setWindowState(Qt::WindowMaximized);
    // Lets the state change and any resize or layout events it causes be handled before the second
    // measurement.
    QTest::qWait(0);
    QList<QRect> after;
    for (const QString& name : ControlNames()) {
        after << ControlNamed(Form(), name)->geometry();
    }
    QCOMPARE(after, before);
    QCOMPARE(Form().ClientArea()->pos(), clientBefore);
    QCOMPARE(Form().ClientArea()->size(), QSize(994, 653));
}

void TFormStartupTest::centredAtFirstShow() {
    Form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form()));
    const QPoint screenCentre = Form().screen()->availableGeometry().center();
    // The frame, with its title bar and borders, is what gets centred, and in the part of the
    // screen that is left free by panels and taskbars.
    const QPoint windowCentre = Form().frameGeometry().center();
    // Centres are whole pixels, so odd sizes can put each axis off by one; a total distance of two
    // allows for that.
    QVERIFY2((windowCentre - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("window centre %1,%2, screen centre %3,%4")
                            .arg(windowCentre.x())
                            .arg(windowCentre.y())
                            .arg(screenCentre.x())
                            .arg(screenCentre.y())));
}

QTEST_MAIN(TFormStartupTest)
#include "tst_formstartup.moc"
