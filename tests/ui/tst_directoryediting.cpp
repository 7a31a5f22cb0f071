// Editing the directory through the window: Insert, loading a slot, the grid's click rules,
// the number key filter and sorting.
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "FormFixture.h"
#include "Rendered.h"
#include "tests/support/TestFiles.h"
#include "ui/DirectoryGrid.h"

namespace {

// The widths a slot is padded to when stored: 16 characters of name and 24 digit cells. Blank
// cells are not the same as empty ones, and the tests below tell them apart.
const QString kBlankName(16, QLatin1Char(' '));
const QString kBlankNumber(24, QLatin1Char(' '));

// Counts the paint events of a widget.
class TPaintCounter : public QObject {
public:
    // Counting starts here, so paints already done are not included.
    explicit TPaintCounter(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) {
            ++count_;
        }
        // False passes the event on, so the widget still paints as usual.
        return false;
    }

private:
    QWidget* widget_;
    int count_ = 0;
};

// The actions that replace the whole directory at once, where the grid is to be painted a single
// time.
enum class TWholeChange { Sort, Reset, Open };

// The ways text reaches an editor other than typed one key at a time.
enum class TTextArrival { ContextMenuPaste, CtrlV, ShiftInsert, Drop, InputMethod };

// Ways to reach a cell, or to click beside the cells. They are kept apart because the editors are
// emptied by some and left alone by others.
enum class TGridAction {
    MouseOnCell,
    MouseOnSelectedCell,
    MouseOnHeaderRow,
    MouseOnSlotColumn,
    ArrowDown,
    ProgramSelectsOther,
    ProgramSelectsSame,
};

}  // namespace

Q_DECLARE_METATYPE(TGridAction)
Q_DECLARE_METATYPE(TWholeChange)
Q_DECLARE_METATYPE(TTextArrival)

class TDirectoryEditingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Each data row gets its own window, so the directory, the label's colour and the recorded
    // prompts never carry over from one row to the next.
    void cleanup() { fixture_.reset(); }

    void insert_data();
    void insert();
    void redStaysForLaterTexts();
    void doubleClickLoads_data();
    void doubleClickLoads();
    void doubleClickOnFixedCellLoadsSelectedSlot_data();
    void doubleClickOnFixedCellLoadsSelectedSlot();
    void gridClick_data();
    void gridClick();
    void numberKeyFilter_data();
    void numberKeyFilter();
    void pastedOrDroppedNumber_data();
    void pastedOrDroppedNumber();
    void pastedNameKeepsItsLimit_data();
    void pastedNameKeepsItsLimit();
    void sortButton();
    void sortAsksBeforeDroppingNumbers_data();
    void sortAsksBeforeDroppingNumbers();
    void wholeModelChangePaintsGridOnce_data();
    void wholeModelChangePaintsGridOnce();

private:
    TForm1& Form() { return *fixture_->Form; }
    QString FocusedControl() const;
    void ClickCell(int col, int row);
    void PasteThroughContextMenu(QLineEdit* editor);
    std::unique_ptr<TFormFixture> fixture_;
};

void TDirectoryEditingTest::init() {
    fixture_ = std::make_unique<TFormFixture>();
    Form().show();
    // Focus and key handling depend on an active window, so the test waits for it before the first
    // click.
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
}

QString TDirectoryEditingTest::FocusedControl() const {
    QWidget* focused = QApplication::focusWidget();
    for (const QString& name : ControlNames()) {
        QWidget* control = ControlNamed(*fixture_->Form, name);
        // A composite control may give the focus to a child widget, so an ancestor of the focused
        // widget counts as well. The first match in the order of ControlNames() is returned, and
        // an empty string when none matches.
        if (control == focused || control->isAncestorOf(focused)) {
            return name;
        }
    }
    return QString();
}

