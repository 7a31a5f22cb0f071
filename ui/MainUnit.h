#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>

#include "file/ConfigFile.h"
#include "link/DeviceLink.h"
#include "model/Configuration.h"
#include "ui/FormLinkView.h"
#include "ui/GuardedClock.h"
#include "ui/GuardedPort.h"
#include "ui/UndoSlot.h"
#include "ui/UnsavedChanges.h"
#include "ui/WaitGate.h"

class ILinkClock;
class ISerialPort;
class IUserPrompts;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class TAutoSizeLabel;
class TDirectoryGrid;
class TSettingsBinding;
class TSpinEdit;
class TToolsMenu;

// The one window of the tool. It owns the whole run's state (settings, directory, link and
// configuration file) and its handlers are the tool's operations. Every handler runs through
// one error guard: an error that leaves it is shown in the error box and the window carries on.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 994;
    static constexpr int ClientHeight = 653;

    TForm1(ISerialPort& port, ILinkClock& clock, IUserPrompts& prompts, QWidget* parent = nullptr);
    ~TForm1() override;

    TConfiguration& Configuration() { return configuration_; }
    TDeviceSettings& DeviceSettings() { return configuration_.Settings; }
    TNumberDirectory& NumberDirectory() { return configuration_.Directory; }
    TDeviceLink& DeviceLink() { return *link_; }
    TConfigFile& ConfigFile() { return configFile_; }

    // The client area below the menu bar, parent of every control.
    QWidget* ClientArea() const { return client_; }

    QFrame* Bevel2() const { return bevel2_; }
    TAutoSizeLabel* Label11() const { return label11_; }
    QLabel* Label13() const { return label13_; }
    TAutoSizeLabel* Label16() const { return label16_; }
    TAutoSizeLabel* Label22() const { return label22_; }
    TAutoSizeLabel* Label5() const { return label5_; }
    TAutoSizeLabel* Label14() const { return label14_; }
    TAutoSizeLabel* LabelCom() const { return labelCom_; }
    TAutoSizeLabel* Label2() const { return label2_; }
    TAutoSizeLabel* Label6() const { return label6_; }
    TAutoSizeLabel* Label17() const { return label17_; }
    TAutoSizeLabel* Label18() const { return label18_; }
    TAutoSizeLabel* Label1() const { return label1_; }
    QPushButton* BReset() const { return bReset_; }
    QPushButton* Bleggi() const { return bleggi_; }
    QPushButton* BCom() const { return bCom_; }
    QPushButton* BScrivi() const { return bScrivi_; }
    QListWidget* CheckListBox1() const { return checkListBox1_; }
    TSpinEdit* SpinVolRx() const { return spinVolRx_; }
    TSpinEdit* SpinVolTx() const { return spinVolTx_; }
    QProgressBar* ProgressBar1() const { return progressBar1_; }
    TSpinEdit* SpinEdit2() const { return spinEdit2_; }
    TSpinEdit* SpinEdit1() const { return spinEdit1_; }
    TDirectoryGrid* StringGrid1() const { return stringGrid1_; }
    QLineEdit* ENome() const { return eNome_; }
    QLineEdit* ENumero() const { return eNumero_; }
    QPushButton* BInserisci() const { return bInserisci_; }
    QProgressBar* ProgressBar2() const { return progressBar2_; }
    QPushButton* BleggiGSM() const { return bleggiGSM_; }
    QPushButton* Ordina() const { return ordina_; }

    QMenu* File1() const { return file1_; }
    QAction* Apri1() const { return apri1_; }
    QAction* Salva1() const { return salva1_; }
    QAction* Esci1() const { return esci1_; }
    QMenu* Modifica1() const { return modifica1_; }
    QAction* Annulla1() const { return annulla1_; }
    TToolsMenu* Tools() const { return tools_; }

    // The handlers. Each is also reachable through its control; tests call them directly
    // only where no control raises the event.
    void FormCreate();
    void FormClose();
    void BResetClick();
    void BleggiClick();
    void BScriviClick();
    void BComClick();
    void BleggiGSMClick();
    void BInserisciClick();
    void BOrdinaClick();
    void StringGrid1Click();
    void StringGrid1DblClick();
    // Clears `key` (to a null character) when the character must not reach ENumero.
    void ENumeroKeyPress(QChar& key);
    void ApriFileClick();
    void SalvaFileClick();
    void Esci1Click();
    void Annulla1Click();

    // How a link operation ended; `written` is the configuration a write sent, null for any
    // other operation.
    void LinkOperationEnded(TLinkOutcome outcome, const TConfigurationSnapshot* written);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // The link and the view it writes, once the controls exist.
    void CreateLink();
    void CreateMenu();
    void SetTabOrder();
    void ConnectHandlers();
    bool Guarded(const std::function<void()>& handler);
    void ShowInsertFailure(const QString& message);
    void ShowUnsavedMark(bool unsaved);
    bool MayClose();
    bool SaveThroughDialog();

    IUserPrompts& prompts_;
    TConfiguration configuration_;
    TWaitGate gate_;
    TGuardedClock clock_;
    TGuardedPort port_;
    std::unique_ptr<TFormLinkView> linkView_;
    std::unique_ptr<TDeviceLink> link_;
    TConfigFile configFile_;
    TUndoSlot undo_;
    TUnsavedChanges unsaved_;

    QWidget* client_ = nullptr;
    QFrame* bevel2_ = nullptr;
    TAutoSizeLabel* label11_ = nullptr;
    QLabel* label13_ = nullptr;
    TAutoSizeLabel* label16_ = nullptr;
    TAutoSizeLabel* label22_ = nullptr;
    TAutoSizeLabel* label5_ = nullptr;
    TAutoSizeLabel* label14_ = nullptr;
    TAutoSizeLabel* labelCom_ = nullptr;
    TAutoSizeLabel* label2_ = nullptr;
    TAutoSizeLabel* label6_ = nullptr;
    TAutoSizeLabel* label17_ = nullptr;
    TAutoSizeLabel* label18_ = nullptr;
    TAutoSizeLabel* label1_ = nullptr;
    QPushButton* bReset_ = nullptr;
    QPushButton* bleggi_ = nullptr;
    QPushButton* bCom_ = nullptr;
    QPushButton* bScrivi_ = nullptr;
    QListWidget* checkListBox1_ = nullptr;
    TSpinEdit* spinVolRx_ = nullptr;
    TSpinEdit* spinVolTx_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    TSpinEdit* spinEdit2_ = nullptr;
    TSpinEdit* spinEdit1_ = nullptr;
    TDirectoryGrid* stringGrid1_ = nullptr;
    QLineEdit* eNome_ = nullptr;
    QLineEdit* eNumero_ = nullptr;
    QPushButton* bInserisci_ = nullptr;
    QProgressBar* progressBar2_ = nullptr;
    QPushButton* bleggiGSM_ = nullptr;
    QPushButton* ordina_ = nullptr;
    QMenu* file1_ = nullptr;
    QAction* apri1_ = nullptr;
    QAction* salva1_ = nullptr;
    QAction* esci1_ = nullptr;
    QMenu* modifica1_ = nullptr;
    QAction* annulla1_ = nullptr;
    TToolsMenu* tools_ = nullptr;
    TSettingsBinding* settingsBinding_ = nullptr;

    // The file last opened or saved, which heads the printed sheet; empty until then.
    QString fileName_;

    // The first problem CheckDat found in the file the configuration was opened from. Set by
    // "Apri"; a refused file leaves it as it was (the settings it did not replace stay); ended
    // by "Apri" of a good file and by "Reset" and "Leggi" once they have replaced what the file
    // gave. A save keeps it: the saved file is well formed but holds what the damaged one gave.
    std::optional<TDatFinding> loadedDamage_;

    bool shownOnce_ = false;
    // After a close that failed, the next attempt closes the window even if it fails again:
    // a port that can no longer be closed must not keep the program running.
    bool closeFailed_ = false;
    bool askingToClose_ = false;
    // A close asked for between the blocks of a write waits for the write's end.
    bool closeAfterWrite_ = false;
};
