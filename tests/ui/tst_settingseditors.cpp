// The spin editors and the flag check list, bound to the settings both ways.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTest>

#include "FormFixture.h"
#include "ui/SpinEdit.h"

// Drives the form's spin editors and its flag check list with simulated keys and clicks, then
// compares what they show with the device settings, and also changes the settings and reads the
// editors back. init() builds a new shown form before each test and each data row, so text,
// settings and the beep count start over and rows can't affect one another. Data rows name an
// editor by its control name, which Spin() turns into the widget and Stored() into the setting
// behind it. TypeInto() replaces an editor's text through key events rather than a setter, so the
// editor's own key handling is part of what is tested.
class TSettingsEditorsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { fixture_.reset(); }

    void typing_data();
    void typing();
    void backspaceInEverySpinEditor_data();
    void backspaceInEverySpinEditor();
    void focusLossClamps_data();
    void focusLossClamps();
    void operationValuesAreClampedAndShown();
    void operationReplacesTypedText();
    void userChangeKeepsOtherEditorsText();
    void checkListToSettings();
    void settingsToCheckList();

private:
    TForm1& Form() { return *fixture_->Form; }
    TSpinEdit* Spin(const QString& name) {
        // Null when the named control is no TSpinEdit; the tests use the result unchecked, so a
        // data row must name an existing spin editor.
        return qobject_cast<TSpinEdit*>(ControlNamed(Form(), name));
    }
    void TypeInto(TSpinEdit* spin, const QString& text);
    // The setting the named editor is bound to.
    int Stored(const QString& spin) {
        const TDeviceSettings& settings = Form().DeviceSettings();
        // The last branch takes whatever name is left, here SpinEdit2. Another editor needs a
        // branch of its own, or it would be compared with CompDelay.
        return spin == "SpinVolRx"   ? settings.VolumeRx()
               : spin == "SpinVolTx" ? settings.VolumeTx()
               : spin == "SpinEdit1" ? settings.IdCode()
                                     : settings.CompDelay();
    }
    std::unique_ptr<TFormFixture> fixture_;
};

void TSettingsEditorsTest::init() {
    fixture_ = std::make_unique<TFormFixture>();
    Form().show();
    // Focus moves between controls only take effect in an active window, and focusLossClamps()
    // depends on them. A failure here makes Qt Test skip the test function.
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
}