// Takes the column first, while SetCell() takes the row first. Both count from 1, since 0 is the
// fixed row or column, but the model counts from 0: ClickCell(4, 3) scrolls to model row 2, column
// 3.
void TDirectoryEditingTest::ClickCell(int col, int row) {
    TDirectoryGrid* grid = Form().StringGrid1();
    // The cell has to be scrolled into view before its rectangle is asked for, or the click could
    // fall outside the viewport.
    grid->scrollTo(grid->model()->index(row - 1, col - 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(col, row).center());
}

void TDirectoryEditingTest::insert_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");  // empty: stored
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedNumber");
    QTest::addColumn<int>("nextRow");

    const QString digits24 = "123456789012345678901234";
    // The 11 characters of the name are filled up with 5 blanks to 16, and the selection moves on
    // from row 1 to row 2.
    QTest::newRow("24 digits are stored, name upper-cased") << "mario rossi" << digits24 << 1 << ""
                                                            << "ENome"
                                                            << "MARIO ROSSI     " << digits24 << 2;
    // Name and number are both too long here, and the message is about the number: that check
    // comes before the one on the name. The refused slot keeps its start-up state, an empty name
    // and 24 blanks.
    QTest::newRow("25 digits are refused first")
        << QString(20, 'x') << digits24 + "5" << 1 << "Numero massimo 24 cifre!"
        << "BInserisci"
        << "" << kBlankNumber << 1;
    // A missing number is also reported before the long name. Unlike the length messages, this one
    // moves the focus to the editor to be filled in.
    QTest::newRow("empty number before a long name")
        << QString(20, 'x') << "" << 3 << "Inserire Numero!"
        << "ENumero"
        << "" << kBlankNumber << 3;
    // The longest name that fits, so no blanks follow it; the single digit is followed by 23.
    QTest::newRow("16 characters of name are stored without blanks")
        << "abcdefghijklmnop"
        << "5" << 10 << ""
        << "ENome"
        << "ABCDEFGHIJKLMNOP"
        << "5" + kBlankNumber.left(23) << 11;
    // One character over the limit refuses the whole entry: nothing is cut to fit, and the
    // selection stays on row 10.
    QTest::newRow("17 characters of name are refused") << "abcdefghijklmnopq"
                                                       << "5" << 10 << "Nome massimo 16 caratteri!"
                                                       << "BInserisci"
                                                       << "" << kBlankNumber << 10;
    // A name may be missing, a number may not. The slot gets 16 blanks as its name, not an empty
    // one, and the star counts as a digit cell.
    QTest::newRow("empty name is stored as blanks")
        << ""
        << "0*9" << 2 << ""
        << "ENome" << kBlankName << "0*9" + kBlankNumber.left(21) << 3;
    // The plain b becomes B while the accented letter is stored as typed. Two characters and 14
    // blanks make up the 16.
    QTest::newRow("accented small letter unchanged")
        << QString::fromUtf8("\u00e0b") << "1" << 4 << ""
        << "ENome" << QString::fromUtf8("\u00e0B") + kBlankName.left(14)
        << "1" + kBlankNumber.left(23) << 5;
    // A number of 24 blanks is not an empty text, so it passes the check for a missing number and
    // is stored.
    QTest::newRow("blanks are stored as they are") << "" << kBlankNumber << 5 << ""
                                                   << "ENome" << kBlankName << kBlankNumber << 6;
    // Row 1000 is slot 999, the last one, so there is no next row to move to.
    QTest::newRow("last slot keeps the selection")
        << "z"
        << "7" << 1000 << ""
        << "ENome"
        << "Z" + kBlankName.left(15) << "7" + kBlankNumber.left(23) << 1000;
}

void TDirectoryEditingTest::insert() {
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(int, row);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, storedName);
    QFETCH(QString, storedNumber);
    QFETCH(int, nextRow);

    // Must come before the texts are set: selecting another cell empties both editors.
    Form().StringGrid1()->SetCell(row, 3);
    Form().ENome()->setText(name);
    Form().ENumero()->setText(number);
    QTest::mouseClick(Form().BInserisci(), Qt::LeftButton);

    QCOMPARE(Rendered::Text(*Form().Label13()), message);
    const bool refused = !message.isEmpty();
    if (refused) {
        // Some red and no dark pixel together show that the whole message is red; red alone would
        // also pass if part of the text were dark.
        QVERIFY(Rendered::Pixels(*Form().Label13(), Rendered::IsRed) > 0);
        QCOMPARE(Rendered::Pixels(*Form().Label13(), Rendered::IsDark), 0);
    }
    QCOMPARE(FocusedControl(), focus);
    // Grid rows count from 1 and slots from 0, so row 1 shows slot 0.
    const TDirectoryEntry& entry = Form().NumberDirectory().Entry(row - 1);
    QCOMPARE(entry.Name, storedName);
    QCOMPARE(entry.NumberText(), storedNumber);
    QCOMPARE(Form().StringGrid1()->Row(), nextRow);
    // The selection moves down only; the column chosen before the click is kept.
    QCOMPARE(Form().StringGrid1()->Col(), 3);
    // A refused entry leaves both texts in place for the user to correct, while a stored one
    // clears them for the next number.
    QCOMPARE(Form().ENome()->text(), refused ? name : QString());
    QCOMPARE(Form().ENumero()->text(), refused ? number : QString());
}

