#include "ui/SettingsBinding.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "model/DeviceSettings.h"
#include "ui/SpinEdit.h"

TSettingsBinding::TSettingsBinding(TDeviceSettings& settings, const TEditors& editors,
                                   QObject* parent)
    : QObject(parent), settings_(settings), editors_(editors) {
    Bind(editors_.IdCode, &TDeviceSettings::SetIdCode);
    Bind(editors_.VolumeRx, &TDeviceSettings::SetVolumeRx);
    Bind(editors_.VolumeTx, &TDeviceSettings::SetVolumeTx);
    Bind(editors_.CompDelay, &TDeviceSettings::SetCompDelay);
    connect(editors_.Flags, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int index = editors_.Flags->row(item);
        StoreFromUser([&] { settings_.SetOptionFlag(index, item->checkState() == Qt::Checked); });
    });
    connect(&settings_, &TDeviceSettings::Changed, this, [this] {
        if (!storingFromUser_) {
            ShowSettings();
        }
    });
}

void TSettingsBinding::ShowSettings() {
    editors_.IdCode->SetValue(settings_.IdCode());
    editors_.VolumeRx->SetValue(settings_.VolumeRx());
    editors_.VolumeTx->SetValue(settings_.VolumeTx());
    editors_.CompDelay->SetValue(settings_.CompDelay());
    const QSignalBlocker blocker(editors_.Flags);
    for (int i = 0; i < editors_.Flags->count(); ++i) {
        editors_.Flags->item(i)->setCheckState(settings_.OptionFlag(i) ? Qt::Checked
                                                                       : Qt::Unchecked);
    }
}

void TSettingsBinding::Bind(TSpinEdit* editor, void (TDeviceSettings::*setter)(int)) {
    connect(editor, &TSpinEdit::ValueEdited, this,
            [this, setter](int value) { StoreFromUser([&] { (settings_.*setter)(value); }); });
}

void TSettingsBinding::StoreFromUser(const std::function<void()>& store) {
    storingFromUser_ = true;
    store();
    storingFromUser_ = false;
}
