#include "ui/SettingsBinding.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "model/DeviceSettings.h"
#include "ui/SpinEdit.h"

TSettingsBinding::TSettingsBinding(TDeviceSettings& settings, const TEditors& editors,
                                   QObject* parent)
    : QObject(parent), settings_(settings), editors_(editors) {
    Bind(editors_.IdCode, [this](int value) { settings_.SetIdCode(value); });
    Bind(editors_.VolumeRx, [this](int value) { settings_.SetVolumeRx(value); });
    Bind(editors_.VolumeTx, [this](int value) { settings_.SetVolumeTx(value); });
    Bind(editors_.CompDelay, [this](int value) { settings_.SetCompDelay(value); });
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

void TSettingsBinding::Bind(TSpinEdit* editor, std::function<void(int)> store) {
    connect(editor, &TSpinEdit::ValueEdited, this,
            [this, store = std::move(store)](int value) { StoreFromUser([&] { store(value); }); });
}

void TSettingsBinding::StoreFromUser(const std::function<void()>& store) {
    storingFromUser_ = true;
    store();
    storingFromUser_ = false;
}
