#pragma once

#include <QObject>
#include <array>
#include <functional>

#include "model/SettingsTable.h"

class QListWidget;
class TDeviceSettings;
class TSpinEdit;

// Keeps the four spin editors and the flag check list in step with the settings, both ways:
// what the user changes goes into the settings at once, and every change of the settings by an
// operation is shown at once. An editor the user is typing in keeps its text until it loses
// the focus, even when the settings clamp the value.
class TSettingsBinding : public QObject {
    Q_OBJECT
public:
    struct TEditors {
        std::array<TSpinEdit*, SettingsTable::SettingCount> Settings;  // by TSetting
        QListWidget* Flags;  // one item per flag, in index order
    };

    // Shows the settings in every editor at once.
    TSettingsBinding(TDeviceSettings& settings, const TEditors& editors, QObject* parent);

    // Shows the settings in every editor.
    void ShowSettings();

private:
    void StoreFromUser(const std::function<void()>& store);

    TDeviceSettings& settings_;
    TEditors editors_;
    bool storingFromUser_ = false;
};
