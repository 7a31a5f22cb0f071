// The window's design: every control with its name, place, size, text, font and tab order.
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

#include "link/DeviceLink.h"
#include "model/DeviceSettings.h"
#include "texts/Italian.h"
#include "ui/AutoSizeLabel.h"
#include "ui/DirectoryGrid.h"
#include "ui/FormFonts.h"
#include "ui/MainUnit.h"
#include "ui/SettingsBinding.h"
#include "ui/SpinEdit.h"
#include "ui/ToolsMenu.h"
#include "ui/UserPrompts.h"

namespace {

// Pixels per row: in the 166-pixel-high list of CreateControls, 12 rows take 156 and leave the
// rest for the frame.
constexpr int kFlagItemHeight = 13;

// Returns the widget with its own type, so creating, naming and placing it fit in one assignment.
// The parent is whatever the constructor was given; the geometry is in that parent's coordinates.
template <typename TWidget>
TWidget* Place(TWidget* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// The font goes in before the caption, so anything SetCaption measures is measured in the font
// that will be painted.
TAutoSizeLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text,
                          const QFont& font,
                          TAutoSizeLabel::TAnchor anchor = TAutoSizeLabel::TAnchor::Left) {
    auto* label = Place(new TAutoSizeLabel(anchor, parent), name, geometry);
    label->setFont(font);
    label->SetCaption(text);
    return label;
}

// Auto-default is off so that a focused button never becomes a dialog's default button, the one
// Return presses. An empty hint leaves the button without a tooltip.
QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const QString& text,
                        const QString& hint = QString()) {
    auto* button = Place(new QPushButton(text, parent), name, geometry);
    button->setAutoDefault(false);
    if (!hint.isEmpty()) {
        button->setToolTip(hint);
    }
    return button;
}