// The first click is refused and turns the label red; the second one succeeds and empties the text
// but not the colour. The message of a later, different action therefore appears in red too.
void TDirectoryEditingTest::redStaysForLaterTexts() {
    Form().ENumero()->setText("");
    Form().BInserisci()->click();
    Form().ENumero()->setText("12");
    Form().BInserisci()->click();
    // The successful entry leaves nothing painted, so the colour can be judged only once another
    // message is shown.
    QCOMPARE(Rendered::Text(*Form().Label13()), QString());

    // A file the window refuses, which brings up a message that does not come from Insert.
    fixture_->Prompts.OpenAnswer = TestDataPath(QStringLiteral("ui/no-marker.dat"));
    Form().Apri1()->trigger();
    QCOMPARE(Rendered::Text(*Form().Label13()), QStringLiteral("File non corretto"));
    QVERIFY(Rendered::Pixels(*Form().Label13(), Rendered::IsRed) > 0);
    QCOMPARE(Rendered::Pixels(*Form().Label13(), Rendered::IsDark), 0);
}

void TDirectoryEditingTest::doubleClickLoads_data() {
    QTest::addColumn<QString>("name");  // set directly into slot 4; null: start-up values
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("loadedName");
    QTest::addColumn<QString>("loadedNumber");

    // The name keeps its 12 padding blanks and the number has just the 4 cells that were set:
    // loading neither trims nor pads.
    QTest::newRow("stored slot") << "ANNA" + kBlankName.left(12) << "0123"
                                 << "ANNA" + kBlankName.left(12) << "0123";
    // A slot untouched since start-up has an empty name and 24 blank cells, and the number editor
    // receives those blanks.
    QTest::newRow("slot as at start-up") << QString() << QString() << "" << kBlankNumber;
    // A name that starts with a blank marks the slot as one to load nothing from: the number 0123
    // does not reach the editor either.
    QTest::newRow("name of 16 blanks") << kBlankName << "0123"
                                       << ""
                                       << "";
    // The first character alone decides, although a letter follows it.
    QTest::newRow("name beginning with a blank") << " X"
                                                 << "0123"
                                                 << ""
                                                 << "";
    // An empty name has no first character to be a blank, so the number is loaded as usual.
    QTest::newRow("empty name") << ""
                                << "0123"
                                << ""
                                << "0123";
}

void TDirectoryEditingTest::doubleClickLoads() {
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, loadedName);
    QFETCH(QString, loadedNumber);

    // Only the row made with QString() is null. The name "" is empty but not null, so it is still
    // written into the slot.
    if (!name.isNull()) {
        TDirectoryEntry entry;
        entry.Name = name;
        for (int i = 0; i < number.size(); ++i) {
            entry.Digits.at(i) = TDigitCell(number.at(i).unicode());
        }
        // Sets the cells as they are given, to reach states that Insert does not produce, such as
        // an unpadded name. Slot 4 is shown in row 5, the row clicked below.
        Form().NumberDirectory().SetEntry(4, entry);
    }
    // Old texts make sure that the empty results come from the double click and not from editors
    // that were empty all along.
    Form().ENome()->setText("old name");
    Form().ENumero()->setText("999");
    TDirectoryGrid* grid = Form().StringGrid1();
    // What the platform delivers for a double click.
    const QPoint cell = grid->CellRect(6, 5).center();
    // A double click includes an ordinary click first, which selects the cell, so the slot loaded
    // is the one under the mouse.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell);

    QCOMPARE(grid->Row(), 5);
    QCOMPARE(grid->Col(), 6);
    QCOMPARE(Form().ENome()->text(), loadedName);
    QCOMPARE(Form().ENumero()->text(), loadedNumber);
}

