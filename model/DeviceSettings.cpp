#include "model/DeviceSettings.h"

#include <QStringList>

QString TDeviceSettings::FlagCaption(int index) {
    // The trailing blank of flag 7 is part of the caption the dialer's users know.
    static const QStringList captions = {
        QStringLiteral("Allarme rete/batteria"),
        QStringLiteral("Batteria NI/MH"),
        QStringLiteral("Blocco CLIP al GSM"),
        QStringLiteral("Blocco CLIP al telefono"),
        QStringLiteral("Tono di libero"),
        QStringLiteral("Allarme su credito < 10 Euro"),
        QStringLiteral("Tono chiamata"),
        QStringLiteral("Allarme rete GSM "),
        QStringLiteral("Abilita attuatore"),
        QStringLiteral("Reinvio SMS"),
        QStringLiteral("Autospegnimento ogni 24 ore"),
    };
    return captions.at(index);
}

TDeviceSettings::TDeviceSettings(QObject* parent) : QObject(parent) {}

namespace {

bool Assign(int& field, int value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace

void TDeviceSettings::SetIdCode(int value) {
    if (Assign(idCode_, IdCodeRange.Clamp(value))) {
        Touch();
    }
}

void TDeviceSettings::SetVolumeRx(int value) {
    if (Assign(volumeRx_, VolumeRange.Clamp(value))) {
        Touch();
    }
}

void TDeviceSettings::SetVolumeTx(int value) {
    if (Assign(volumeTx_, VolumeRange.Clamp(value))) {
        Touch();
    }
}

void TDeviceSettings::SetCompDelay(int value) {
    if (Assign(compDelay_, CompDelayRange.Clamp(value))) {
        Touch();
    }
}

void TDeviceSettings::SetOptionFlag(int index, bool on) {
    bool& flag = flags_.at(index);
    if (flag != on) {
        flag = on;
        Touch();
    }
}

void TDeviceSettings::ApplyStartupValues() {
    TUpdateScope scope(*this);
    idCode_ = 1;
    volumeRx_ = 3;
    volumeTx_ = 3;
    compDelay_ = 5;
    flags_.fill(false);
    Touch();
}

void TDeviceSettings::ApplyResetDefaults() {
    TUpdateScope scope(*this);
    ApplyStartupValues();
    flags_[DialTone] = true;
}

void TDeviceSettings::ClearForDeviceRead() {
    TUpdateScope scope(*this);
    volumeRx_ = 3;
    volumeTx_ = 3;
    flags_.fill(false);
    Touch();
}

void TDeviceSettings::Touch() {
    if (updateDepth_ > 0) {
        pendingChange_ = true;
        return;
    }
    emit Changed();
}

TDeviceSettings::TUpdateScope::TUpdateScope(TDeviceSettings& settings) : settings_(settings) {
    ++settings_.updateDepth_;
}

TDeviceSettings::TUpdateScope::~TUpdateScope() {
    if (--settings_.updateDepth_ == 0 && settings_.pendingChange_) {
        settings_.pendingChange_ = false;
        emit settings_.Changed();
    }
}
