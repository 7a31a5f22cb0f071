/*
 * Builds the main window and carries out its operations on one shared configuration. Clicks
 * connected here run through Guarded into a handler, which changes the configuration, starts a
 * link operation or loads and saves a file. Handlers that replace much of the configuration open
 * an undo change first. A finished link operation comes back through LinkOperationEnded, which
 * moves the point that unsaved changes are measured from and performs a close put off during a
 * write. Closing passes through closeEvent, however it was asked for.
 */
#include "ui/MainUnit.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>

#include "model/DirectoryEditing.h"
#include "texts/Italian.h"
#include "ui/AutoSizeLabel.h"
#include "ui/DirectoryGrid.h"
#include "ui/ErrorGuard.h"
#include "ui/FormFonts.h"
#include "ui/NumberTextGuard.h"
#include "ui/SettingsBinding.h"
#include "ui/TypedCharacter.h"
#include "ui/UserPrompts.h"
#include "ui/WriteQuestions.h"

namespace {

const QString kUnsavedMark = QStringLiteral(" *");

// Slots the sort would drop (no name) although their cells hold more than blanks: after a
// read every slot has digits and no name.
int NumbersWithoutName(const TNumberDirectory& directory) {
    int count = 0;
    for (int slot = 0; slot < TNumberDirectory::SlotCount; ++slot) {
        const TDirectoryEntry& entry = directory.Entry(slot);
        // Adds 1 only when both conditions hold: a slot with a name, or with neither name nor
        // number, adds 0.
        count += !entry.HasName() && entry.HoldsNumber();
    }
    return count;
}

}  // namespace

// Members are built in the order the class declares them, so the gate and the configuration exist
// before the clock, port and trackers that are handed references to them. The link needs the
// labels and buttons, so it is made in the body.
TForm1::TForm1(ISerialPort& port, ILinkClock& clock, IUserPrompts& prompts, QWidget* parent)
    : QMainWindow(parent),
      prompts_(prompts),
      clock_(clock, gate_),
      port_(port, gate_),
      configFile_(configuration_),
      unsaved_(configuration_) {
    FormFonts::InstallSubstitutes();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Italian::Title());
    setWindowIcon(QIcon(QStringLiteral(":/dorvanex.png")));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(FormFonts::Default());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client_);
    // The order matters: CreateLink copies the control pointers into the view's widget set, and
    // ConnectHandlers uses both controls and menu actions, which would still be null if it ran
    // earlier.
    CreateControls();
    CreateLink();
    CreateMenu();
    // Fixed size: the window cannot be resized by dragging, and the controls never move.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetTabOrder();
    ConnectHandlers();

    // An error during startup is shown and the window is still built. Keep follows in either case,
    // so the startup values do not count as unsaved changes.
    Guarded([this] { FormCreate(); });
    unsaved_.Keep();
}

// The controls go before the model they show: a focused editor that is destroyed reports
// losing the focus, and its binding would otherwise store into settings already gone.
TForm1::~TForm1() {
    delete settingsBinding_;
    delete client_;
}

void TForm1::CreateLink() {
    const TFormLinkWidgets widgets{
        .Window = this,
        .Label13 = label13_,
        .Label17 = label17_,
        .Label18 = label18_,
        .LabelCom = labelCom_,
        .ProgressBar1 = progressBar1_,
        .ProgressBar2 = progressBar2_,
        .Bleggi = bleggi_,
        .BScrivi = bScrivi_,
        .BCom = bCom_,
        .ENome = eNome_,
        .ENumero = eNumero_,
    };
    linkView_ = std::make_unique<TFormLinkView>(
        widgets, configuration_, prompts_,
        [this](TLinkOutcome outcome, const TConfigurationSnapshot* written) {
            LinkOperationEnded(outcome, written);
        });
    // The link is handed the view, so the view is made first; as the later member, the link is
    // also destroyed first.
    link_ = std::make_unique<TDeviceLink>(port_, clock_, *linkView_, configuration_);
}

bool TForm1::Guarded(const std::function<void()>& handler) {
    return RunGuarded(prompts_, handler);
}