void TDirectoryEditingTest::doubleClickOnFixedCellLoadsSelectedSlot_data() {
    QTest::addColumn<QString>("fixedCell");
    QTest::newRow("header row") << "header row";
    QTest::newRow("slot-number column") << "slot-number column";
}

// The header row and the slot-number column are not cells to select. A double click there leaves
// the selection at row 5, column 6, and loads that slot, wherever along the header it falls.
void TDirectoryEditingTest::doubleClickOnFixedCellLoadsSelectedSlot() {
    QFETCH(QString, fixedCell);
    TDirectoryGrid* grid = Form().StringGrid1();
    Form().NumberDirectory().StoreEntry(4, "anna", "0123");
    grid->SetCell(5, 6);
    QHeaderView* header =
        fixedCell == "header row" ? grid->horizontalHeader() : grid->verticalHeader();
    // Sections count from 0, so 3 is the fourth column and 8 the ninth row. Neither belongs to the
    // selected cell, so loading by position would show up as a different slot.
    const QPoint cell = fixedCell == "header row"
                            ? QPoint(header->sectionViewportPosition(3) + 5, 10)
                            : QPoint(10, header->sectionViewportPosition(8) + 5);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, cell);

    QCOMPARE(grid->Row(), 5);
    QCOMPARE(grid->Col(), 6);
    // StoreEntry() upper-cases and pads: "anna" gets 12 blanks and "0123" gets 20, which the
    // editors then show in full.
    QCOMPARE(Form().ENome()->text(), QStringLiteral("ANNA            "));
    QCOMPARE(Form().ENumero()->text(), QStringLiteral("0123") + kBlankNumber.left(20));
}

void TDirectoryEditingTest::gridClick_data() {
    QTest::addColumn<TGridAction>("action");
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");

    QTest::newRow("mouse on a cell") << TGridAction::MouseOnCell << true << 3 << 4;
    // The window starts with row 1, column 1 selected. A mouse click there empties the editors
    // although the selection does not change; the last row shows that the program selecting the
    // same cell does not.
    QTest::newRow("mouse on the selected cell")
        << TGridAction::MouseOnSelectedCell << true << 1 << 1;
    QTest::newRow("mouse on the header row") << TGridAction::MouseOnHeaderRow << false << 1 << 1;
    QTest::newRow("mouse on the slot column") << TGridAction::MouseOnSlotColumn << false << 1 << 1;
    QTest::newRow("arrow key") << TGridAction::ArrowDown << true << 2 << 1;
    // A change of cell empties the editors whether it comes from the mouse, a key or the program.
    QTest::newRow("program selects another cell")
        << TGridAction::ProgramSelectsOther << true << 7 << 9;
    QTest::newRow("program selects the selected cell")
        << TGridAction::ProgramSelectsSame << false << 1 << 1;
}

void TDirectoryEditingTest::gridClick() {
    QFETCH(TGridAction, action);
    QFETCH(bool, emptied);
    QFETCH(int, row);
    QFETCH(int, col);

    TDirectoryGrid* grid = Form().StringGrid1();
    // Set after the window is up and without touching the grid, so the action below is the one
    // thing that can empty them.
    Form().ENome()->setText("name");
    Form().ENumero()->setText("123");
    switch (action) {
        case TGridAction::MouseOnCell:
            // Column 4, row 3, which the data row lists as row 3, column 4.
            ClickCell(4, 3);
            break;
        case TGridAction::MouseOnSelectedCell:
            ClickCell(1, 1);
            break;
        case TGridAction::MouseOnHeaderRow:
            QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(grid->horizontalHeader()->sectionViewportPosition(3) + 5, 10));
            break;
        case TGridAction::MouseOnSlotColumn:
            QTest::mouseClick(grid->verticalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(10, grid->verticalHeader()->sectionViewportPosition(4) + 5));
            break;
        case TGridAction::ArrowDown:
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Down);
            break;
        case TGridAction::ProgramSelectsOther:
            grid->SetCell(7, 9);
            break;
        case TGridAction::ProgramSelectsSame:
            grid->SetCell(1, 1);
            break;
    }
    QCOMPARE(grid->Row(), row);
    QCOMPARE(grid->Col(), col);
    // Both editors are emptied or kept together; one of them alone would fail.
    QCOMPARE(Form().ENome()->text().isEmpty(), emptied);
    QCOMPARE(Form().ENumero()->text().isEmpty(), emptied);
}

