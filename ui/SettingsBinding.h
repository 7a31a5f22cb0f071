#pragma once

#include <QObject>
#include <functional>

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
        TSpinEdit* IdCode;
        TSpinEdit* VolumeRx;
        TSpinEdit* VolumeTx;
        TSpinEdit* CompDelay;
        QListWidget* Flags;
    };

    TSettingsBinding(TDeviceSettings& settings, const TEditors& editors, QObject* parent);

    // Shows the settings in every editor.
    void ShowSettings();

private:
    void Bind(TSpinEdit* editor, std::function<void(int)> store);
    void StoreFromUser(const std::function<void()>& store);

    TDeviceSettings& settings_;
    TEditors editors_;
    bool storingFromUser_ = false;
};
