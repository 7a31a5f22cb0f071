/*
 * Joins editors and settings by two paths: a user's edit goes through StoreFromUser into the
 * settings, and their Changed signal goes through ShowSettings back to the editors.
 * storingFromUser_ is set during a store, so the Changed it causes does not rewrite the text being
 * typed.
 */
#include "ui/SettingsBinding.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "model/DeviceSettings.h"
#include "ui/SpinEdit.h"

TSettingsBinding::TSettingsBinding(TDeviceSettings& settings, const TEditors& editors,
                                   QObject* parent)
    : QObject(parent), settings_(settings), editors_(editors) {
    for (const SettingsTable::TSettingRow& row : SettingsTable::Settings) {
        const TDeviceSettings::TSetting setting = row.Setting;
        connect(editors_.Settings.at(int(setting)), &TSpinEdit::ValueEdited, this,
                [this, setting](int value) {
                    StoreFromUser([this, setting, value] { settings_.SetValue(setting, value); });
                });
    }
    connect(editors_.Flags, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int index = editors_.Flags->row(item);
        const bool on = item->checkState() == Qt::Checked;
        StoreFromUser([this, index, on] { settings_.SetOptionFlag(index, on); });
    });
    connect(&settings_, &TDeviceSettings::Changed, this, [this] {
        if (!storingFromUser_) {
            ShowSettings();
        }
    });
    ShowSettings();
}

void TSettingsBinding::ShowSettings() {
    for (const SettingsTable::TSettingRow& row : SettingsTable::Settings) {
        editors_.Settings.at(int(row.Setting))->SetValue(settings_.Value(row.Setting));
    }
    // setCheckState emits itemChanged, which would send every flag shown here back to the settings
    // as a user's tick. The spin editors need no blocker, since their SetValue emits no
    // ValueEdited.
    const QSignalBlocker blocker(editors_.Flags);
    for (int i = 0; i < editors_.Flags->count(); ++i) {
        editors_.Flags->item(i)->setCheckState(settings_.OptionFlag(i) ? Qt::Checked
                                                                       : Qt::Unchecked);
    }
}

void TSettingsBinding::StoreFromUser(const std::function<void()>& store) {
    storingFromUser_ = true;
    store();
    storingFromUser_ = false;
}