void TDirectoryEditingTest::numberKeyFilter_data() {
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    // Four accepted characters, then Backspace takes the 3 away: "12*" is left. Backspace is let
    // through without a beep although it sends a control character.
    QTestEventList digits;
    digits.addKeyClicks("12*3");
    digits.addKeyClick(Qt::Key_Backspace);
    QTest::newRow("digits, star and backspace pass") << digits << "12*" << 0;

    // A leading 1 shows that the filter refuses the one key and keeps what was typed before it.
    for (const char* refused : {"#", "+", "a", " "}) {
        QTestEventList keys;
        keys.addKeyClicks(QStringLiteral("1%1").arg(QLatin1String(refused)));
        QTest::newRow(qPrintable(QStringLiteral("'%1' beeps").arg(QLatin1String(refused))))
            << keys << "1" << 1;
    }

    // With Ctrl held, V arrives as a character below the blank, and the filter refuses it before
    // it can act as a paste shortcut.
    QTestEventList paste;
    paste.addKeyClick('v', Qt::ControlModifier);
    QTest::newRow("Ctrl+V is control character 22") << paste << "" << 1;

    QTestEventList enter;
    enter.addKeyClick('1');
    enter.addKeyClick(Qt::Key_Return);
    QTest::newRow("Enter is a control character") << enter << "1" << 1;

    // Left puts the caret before the 3 and Delete removes it; Home and 0 then turn "12" into
    // "012". Keys that carry no character do not reach the filter's refusal.
    QTestEventList editing;
    editing.addKeyClicks("123");
    editing.addKeyClick(Qt::Key_Left);
    editing.addKeyClick(Qt::Key_Delete);
    editing.addKeyClick(Qt::Key_Home);
    editing.addKeyClick('0');
    QTest::newRow("arrows and Delete type nothing") << editing << "012" << 0;
}

void TDirectoryEditingTest::numberKeyFilter() {
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);

    // Digits that would be acceptable in the number, so a paste that got through would be seen as
    // 999 in the editor.
    QGuiApplication::clipboard()->setText("999");
    Form().ENumero()->setFocus();
    keys.simulate(Form().ENumero());
    QCOMPARE(Form().ENumero()->text(), text);
    QCOMPARE(fixture_->Prompts.Beeps, beeps);
}

// The editor's own context menu, as a right click opens it, and its Paste item.
void TDirectoryEditingTest::PasteThroughContextMenu(QLineEdit* editor) {
    // The event is sent, not posted, and QLineEdit opens its menu without waiting for a choice.
    // The menu is therefore the active popup as soon as sendEvent() returns.
    const QPoint inside = editor->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, editor->mapToGlobal(inside));
    QApplication::sendEvent(editor, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        // Compares the start only, because the shortcut may follow the word in the item's text. It
        // relies on the English texts Qt uses when no translation is loaded.
        if (action->text().startsWith("&Paste")) {
            paste = action;
        }
    }
    QVERIFY(paste != nullptr);
    // Qt disables Paste when the clipboard has no text, so callers fill the clipboard first.
    QVERIFY(paste->isEnabled());
    paste->trigger();
    menu->close();
}

void TDirectoryEditingTest::pastedOrDroppedNumber_data() {
    QTest::addColumn<TTextArrival>("arrival");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");  // what the editor shows after "12" and the text
    QTest::addColumn<int>("beeps");

    const QString international = QStringLiteral("+39 347 1234567");
    // A refused drag is shown by the drag itself: it is not offered a place to drop, and no
    // beep sounds.
    const std::tuple<const char*, TTextArrival, int> admitting[] = {
        {"context menu", TTextArrival::ContextMenuPaste, 1},
        {"Shift+Insert", TTextArrival::ShiftInsert, 1},
        {"drop", TTextArrival::Drop, 0},
        {"input method", TTextArrival::InputMethod, 1},
    };
    // Each way of arrival is tried with the same three texts, which makes 12 rows; only the number
    // of beeps on a refusal differs.
    for (const auto& [name, arrival, refusalBeeps] : admitting) {
        // The text goes in at the caret, behind the 12 already typed.
        QTest::addRow("%s: digits and star go in", name) << arrival << "3471*567"
                                                         << "123471*567" << 0;
        // The text is taken whole or not at all: the digits in it are not picked out, and the
        // editor still shows 12.
        QTest::addRow("%s: plus and blanks refuse the whole text", name)
            << arrival << international << "12" << refusalBeeps;
        QTest::addRow("%s: a letter refuses the whole text", name) << arrival << "34a7"
                                                                   << "12" << refusalBeeps;
    }
    // Ctrl+V types control character 22, which the key filter refuses whatever the clipboard
    // holds.
    QTest::newRow("Ctrl+V: refused even for digits") << TTextArrival::CtrlV << "347"
                                                     << "12" << 1;
    QTest::newRow("Ctrl+V: refused for the international form")
        << TTextArrival::CtrlV << international << "12" << 1;
}