// Replaces the editor's text as a user would: select it all, then type.
void TSettingsEditorsTest::TypeInto(TSpinEdit* spin, const QString& text) {
    spin->setFocus();
    // End drops any selection and puts the cursor last, so that Shift+Home selects back over the
    // whole text. From a cursor in the middle, Shift+Home alone would leave the tail unselected.
    QTest::keyClick(spin, Qt::Key_End);
    QTest::keyClick(spin, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(spin, text);
}

void TSettingsEditorsTest::typing_data() {
    QTest::addColumn<QTestEventList>("keys");  // typed into SpinVolRx (1..9), which shows 3
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("volumeRx");
    QTest::addColumn<int>("beeps");

    // Returns a fresh list per call, so each row appends its own keys without changing another
    // row's.
    const auto selectAll = [] {
        QTestEventList keys;
        keys.addKeyClick(Qt::Key_End);
        keys.addKeyClick(Qt::Key_Home, Qt::ShiftModifier);
        return keys;
    };
    QTestEventList digit = selectAll();
    digit.addKeyClick('7');
    QTest::newRow("digit replaces the value") << digit << "7" << 7 << 0;

    // The setting is clamped at once, 12 to 9, but the text is left alone: rewriting it on each
    // key would get in the way of typing.
    QTestEventList tooLarge = selectAll();
    tooLarge.addKeyClicks("12");
    QTest::newRow("value above the range stays while typing") << tooLarge << "12" << 9 << 0;

    QTestEventList sign = selectAll();
    sign.addKeyClicks("+5");
    QTest::newRow("plus sign spells an integer") << sign << "+5" << 5 << 0;

    // "-" may be the start of a number, so it is accepted without a beep; until it spells an
    // integer the setting holds the minimum, 1.
    QTestEventList minus = selectAll();
    minus.addKeyClick('-');
    QTest::newRow("lone minus reads as the minimum") << minus << "-" << 1 << 0;

    QTestEventList decimal = selectAll();
    decimal.addKeyClicks(QStringLiteral("5%15").arg(QLocale().decimalPoint()));
    QTest::newRow("decimal number reads as the minimum")
        << decimal << QStringLiteral("5%15").arg(QLocale().decimalPoint()) << 1 << 0;

    // The cursor stands at the end with nothing selected, so a refused key must leave "3" as it is
    // and beep once.
    for (const char* refused : {"x", " ", "*"}) {
        QTestEventList keys;
        keys.addKeyClick(Qt::Key_End);
        keys.addKeyClicks(QLatin1String(refused));
        QTest::newRow(qPrintable(QStringLiteral("'%1' beeps").arg(QLatin1String(refused))))
            << keys << "3" << 3 << 1;
    }

    // "3" becomes empty, then "6". Backspace must pass as an editing key, not be refused like the
    // characters above.
    QTestEventList backspace;
    backspace.addKeyClick(Qt::Key_End);
    backspace.addKeyClick(Qt::Key_Backspace);
    backspace.addKeyClick('6');
    QTest::newRow("Backspace corrects a typo") << backspace << "6" << 6 << 0;

    QTestEventList selectAllKey;
    selectAllKey.addKeyClick('a', Qt::ControlModifier);
    selectAllKey.addKeyClick('8');
    QTest::newRow("Ctrl+A selects the text") << selectAllKey << "8" << 8 << 0;

    // Copies "3", and End then drops the selection so that the paste appends: "33", clamped to 9.
    // The copy also replaces the "4x" that typing() puts on the clipboard; had it failed, the text
    // would end in "4x".
    QTestEventList copyPaste;
    copyPaste.addKeyClick('a', Qt::ControlModifier);
    copyPaste.addKeyClick('c', Qt::ControlModifier);
    copyPaste.addKeyClick(Qt::Key_End);
    copyPaste.addKeyClick('v', Qt::ControlModifier);
    QTest::newRow("Ctrl+C and Ctrl+V copy and paste") << copyPaste << "33" << 9 << 0;

    QTestEventList cut;
    cut.addKeyClick('a', Qt::ControlModifier);
    cut.addKeyClick('x', Qt::ControlModifier);
    QTest::newRow("Ctrl+X cuts") << cut << "" << 1 << 0;

    // "35" had clamped the setting to 9, so undo must bring back the setting as well as the text.
    QTestEventList undo;
    undo.addKeyClick(Qt::Key_End);
    undo.addKeyClick('5');
    undo.addKeyClick('z', Qt::ControlModifier);
    QTest::newRow("Ctrl+Z undoes") << undo << "3" << 3 << 0;

    // Pastes the "4x" set by typing(). The key "x" is refused when typed, yet pasted text is taken
    // whole and without a beep.
    QTestEventList paste;
    paste.addKeyClick('a', Qt::ControlModifier);
    paste.addKeyClick('v', Qt::ControlModifier);
    QTest::newRow("pasted text that spells no integer reads as the minimum")
        << paste << "4x" << 1 << 0;

    QTestEventList enter;
    enter.addKeyClick(Qt::Key_End);
    enter.addKeyClick(Qt::Key_Return);
    QTest::newRow("Enter beeps") << enter << "3" << 3 << 1;

    QTestEventList erase;
    erase.addKeyClick(Qt::Key_Home);
    erase.addKeyClick(Qt::Key_Delete);
    QTest::newRow("empty text reads as the minimum") << erase << "" << 1 << 0;

    // Two steps from the start value: 3, 4, 5.
    QTestEventList up;
    up.addKeyClick(Qt::Key_Up);
    up.addKeyClick(Qt::Key_Up);
    QTest::newRow("arrow up steps") << up << "5" << 5 << 0;

    QTestEventList pastMax = selectAll();
    pastMax.addKeyClick('9');
    pastMax.addKeyClick(Qt::Key_Up);
    QTest::newRow("arrow up stops at the maximum") << pastMax << "9" << 9 << 0;
}

void TSettingsEditorsTest::typing() {
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(int, volumeRx);
    QFETCH(int, beeps);

    // Set before the keys are played, for the row that pastes without copying first.
    QGuiApplication::clipboard()->setText("4x");
    Form().SpinVolRx()->setFocus();
    keys.simulate(Form().SpinVolRx());
    QCOMPARE(Form().SpinVolRx()->Text(), text);
    QCOMPARE(Form().DeviceSettings().VolumeRx(), volumeRx);
    // The count covers this row alone, since init() made new prompts along with the form.
    QCOMPARE(fixture_->Prompts.Beeps, beeps);
}

void TSettingsEditorsTest::backspaceInEverySpinEditor_data() {
    QTest::addColumn<QString>("spin");
    for (const char* name : {"SpinEdit1", "SpinVolRx", "SpinVolTx", "SpinEdit2"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

// "5", Backspace, "4" must end as "4" in each editor. Both digits lie within the range of each
// setting, so clamping can't hide a lost key.
void TSettingsEditorsTest::backspaceInEverySpinEditor() {
    QFETCH(QString, spin);
    TypeInto(Spin(spin), "5");
    QTest::keyClick(Spin(spin), Qt::Key_Backspace);
    QTest::keyClicks(Spin(spin), "4");
    QCOMPARE(Spin(spin)->Text(), QStringLiteral("4"));
    QCOMPARE(Stored(spin), 4);
    QCOMPARE(fixture_->Prompts.Beeps, 0);
}

void TSettingsEditorsTest::focusLossClamps_data() {
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("value");

    QTest::newRow("volume above the range") << "SpinVolRx"
                                            << "12"
                                            << "9" << 9;
    QTest::newRow("identification code below the range") << "SpinEdit1"
                                                         << "0"
                                                         << "1" << 1;
    QTest::newRow("negative delay") << "SpinEdit2"
                                    << "-3"
                                    << "0" << 0;
    // The text is rewritten only when its value is out of range: "+7" is not tidied to "7".
    QTest::newRow("value in range unchanged") << "SpinVolTx"
                                              << "+7"
                                              << "+7" << 7;
    // With no number to clamp, the text stays "-" while the setting holds the minimum.
    QTest::newRow("text that is no integer is kept") << "SpinEdit1"
                                                     << "-"
                                                     << "-" << 1;
}

void TSettingsEditorsTest::focusLossClamps() {
    QFETCH(QString, spin);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, value);

    TypeInto(Spin(spin), typed);
    // Still as typed while the editor has the focus, which shows that the change checked below
    // comes from losing it.
    QCOMPARE(Spin(spin)->Text(), typed);
    // Any other control that takes the focus would do; the name field is simply not a spin editor.
    Form().ENome()->setFocus();
    QCOMPARE(Spin(spin)->Text(), shown);
    QCOMPARE(Spin(spin)->Value(), value);
    QCOMPARE(Stored(spin), value);
}

void TSettingsEditorsTest::operationValuesAreClampedAndShown() {
    TDeviceSettings& settings = Form().DeviceSettings();
    // One value above its range, one below, one inside and one negative: 9 shows as 8, 0 as 1, 7
    // as itself and -16 as 0.
    settings.SetIdCode(9);
    settings.SetVolumeRx(0);
    settings.SetVolumeTx(7);
    settings.SetCompDelay(-16);
    QCOMPARE(Form().SpinEdit1()->Text(), QStringLiteral("8"));
    QCOMPARE(Form().SpinVolRx()->Text(), QStringLiteral("1"));
    QCOMPARE(Form().SpinVolTx()->Text(), QStringLiteral("7"));
    QCOMPARE(Form().SpinEdit2()->Text(), QStringLiteral("0"));

    // The editor's own setter clamps too, 42 to 9, without waiting for a loss of focus.
    Form().SpinVolTx()->SetValue(42);
    QCOMPARE(Form().SpinVolTx()->Text(), QStringLiteral("9"));
}

// An operation on the whole configuration refreshes the editors, even one with unfinished text:
// "12" gives way to "3", the value of the cleared settings.
void TSettingsEditorsTest::operationReplacesTypedText() {
    TypeInto(Form().SpinVolRx(), "12");
    Form().DeviceSettings().ClearForDeviceRead();
    QCOMPARE(Form().SpinVolRx()->Text(), QStringLiteral("3"));
}

// The counterpart of operationReplacesTypedText(): a change made in one control must not refresh
// the others, or "12" would turn into the stored 9 while the user is still busy with it.
void TSettingsEditorsTest::userChangeKeepsOtherEditorsText() {
    TypeInto(Form().SpinVolRx(), "12");
    QListWidget* flags = Form().CheckListBox1();
    flags->item(2)->setCheckState(Qt::Checked);
    QCOMPARE(Form().SpinVolRx()->Text(), QStringLiteral("12"));
    QVERIFY(Form().DeviceSettings().OptionFlag(2));
}

void TSettingsEditorsTest::checkListToSettings() {
    QListWidget* flags = Form().CheckListBox1();
    const QRect item = flags->visualItemRect(flags->item(5));
    // Aims at the check box, at the left end of the row: with a row 20 pixels high, 12 pixels in.
    // A click on the label would select the row without ticking it. Item views take mouse events
    // on their viewport.
    QTest::mouseClick(flags->viewport(), Qt::LeftButton, {},
                      QPoint(item.left() + item.height() / 2 + 2, item.center().y()));
    QVERIFY(Form().DeviceSettings().OptionFlag(TDeviceSettings::CreditAlarm));

    flags->setFocus();
    // Space toggles the current row, so the row must be made current first.
    flags->setCurrentRow(9);
    QTest::keyClick(flags, Qt::Key_Space);
    QVERIFY(Form().DeviceSettings().OptionFlag(TDeviceSettings::SmsResend));
    // Goes over all the flags, so a tick that also reached a neighbouring flag would show.
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        QCOMPARE(Form().DeviceSettings().OptionFlag(i), i == 5 || i == 9);
    }
}

void TSettingsEditorsTest::settingsToCheckList() {
    Form().DeviceSettings().ApplyResetDefaults();
    QListWidget* flags = Form().CheckListBox1();
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        QCOMPARE(flags->item(i)->checkState(),
                 i == TDeviceSettings::DialTone ? Qt::Checked : Qt::Unchecked);
    }
    // After the reset as a whole, a single flag set from code must reach its row as well; the
    // literal 10 below pins which row that is.
    Form().DeviceSettings().SetOptionFlag(TDeviceSettings::AutoOff24h, true);
    QCOMPARE(flags->item(10)->checkState(), Qt::Checked);
}

QTEST_MAIN(TSettingsEditorsTest)
#include "tst_settingseditors.moc"