// The maximum has to be above 0: with a range of 0 to 0 Qt shows a moving busy indicator instead
// of a position.
QProgressBar* MakeBar(QWidget* parent, const char* name, QRect geometry, int maximum) {
    auto* bar = Place(new QProgressBar(parent), name, geometry);
    bar->setRange(0, maximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QString SettingCaption(SettingsTable::TSetting setting) {
    return SettingsTable::Row(setting).Caption.toString();
}

// The limits come from the same table row as the label's caption (SettingCaption), so a changed
// range needs no edit here. Each editor keeps its own copy of the beep function.
TSpinEdit* MakeSpinEdit(QWidget* parent, const char* name, QRect geometry,
                        SettingsTable::TSetting setting, std::function<void()> beep) {
    const SettingsTable::TRange range = SettingsTable::Row(setting).Range;
    return Place(new TSpinEdit(range.Min, range.Max, std::move(beep), parent), name, geometry);
}

// Constructing an item with the list as parent appends it, so row i is flag i. TSettingsBinding
// stores and shows flags by row number; sorting the list or inserting another item would tie ticks
// to the wrong flags.
QListWidget* MakeFlagList(QWidget* parent, QRect geometry) {
    auto* list = Place(new QListWidget(parent), "CheckListBox1", geometry);
    list->setUniformItemSizes(true);
    for (int i = 0; i < TDeviceSettings::FlagCount; ++i) {
        auto* item = new QListWidgetItem(TDeviceSettings::FlagCaption(i), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(0, kFlagItemHeight));
    }
    return list;
}

}  // namespace

// Needs client_ and configuration_ in place, since the controls are children of the first and the
// grid and the settings binding are built on the second. It has to run before SetTabOrder, which
// uses the pointers set here. The beep function reaches prompts_ through `this`, so it may be
// called only while the form exists.
void TForm1::CreateControls() {
    using TAnchor = TAutoSizeLabel::TAnchor;
    using SettingsTable::TSetting;
    const auto beep = [this] { prompts_.Beep(); };
    QWidget* c = client_;

    // Created before the controls that stand on it: later siblings are stacked above earlier ones,
    // so the buttons at y 53 stay visible and clickable over the frame, which spans y 46 to 86.
    bevel2_ = Place(new QFrame(c), "Bevel2", {15, 46, 435, 41});
    bevel2_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label11_ = MakeLabel(c, "Label11", {287, 134, 132, 24}, Italian::ConfigurationCaption(),
                         FormFonts::F1());
    // A plain label with a fixed box as wide as the bevel (435 pixels from x 15), so a message is
    // centred under it whatever its length.
    label13_ = Place(new QLabel(c), "Label13", {15, 93, 435, 19});
    label13_->setFont(FormFonts::F1());
    // Without this Qt would guess the format, and a message holding markup characters could be
    // shown as rich text.
    label13_->setTextFormat(Qt::PlainText);
    label13_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // On the button face a label would paint with the button-text role; the status line
    // paints in the window-text colour, which the insert messages turn red.
    label13_->setForegroundRole(QPalette::WindowText);
    label16_ = MakeLabel(c, "Label16", {123, 146, 93, 20}, SettingCaption(TSetting::VolumeTx),
                         FormFonts::F2(), TAnchor::Right);
    label22_ = MakeLabel(c, "Label22", {142, 362, 167, 20}, SettingCaption(TSetting::IdCode),
                         FormFonts::F2());
    label5_ = MakeLabel(c, "Label5", {20, 246, 116, 20}, SettingCaption(TSetting::CompDelay),
                        FormFonts::F2());
    label14_ = MakeLabel(c, "Label14", {21, 146, 96, 20}, SettingCaption(TSetting::VolumeRx),
                         FormFonts::F2(), TAnchor::Right);
    labelCom_ = MakeLabel(c, "LabelCom", {71, 55, 47, 20}, Italian::PortCaption(), FormFonts::F2(),
                          TAnchor::Right);
    label2_ =
        MakeLabel(c, "Label2", {473, 8, 40, 16}, Italian::NameEditorCaption(), FormFonts::F3());
    label6_ =
        MakeLabel(c, "Label6", {695, 8, 57, 16}, Italian::NumberEditorCaption(), FormFonts::F3());
    label17_ = MakeLabel(c, "Label17", {124, 55, 111, 20}, Italian::LinkDown(), FormFonts::F2());
    label18_ =
        MakeLabel(c, "Label18", {74, 625, 76, 16}, Italian::SignalCaption(), FormFonts::F3());
    label1_ =
        MakeLabel(c, "Label1", {715, 46, 143, 24}, Italian::DirectoryCaption(), FormFonts::F1());

    bReset_ =
        MakeButton(c, "BReset", {259, 53, 50, 25}, Italian::ResetButton(), Italian::ResetHint());
    bleggi_ =
        MakeButton(c, "Bleggi", {329, 53, 45, 25}, Italian::ReadButton(), Italian::ReadHint());
    bCom_ = MakeButton(c, "BCom", {17, 53, 48, 25}, Italian::PortButton());
    bScrivi_ =
        MakeButton(c, "BScrivi", {399, 53, 45, 25}, Italian::WriteButton(), Italian::WriteHint());
    checkListBox1_ = MakeFlagList(c, {234, 158, 222, 166});

    // The binding at the end of this method takes the four spin editors by TSetting index, not in
    // the order they are created: spinEdit1_ (IdCode), spinVolRx_, spinVolTx_, spinEdit2_
    // (CompDelay). All have the same type, so a swap there would compile and show one setting in
    // another's editor.
    spinVolRx_ = MakeSpinEdit(c, "SpinVolRx", {44, 170, 50, 34}, TSetting::VolumeRx, beep);
    spinVolTx_ = MakeSpinEdit(c, "SpinVolTx", {142, 172, 50, 34}, TSetting::VolumeTx, beep);
    progressBar1_ =
        MakeBar(c, "ProgressBar1", {15, 22, 435, 25}, TDeviceLink::TransferProgressMaximum);
    spinEdit2_ = MakeSpinEdit(c, "SpinEdit2", {142, 240, 50, 34}, TSetting::CompDelay, beep);
    spinEdit1_ = MakeSpinEdit(c, "SpinEdit1", {315, 351, 50, 34}, TSetting::IdCode, beep);
    for (TSpinEdit* spin : {spinVolRx_, spinVolTx_, spinEdit2_, spinEdit1_}) {
        spin->setFont(FormFonts::F1());
    }

    stringGrid1_ =
        Place(new TDirectoryGrid(configuration_.Directory, c), "StringGrid1", {472, 72, 514, 573});
    stringGrid1_->setFont(FormFonts::F4());
    eNome_ = Place(new QLineEdit(c), "ENome", {473, 24, 172, 24});
    eNumero_ = Place(new QLineEdit(c), "ENumero", {695, 24, 203, 24});
    for (QLineEdit* edit : {eNome_, eNumero_}) {
        edit->setFont(FormFonts::F3());
    }
    bInserisci_ = MakeButton(c, "BInserisci", {904, 27, 57, 20}, Italian::InsertButton());
    progressBar2_ = MakeBar(c, "ProgressBar2", {193, 620, 263, 25}, 100);
    SetSignalBarColour(*progressBar2_);
    bleggiGSM_ = MakeButton(c, "BleggiGSM", {15, 620, 48, 25}, Italian::ReadButton());
    ordina_ = MakeButton(c, "Ordina", {528, 50, 57, 20}, Italian::SortButton());

    // The editors show the settings from the start: the design's values are the start-up ones.
    settingsBinding_ = new TSettingsBinding(
        configuration_.Settings, {{spinEdit1_, spinVolRx_, spinVolTx_, spinEdit2_}, checkListBox1_},
        this);
}

void TForm1::CreateMenu() {
    file1_ = menuBar()->addMenu(Italian::FileMenu());
    file1_->setObjectName(QStringLiteral("File1"));
    apri1_ = file1_->addAction(Italian::OpenItem());
    apri1_->setObjectName(QStringLiteral("Apri1"));
    file1_->addAction(QString());
    salva1_ = file1_->addAction(Italian::SaveItem());
    salva1_->setObjectName(QStringLiteral("Salva1"));
    file1_->addAction(QString());
    esci1_ = file1_->addAction(Italian::ExitItem());
    esci1_->setObjectName(QStringLiteral("Esci1"));

    modifica1_ = menuBar()->addMenu(Italian::EditMenu());
    modifica1_->setObjectName(QStringLiteral("Modifica1"));
    annulla1_ = modifica1_->addAction(Italian::UndoItem());
    annulla1_->setObjectName(QStringLiteral("Annulla1"));
    annulla1_->setShortcut(QKeySequence::Undo);
    // Nothing to take back until an operation has replaced the configuration.
    annulla1_->setEnabled(false);

    // The file name goes in as a function rather than a string, so a tool run later gets the name
    // the window has at that moment, not the one it had when the menu was built.
    tools_ = new TToolsMenu(*menuBar(),
                            {configuration_, prompts_, undo_, [this] { return fileName_; }}, this);
}

// Follows the order of this array, not the positions on screen: bCom_ is the leftmost button of
// its row but comes third. A new control that should be reached in a set place has to be added
// here too.
void TForm1::SetTabOrder() {
    QWidget* const order[] = {bReset_,    bleggi_,    bCom_,       bScrivi_,   checkListBox1_,
                              spinVolRx_, spinVolTx_, spinEdit2_,  spinEdit1_, stringGrid1_,
                              eNome_,     eNumero_,   bInserisci_, bleggiGSM_, ordina_};
    // Links neighbours from first to last, so 15 controls make 14 calls. The direction matters, as
    // each call places the second widget after the first, which must already be in its place.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget::setTabOrder(order[i], order[i + 1]);
    }
}