// What arrives is judged on the rendered editor, and on the cells Insert then stores.
void TDirectoryEditingTest::pastedOrDroppedNumber() {
    QFETCH(TTextArrival, arrival);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, beeps);

    QLineEdit* editor = Form().ENumero();
    editor->setFocus();
    // Typed text gives the refusal something to keep, and puts the caret at its end.
    QTest::keyClicks(editor, "12");
    QGuiApplication::clipboard()->setText(text);
    switch (arrival) {
        case TTextArrival::ContextMenuPaste:
            PasteThroughContextMenu(editor);
            break;
        case TTextArrival::CtrlV:
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            break;
        case TTextArrival::ShiftInsert:
            QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case TTextArrival::Drop: {
            QMimeData data;
            data.setText(text);
            // Close to the right edge, so the dropped text lands behind the 12.
            const QPoint end(editor->width() - 4, editor->height() / 2);
            QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(editor, &enter);
            // Acceptance is expected just where the text is to arrive, that is where the editor
            // ends up showing more than 12.
            QCOMPARE(enter.isAccepted(), shown != "12");
            QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, {});
            // Sent even after a refused drag, which a real drag would not do, so that the drop
            // itself is also seen to change nothing.
            QApplication::sendEvent(editor, &drop);
            break;
        }
        case TTextArrival::InputMethod: {
            QInputMethodEvent commit;
            // A commit string is how an input method delivers finished text: it reaches the editor
            // without key events and so does not pass a filter on keys.
            commit.setCommitString(text);
            QApplication::sendEvent(editor, &commit);
            break;
        }
    }

    QCOMPARE(Rendered::Text(*editor), shown);
    QCOMPARE(fixture_->Prompts.Beeps, beeps);
    Form().ENome()->setText("anna");
    QTest::mouseClick(Form().BInserisci(), Qt::LeftButton);
    // The stored cells are what was shown plus blanks up to 24: 22 after "12", 14 after
    // "123471*567".
    QCOMPARE(Form().NumberDirectory().Entry(0).NumberText(),
             shown + kBlankNumber.left(24 - shown.size()));
    // Column 1 holds the name and the digits start in column 2, so column 3 is the second digit, a
    // 2 in every row.
    QCOMPARE(Form().StringGrid1()->Cells(3, 1), QStringLiteral("2"));
}

void TDirectoryEditingTest::pastedNameKeepsItsLimit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");

    // Exactly 16 characters. The plus, the blanks and the letters that the number editor refuses
    // are all welcome in a name.
    QTest::newRow("16 characters are stored") << "+39 mario rossi!"
                                              << ""
                                              << "+39 MARIO ROSSI!";
    // The null name expected here equals the empty name that slot 0 has from the start, so nothing
    // was stored.
    QTest::newRow("17 characters are refused") << "+39 mario rossi!!"
                                               << "Nome massimo 16 caratteri!" << QString();
}

// The name editor takes any pasted text; its limit holds when Insert stores it.
void TDirectoryEditingTest::pastedNameKeepsItsLimit() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, stored);

    QGuiApplication::clipboard()->setText(name);
    PasteThroughContextMenu(Form().ENome());
    QCOMPARE(Rendered::Text(*Form().ENome()), name);
    QCOMPARE(fixture_->Prompts.Beeps, 0);
    // A number is needed for the check on the name to be reached: without one, Insert would ask
    // for the number first.
    Form().ENumero()->setFocus();
    QTest::keyClicks(Form().ENumero(), "5");
    QTest::mouseClick(Form().BInserisci(), Qt::LeftButton);
    QCOMPARE(Rendered::Text(*Form().Label13()), message);
    QCOMPARE(Form().NumberDirectory().Entry(0).Name, stored);
    QCOMPARE(Form().StringGrid1()->Cells(1, 1), stored);
}

