/*
 * Puts the window on a simulated dialer, reached through an environment variable that holds the
 * dialer's path for a port name. The dialer and its variable are set up before the window is made,
 * and the window is destroyed before the variables are removed.
 */
#include "tests/ui/WindowOnLine.h"

#include <QPushButton>

#include "model/DeviceSettings.h"
#include "tests/ui/FormFixture.h"
#include "tests/ui/Rendered.h"
#include "ui/AutoSizeLabel.h"

namespace {

// The configured dialer's identification code; the window starts with 1.
constexpr int kConfiguredIdCode = 3;

}  // namespace

TWindowOnLine::TWindowOnLine(TSimulatedDeviceOptions options, double timeScale)
    : timeScale_(timeScale), clock_(timeScale) {
    ReplaceDevice(std::move(options));
    form_ = std::make_unique<TForm1>(observedPort_, clock_, prompts_);
}

TWindowOnLine::~TWindowOnLine() {
    form_.reset();
    for (const QString& variable : portVariables_) {
        qunsetenv(qPrintable(variable));
    }
}

void TWindowOnLine::ReplaceDevice(TSimulatedDeviceOptions options, const QString& portName) {
    options.TimeScale = timeScale_;
    // The window's tests judge the wire by what the dialer received.
    options.KeepReceived = true;
    // The new dialer is built before the old one is destroyed.
    device_ = std::make_unique<TSimulatedDevice>(std::move(options));
    device_->Start();
    const QString variable = QStringLiteral("DORVANEX_") + portName;
    qputenv(qPrintable(variable), device_->PortPath().toLocal8Bit());
    // A port name used again is listed once.
    if (!portVariables_.contains(variable)) {
        portVariables_ << variable;
    }
}

bool TWindowOnLine::ReadCompleted() const {
    // The code 3 can only follow from decoded data, as the window starts with 1.
    return form_->DeviceSettings().IdCode() == kConfiguredIdCode && LinkButtonsEnabled(*form_) &&
           Rendered::Text(*form_->Label17()) == QStringLiteral("SCONNESSO");
}
