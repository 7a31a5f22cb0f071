/*
 * Puts a window on the line with a simulated dialer, whose port path reaches it through an
 * environment variable set before the form is built.
 */
#include "WindowOnLine.h"

#include <QPushButton>

#include "model/DeviceSettings.h"
#include "tests/ui/Rendered.h"
#include "ui/AutoSizeLabel.h"

namespace {

const char kPortVariable[] = "DORVANEX_COM1";
// The configured dialer's identification code; the window starts with 1.
constexpr int kConfiguredIdCode = 3;

}  // namespace

TWindowOnLine::TWindowOnLine(TSimulatedDeviceOptions options) {
    ReplaceDevice(std::move(options));
    form_ = std::make_unique<TForm1>(observedPort_, clock_, prompts_);
}

TWindowOnLine::~TWindowOnLine() {
    // The form goes first, while the port, clock and prompts it was given still exist.
    form_.reset();
    qunsetenv(kPortVariable);
}

void TWindowOnLine::ReplaceDevice(TSimulatedDeviceOptions options) {
    options.TimeScale = TimeScale;
    // The previous device is destroyed only after its successor has been constructed.
    device_ = std::make_unique<TSimulatedDevice>(std::move(options));
    device_->Start();
    qputenv(kPortVariable, device_->PortPath().toLocal8Bit());
}

bool TWindowOnLine::LinkButtonsEnabled() const {
    return form_->Bleggi()->isEnabled() && form_->BScrivi()->isEnabled() &&
           form_->BCom()->isEnabled();
}

// The code proves a read only if the window did not already hold it.
bool TWindowOnLine::ReadCompleted() const {
    return form_->DeviceSettings().IdCode() == kConfiguredIdCode && LinkButtonsEnabled() &&
           Rendered::Text(*form_->Label17()) == QStringLiteral("SCONNESSO");
}