void TDirectoryEditingTest::sortButton() {
    TNumberDirectory& directory = Form().NumberDirectory();
    // Leaves the cells empty instead of blank, which is why the slots behind the sorted ones are
    // expected to have empty numbers.
    directory.ClearAll();
    // Two entries have no name, one empty and one of 16 blanks. Sorting drops both with their
    // numbers 2 and 4, so three of the five remain.
    const std::pair<QString, QString> entries[] = {
        {"BRUNO", "1"}, {"", "2"}, {"ANNA", "3"}, {kBlankName, "4"}, {"CARLO", "5"}};
    for (int slot = 0; slot < 5; ++slot) {
        // SetName() and SetDigit() write without padding, so the names compared below are the bare
        // ones.
        directory.SetName(slot, entries[slot].first);
        directory.SetDigit(slot, 0, TDigitCell(entries[slot].second.front().unicode()));
    }
    Form().StringGrid1()->SetCell(7, 5);
    Form().ENome()->setText("name");
    Form().ENumero()->setText("123");
    Form().Label13()->setText("kept");

    // Dropping the two numbers raises a question, which the fake prompts answer with Yes unless
    // told otherwise.
    QTest::mouseClick(Form().Ordina(), Qt::LeftButton);

    const std::pair<QString, QString> sorted[] = {{"ANNA", "3"}, {"BRUNO", "1"}, {"CARLO", "5"}};
    for (int slot = 0; slot < 3; ++slot) {
        QCOMPARE(directory.Entry(slot).Name, sorted[slot].first);
        QCOMPARE(directory.Entry(slot).NumberText(), sorted[slot].second);
        QCOMPARE(Form().StringGrid1()->Cells(1, slot + 1), sorted[slot].first);
    }
    // Every slot behind the three is checked, up to the last, so an entry pushed further down
    // instead of dropped would be found.
    for (int slot = 3; slot < TNumberDirectory::SlotCount; ++slot) {
        QVERIFY(directory.Entry(slot).Name.isEmpty());
        QVERIFY(directory.Entry(slot).NumberText().isEmpty());
    }
    // After a sort the old cell would show another entry, and the selection goes back to the first
    // one.
    QCOMPARE(Form().StringGrid1()->Row(), 1);
    QCOMPARE(Form().StringGrid1()->Col(), 1);
    QCOMPARE(Form().ENome()->text(), QString());
    QCOMPARE(Form().ENumero()->text(), QString());
    // Sorting does not write to the message label, so the text set before the click is still
    // painted.
    QCOMPARE(Rendered::Text(*Form().Label13()), QStringLiteral("kept"));
}

void TDirectoryEditingTest::sortAsksBeforeDroppingNumbers_data() {
    QTest::addColumn<QString>("unnamedCells");  // what the two slots without a name hold
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("sorted");

    // The figure in the question is the number of slots that would lose digits: slots 1 and 3,
    // filled by the test.
    const QStringList question = {"Ordina eliminerà 2 numeri senza nome. Continuare?"};
    QTest::newRow("numbers without a name, Yes") << "12" << true << question << true;
    QTest::newRow("numbers without a name, No") << "12" << false << question << false;
    // One cell that is not blank is enough to make a number, wherever it stands.
    QTest::newRow("a digit among blanks counts") << "  7" << false << question << false;
    // The answer is set to No on purpose. The sort still happens, which shows that the question
    // was not asked, and its answer not used.
    QTest::newRow("blank cells only: no question") << "   " << false << QStringList() << true;
    QTest::newRow("empty cells only: no question") << "" << false << QStringList() << true;
}

