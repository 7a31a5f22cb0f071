/*
 * Drives the real window against a simulated dialer and times one transfer per call. Run clicks a
 * button, then waits in a local event loop while the Bleggi button's enabled state marks the start
 * and the end of the transfer. The progress bar and the paint probe add their times along the way,
 * and the give-up timer ends the wait if the button never comes back.
 */
#include "bench/TransferSession.h"

#include <QEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "bench/InputProbe.h"
#include "ui/MainUnit.h"

using namespace std::chrono_literals;

namespace {

// A transfer that has not ended by then went wrong (the error box is recorded, not shown).
constexpr auto kGiveUp = 300s;
// One repaint request a frame.
constexpr auto kPaintProbePeriod = 16667us;
// Long enough for requests still pending at the end of a transfer to be painted.
constexpr auto kSettle = 200ms;

TSimulatedDeviceOptions DeviceOptions(const QByteArray& image) {
    TSimulatedDeviceOptions options;
    options.Image = image;
    options.BaudRate = 9600;
    options.TimeScale = 1.0;
    options.KeepReceived = true;
    return options;
}

// Tells when a button is switched off and when it is switched on again.
class TEnabledWatch : public QObject {
public:
    TEnabledWatch(QPushButton& button, std::function<void()> onDisabled,
                  std::function<void()> onEnabled)
        : button_(button), onDisabled_(std::move(onDisabled)), onEnabled_(std::move(onEnabled)) {
        button_.installEventFilter(this);
    }
    ~TEnabledWatch() override { button_.removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event arrives after the state has changed, so isEnabled() already tells the new one.
        if (watched == &button_ && event->type() == QEvent::EnabledChange) {
            (button_.isEnabled() ? onEnabled_ : onDisabled_)();
        }
        return false;
    }

private:
    QPushButton& button_;
    std::function<void()> onDisabled_;
    std::function<void()> onEnabled_;
};

}  // namespace

TTransferSession::TTransferSession(const QByteArray& deviceImage)
    : device_(DeviceOptions(deviceImage)), clock_(1.0) {
    device_.Start();
    // COM1 stands for the dialer's terminal.
    qputenv("DORVANEX_COM1", device_.PortPath().toLocal8Bit());
    form_ = std::make_unique<TForm1>(port_, clock_, prompts_);
    paintProbe_ = std::make_unique<TPaintProbe>(*form_->ClientArea(), kPaintProbePeriod);
    form_->show();
}

TTransferSession::~TTransferSession() {
    // The probe is a child widget of the form. Left alive, it would be deleted by the form and
    // then a second time by its unique_ptr.
    paintProbe_.reset();
    form_.reset();
    device_.Stop();
}

TTransferSession::TRun TTransferSession::Read(TInputProbe* probe) {
    return Run(form_->Bleggi(), probe);
}

TTransferSession::TRun TTransferSession::Write() {
    return Run(form_->BScrivi(), nullptr);
}

TTransferSession::TRun TTransferSession::Run(QPushButton* button, TInputProbe* probe) {
    TRun run;
    QEventLoop loop;
    bool started = false;
    // Bleggi is watched for writes as well, whichever button was clicked.
    const TEnabledWatch watch(
        *form_->Bleggi(),
        [&] {
            started = true;
            run.TransferStarted = Clock::now();
            if (probe) {
                probe->Start();
            }
        },
        [&] {
            // Switching on counts as the end only after a switching off has been seen.
            if (!started) {
                return;
            }
            // Runs once the handler that ended the transfer has returned.
            QMetaObject::invokeMethod(
                &loop,
                [&] {
                    run.Ended = Clock::now();
                    loop.quit();
                },
                Qt::QueuedConnection);
        });
    const auto progress =
        QObject::connect(form_->ProgressBar1(), &QProgressBar::valueChanged, [&](int value) {
            // A return of the bar to 0 is not a step.
            if (value > 0) {
                run.ProgressSteps.push_back(Clock::now());
            }
        });
    // Bound to the loop, so a timer still pending when Run returns goes with it and cannot stop a
    // later run.
    QTimer::singleShot(kGiveUp, &loop, &QEventLoop::quit);
    paintProbe_->Start();
    // Taken before click(), which calls the button's handlers directly and returns only when they
    // have.
    run.Clicked = Clock::now();
    button->click();
    loop.exec();
    // The lambda writes to the local run, so it must not stay connected after this function.
    QObject::disconnect(progress);
    if (probe) {
        probe->Stop();
    }
    paintProbe_->Stop();
    QEventLoop settle;
    QTimer::singleShot(kSettle, &settle, &QEventLoop::quit);
    settle.exec();
    for (const TPaintProbe::TSample& sample : paintProbe_->TakeSamples()) {
        // The probe starts just before the click and stops after the end, so requests posted
        // outside the transfer are dropped. One posted 5 ms before the end and painted 10 ms after
        // it still counts.
        if (sample.Posted >= run.Clicked && sample.Posted <= run.Ended) {
            run.Paints.push_back(sample);
        }
    }
    return run;
}