void TForm1::ConnectHandlers() {
    const auto onClick = [this](QPushButton* button, std::function<void()> handler) {
        connect(button, &QPushButton::clicked, this,
                [this, handler = std::move(handler)] { Guarded(handler); });
    };
    onClick(bReset_, [this] { BResetClick(); });
    onClick(bleggi_, [this] { BleggiClick(); });
    onClick(bScrivi_, [this] { BScriviClick(); });
    onClick(bCom_, [this] { BComClick(); });
    onClick(bleggiGSM_, [this] { BleggiGSMClick(); });
    onClick(bInserisci_, [this] { BInserisciClick(); });
    onClick(ordina_, [this] { BOrdinaClick(); });

    const auto onTriggered = [this](QAction* action, std::function<void()> handler) {
        connect(action, &QAction::triggered, this,
                [this, handler = std::move(handler)] { Guarded(handler); });
    };
    onTriggered(apri1_, [this] { ApriFileClick(); });
    onTriggered(salva1_, [this] { SalvaFileClick(); });
    onTriggered(esci1_, [this] { Esci1Click(); });
    onTriggered(annulla1_, [this] { Annulla1Click(); });
    // Nothing here disables the action again: once a first change can be undone it stays enabled.
    connect(&undo_, &TUndoSlot::BecameAvailable, annulla1_,
            [this] { annulla1_->setEnabled(true); });
    connect(&unsaved_, &TUnsavedChanges::PresenceChanged, this, &TForm1::ShowUnsavedMark);

    connect(stringGrid1_, &TDirectoryGrid::CellClicked, this,
            [this] { Guarded([this] { StringGrid1Click(); }); });
    connect(stringGrid1_, &TDirectoryGrid::CellDoubleClicked, this,
            [this] { Guarded([this] { StringGrid1DblClick(); }); });
    eNumero_->installEventFilter(this);
    new TNumberTextGuard(eNumero_, [this] { prompts_.Beep(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eNumero_ && event->type() == QEvent::KeyPress) {
        // A null key means the press types no character, and it goes on to the editor untouched.
        // Otherwise ENumeroKeyPress may clear the key, and returning true then keeps the press
        // from the editor.
        QChar key = TypedCharacter(*static_cast<QKeyEvent*>(event));
        if (!key.isNull()) {
            Guarded([&] { ENumeroKeyPress(key); });
            if (key.isNull()) {
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) {
        return;
    }
    shownOnce_ = true;
    // Centred on the first show only, so a window hidden and shown again stays where the user put
    // it. The frame is moved, not the client area, so title bar and borders count in the centring.
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Refused from the start, so each early return below leaves the window open; only the accept
    // near the end lets it go.
    event->ignore();
    // A second close request while the question is still open is dropped instead of asking twice.
    if (askingToClose_) {
        return;
    }
    // A question between two blocks would hold the dialer past its pause: the window closes
    // once the write has ended instead.
    if (linkView_->BetweenWriteBlocks()) {
        closeAfterWrite_ = true;
        label13_->setText(Italian::CloseAfterWrite());
        return;
    }
    if (!MayClose()) {
        return;
    }
    // With a FormClose that keeps failing, the first attempt sets closeFailed_ and leaves the
    // window open; the second finds it set and accepts.
    const bool closed = Guarded([this] { FormClose(); });
    if (closed || closeFailed_) {
        event->accept();
        return;
    }
    closeFailed_ = true;
}

// Asks about unsaved changes; true when the window may close.
bool TForm1::MayClose() {
    if (!unsaved_.Present()) {
        return true;
    }
    // The rollback clears the flag on each way out, an exception included; left set, it would
    // block later closes.
    const QScopedValueRollback asking(askingToClose_, true);
    switch (prompts_.AskYesNoCancel(Italian::SaveChangesQuestion())) {
        case IUserPrompts::TAnswer::Yes: {
            // Stays false when the dialog is cancelled or the save throws, so the window then
            // stays open with its changes.
            bool saved = false;
            Guarded([&] { saved = SaveThroughDialog(); });
            return saved;
        }
        case IUserPrompts::TAnswer::No:
            return true;
        case IUserPrompts::TAnswer::Cancel:
            break;
    }
    return false;
}

void TForm1::ShowUnsavedMark(bool unsaved) {
    setWindowTitle(unsaved ? Italian::Title() + kUnsavedMark : Italian::Title());
}

void TForm1::LinkOperationEnded(TLinkOutcome outcome, const TConfigurationSnapshot* written) {
    if (outcome == TLinkOutcome::Done) {
        // After a write the reference point is the configuration that was sent, not the one held
        // now, which may have been edited meanwhile.
        if (written != nullptr) {
            unsaved_.Keep(*written);
        } else {
            unsaved_.Keep();
        }
    }
    // Runs for any outcome, so a write that failed also lets the waiting close go ahead. The call
    // is queued so that the link's own call can return before closeEvent runs.
    if (closeAfterWrite_) {
        closeAfterWrite_ = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void TForm1::FormCreate() {
    link_->FormCreate();
    linkView_->SetTransferProgress(0);
    configuration_.ApplyStartupValues();
    eNome_->clear();
    eNumero_->clear();
    bReset_->setFocus();
}

void TForm1::FormClose() {
    link_->FormClose();
    configFile_.CloseIfOpen();
}

void TForm1::BResetClick() {
    const TUndoSlot::TChange change(undo_, configuration_);
    link_->BResetClick();
    // Reached only if the reset did not throw; after a failure the note about the damaged file
    // stays.
    loadedDamage_.reset();
}

// The read empties settings and numbers now and fills them when the image has arrived: what
// "Annulla" brings back is the configuration before this click, whether the read completes,
// fails or finds the dialer's memory empty.
void TForm1::BleggiClick() {
    TUndoSlot::TChange change(undo_, configuration_);
    link_->BleggiClick();
    // Skipped, like the line after it, when starting the read throws.
    change.Keep();
    loadedDamage_.reset();
}

void TForm1::BScriviClick() {
    // The damage noted at opening takes part in the question; a refusal ends here, before the link
    // is touched.
    if (!ConfirmWrite(configuration_.Directory, loadedDamage_, prompts_)) {
        return;
    }
    link_->BScriviClick();
}

void TForm1::BComClick() {
    link_->BComClick();
}

void TForm1::BleggiGSMClick() {
    link_->BleggiGSMClick();
}

void TForm1::ShowInsertFailure(const QString& message) {
    // Red from the first failure on, for every later text of the status line too.
    QPalette palette = label13_->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label13_->setPalette(palette);
    label13_->setText(message);
}

void TForm1::BInserisciClick() {
    const TInsertCheck check = CheckInsert(eNome_->text(), eNumero_->text());
    if (check != TInsertCheck::Passed) {
        ShowInsertFailure(InsertCheckMessage(check));
        if (check == TInsertCheck::NumberMissing) {
            eNumero_->setFocus();
        }
        return;
    }
    // Grid rows run one ahead of slots: row 1 stores to slot 0, row 2 to slot 1.
    const int row = stringGrid1_->Row();
    label13_->clear();
    configuration_.Directory.StoreEntry(row - 1, eNome_->text(), eNumero_->text());
    // On the last row the selection stays put, so a further insert there overwrites the same slot.
    if (row < TDirectoryGrid::RowCount - 1) {
        stringGrid1_->SetCell(row + 1, stringGrid1_->Col());
    }
    eNome_->setFocus();
    eNumero_->clear();
    eNome_->clear();
}

void TForm1::BOrdinaClick() {
    const TUndoSlot::TChange change(undo_, configuration_);
    const int dropped = NumbersWithoutName(configuration_.Directory);
    // With 3 such slots the question names 3 and a no leaves the directory unsorted; with 0 the
    // sort runs unasked.
    if (dropped > 0 && !prompts_.AskYesNo(Italian::SortDropsQuestion().arg(dropped))) {
        return;
    }
    configuration_.Directory.SortByName();
    stringGrid1_->SetCell(1, stringGrid1_->Col());
    stringGrid1_->SetCell(1, 1);
    update();
}

void TForm1::StringGrid1Click() {
    eNome_->clear();
    eNumero_->clear();
}

void TForm1::StringGrid1DblClick() {
    eNome_->clear();
    eNumero_->clear();
    const TDirectoryEntry& entry = configuration_.Directory.Entry(stringGrid1_->Row() - 1);
    eNome_->setText(entry.Name);
    eNumero_->setText(entry.NumberText());
    // The text is read back from the editor, so the test sees what it really holds. A name
    // starting with a blank empties both fields, while an empty name leaves the number shown.
    const QString name = eNome_->text();
    if (!name.isEmpty() && name.front() == QLatin1Char(' ')) {
        eNome_->clear();
        eNumero_->clear();
    }
}

void TForm1::ENumeroKeyPress(QChar& key) {
    // Backspace edits the number; any other character must be one a number may hold.
    const bool passes = key == QChar(8) || IsNumberCharacter(key);
    if (!passes) {
        // The null character tells eventFilter to swallow the press.
        key = QChar();
        prompts_.Beep();
    }
}

void TForm1::ApriFileClick() {
    const TUndoSlot::TChange change(undo_, configuration_);
    // The fields are emptied before the dialog opens, so they stay empty even if it is cancelled.
    eNome_->clear();
    eNumero_->clear();
    const QString path = prompts_.OpenFileName();
    if (path.isEmpty()) {
        return;
    }
    if (!configFile_.LoadConfig(path)) {
        label13_->setText(Italian::FileRejected());
        return;
    }
    fileName_ = path;
    unsaved_.Keep();
    // Loaded by the reading rules as ever; the check on the same bytes says whether what was
    // loaded is what the file seems to say.
    const QList<TDatFinding>& findings = configFile_.LoadedFindings();
    if (findings.isEmpty()) {
        loadedDamage_.reset();
        return;
    }
    // Stored before the warning is shown, so a later write can ask about it. Only the first
    // finding is kept.
    loadedDamage_ = findings.constFirst();
    prompts_.ShowWarning(DamagedFileWarning(*loadedDamage_));
}

void TForm1::SalvaFileClick() {
    SaveThroughDialog();
}

// True once the configuration is in the file the user chose; false when the dialog was
// cancelled.
bool TForm1::SaveThroughDialog() {
    const QString path = prompts_.SaveFileName();
    if (path.isEmpty()) {
        return false;
    }
    // If this throws, the file name and the unsaved state stay as they were.
    configFile_.SaveConfig(path);
    fileName_ = path;
    unsaved_.Keep();
    return true;
}

void TForm1::Esci1Click() {
    // Goes through closeEvent, so the menu entry asks the same questions as the window's close
    // button.
    close();
}

void TForm1::Annulla1Click() {
    undo_.TakeBack(configuration_);
}