// After a read every slot has digits and no name: the sort would empty the directory.
void TDirectoryEditingTest::sortAsksBeforeDroppingNumbers() {
    QFETCH(QString, unnamedCells);
    QFETCH(bool, answer);
    QFETCH(QStringList, questions);
    QFETCH(bool, sorted);

    TNumberDirectory& directory = Form().NumberDirectory();
    directory.ClearAll();
    directory.StoreEntry(0, "bruno", "1");
    directory.StoreEntry(2, "anna", "3");
    // The same cells go into two slots of different kind: slot 1 keeps the empty name from
    // ClearAll(), slot 3 gets a name of blanks below. Both must count as having no name.
    for (int slot : {1, 3}) {
        for (int cell = 0; cell < unnamedCells.size(); ++cell) {
            directory.SetDigit(slot, cell, TDigitCell(unnamedCells.at(cell).unicode()));
        }
    }
    directory.SetName(3, kBlankName);
    // A copy of all slots, to show later that a refused sort moved nothing.
    std::vector<TDirectoryEntry> before;
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        before.push_back(directory.Entry(slot));
    }
    // A cell away from the first one, so that the sort's return to row 1 can be told from a
    // selection left alone.
    Form().StringGrid1()->SetCell(7, 5);
    Form().ENome()->setText("name");
    Form().ENumero()->setText("123");
    Form().Label13()->setText("kept");
    fixture_->Prompts.Answer = answer;

    QTest::mouseClick(Form().Ordina(), Qt::LeftButton);

    QCOMPARE(fixture_->Prompts.Questions, questions);
    QCOMPARE(Rendered::Text(*Form().Label13()), QStringLiteral("kept"));
    if (sorted) {
        QCOMPARE(directory.Entry(0).Name, QStringLiteral("ANNA            "));
        QCOMPARE(directory.Entry(1).Name, QStringLiteral("BRUNO           "));
        // The slot behind the sorted entries equals a newly made entry, so nothing of the dropped
        // number remains in it.
        QCOMPARE(directory.Entry(2), TDirectoryEntry());
        QCOMPARE(Form().StringGrid1()->Row(), 1);
        return;
    }
    // After No the window is as it was: directory, selection and both editors. The question
    // therefore has to come before the first change.
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        QCOMPARE(directory.Entry(slot), before[slot]);
    }
    QCOMPARE(Form().StringGrid1()->Row(), 7);
    QCOMPARE(Form().StringGrid1()->Col(), 5);
    QCOMPARE(Form().ENome()->text(), QStringLiteral("name"));
    QCOMPARE(Form().ENumero()->text(), QStringLiteral("123"));
}

void TDirectoryEditingTest::wholeModelChangePaintsGridOnce_data() {
    QTest::addColumn<TWholeChange>("change");
    QTest::newRow("sort") << TWholeChange::Sort;
    QTest::newRow("reset") << TWholeChange::Reset;
    QTest::newRow("open") << TWholeChange::Open;
}

void TDirectoryEditingTest::wholeModelChangePaintsGridOnce() {
    QFETCH(TWholeChange, change);
    for (int slot = 0; slot < 30; ++slot) {
        // The letters run down from z to a for slots 0 to 25 and start again at z, so the entries
        // are out of order and a sort has to move them.
        Form().NumberDirectory().StoreEntry(slot, QString(1, QLatin1Char('z' - slot % 26)), "1");
    }
    // Lets the paints caused by showing the window and filling the slots happen before the counter
    // is attached.
    QTest::qWait(20);
    TPaintCounter paints(Form().StringGrid1()->viewport());
    switch (change) {
        case TWholeChange::Sort:
            Form().Ordina()->click();
            break;
        case TWholeChange::Reset:
            Form().BReset()->click();
            break;
        case TWholeChange::Open:
            fixture_->Prompts.OpenAnswer = TestDataPath(QStringLiteral("ui/two-slots.dat"));
            Form().Apri1()->trigger();
            // Shows that the file was really loaded, since a refused one could also lead to a
            // paint.
            QCOMPARE(Form().NumberDirectory().Entry(1).Name, QStringLiteral("BRUNO           "));
            break;
    }
    // Waits for the first paint, which comes from the event loop and not within the click.
    QTRY_COMPARE(paints.Count(), 1);
    // Gives a second paint time to arrive: the count could pass 1 after the line above has already
    // succeeded.
    QTest::qWait(20);
    QCOMPARE(paints.Count(), 1);
}

// Widgets, focus and the clipboard need a full application, so this suite has a main function with
// a GUI.
QTEST_MAIN(TDirectoryEditingTest)
#include "tst_directoryediting.moc"
