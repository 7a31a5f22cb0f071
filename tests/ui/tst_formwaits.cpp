// The window through the link's waits, in scaled real time on a port without a device: it
// paints while the link waits, and nothing else runs inside a wait. Input, timer expiries,
// receive events and the window system's close request that come during a wait are handled
// after it, in order, the input before the held events of the link.
#include <qpa/qwindowsysteminterface.h>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <thread>

#include "FakePrompts.h"
#include "FormFixture.h"
#include "Rendered.h"
#include "link/EepromImage.h"
#include "tests/support/FakeSerialPort.h"
#include "ui/AutoSizeLabel.h"
#include "ui/DirectoryGrid.h"
#include "ui/MainUnit.h"
#include "ui/WindowClock.h"

using namespace std::chrono_literals;

namespace {

// 12 s become 120 ms, the 5 s link wait 50 ms.
constexpr double kScale = 0.01;
constexpr int kPatience = 10000;

// The window's clock, telling the test each time a wait of the link begins.
class TNotedWaitsClock : public TWindowClock {
public:
    using TWindowClock::TWindowClock;

    void Sleep(std::chrono::milliseconds duration) override {
        if (OnWait) {
            OnWait();
        }
        TWindowClock::Sleep(duration);
    }

    std::function<void()> OnWait;
};

struct TFormInRealTime {
    TNotedWaitsClock Clock{kScale};
    TFakeSerialPort Port;
    TFakePrompts Prompts;
    std::unique_ptr<TForm1> Form = std::make_unique<TForm1>(Port, Clock, Prompts);
};

// The first thing the window handles once the handler under test blocks in its wait.
void AtTheStartOfTheWait(std::function<void()> action) {
    QTimer::singleShot(0, std::move(action));
}

// Input as the window system delivers it: queued, and handled when the event loop gets to it.
void QueueClick(QWidget* widget, QPoint at) {
    QWindow* window = widget->window()->windowHandle();
    const QPointF local = widget->mapTo(widget->window(), at);
    const QPointF global = widget->mapToGlobal(at);
    using Delivery = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleMouseEvent<Delivery>(window, local, global, Qt::LeftButton,
                                                       Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Delivery>(window, local, global, Qt::NoButton,
                                                       Qt::LeftButton, QEvent::MouseButtonRelease);
}

void QueueKey(QWidget* window, Qt::Key key, const QString& text) {
    using Delivery = QWindowSystemInterface::AsynchronousDelivery;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QWindowSystemInterface::handleKeyEvent<Delivery>(window->windowHandle(), type, key,
                                                         Qt::NoModifier, text);
    }
}

void DisableLinkButtons(TForm1& form) {
    for (QPushButton* button : {form.Bleggi(), form.BScrivi(), form.BCom()}) {
        button->setEnabled(false);
    }
}

bool BusyCursorShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

// What the window showed each time a watched widget was painted.
class TPaintLog : public QObject {
public:
    struct TPaint {
        QObject* Painted;
        QString Status;
        QString FirstDigit;
        bool ButtonsEnabled;
        bool BusyCursor;
    };

    TPaintLog(TForm1& form, std::initializer_list<QWidget*> watched) : form_(form) {
        for (QWidget* widget : watched) {
            widget->installEventFilter(this);
        }
    }
    const QList<TPaint>& Paints() const { return paints_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            paints_.append({watched, form_.Label13()->text(), form_.StringGrid1()->Cells(2, 1),
                            LinkButtonsEnabled(form_), BusyCursorShown()});
        }
        return false;
    }

private:
    TForm1& form_;
    QList<TPaint> paints_;
};

// Records which of the watched events reached its widget, in order, and whether the link's
// wait was over by then (the link buttons are on again after it).
class THandledLog : public QObject {
public:
    THandledLog(const TForm1& form, QWidget* keyTarget, QWidget* clickTarget)
        : form_(form), keyTarget_(keyTarget), clickTarget_(clickTarget) {
        keyTarget->installEventFilter(this);
        clickTarget->installEventFilter(this);
    }
    const QStringList& Handled() const { return handled_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool key = watched == keyTarget_ && event->type() == QEvent::KeyPress;
        const bool click = watched == clickTarget_ && event->type() == QEvent::MouseButtonRelease;
        if (key || click) {
            handled_ << QStringLiteral("%1 %2").arg(key ? "key" : "click",
                                                    LinkButtonsEnabled(form_) ? "after" : "inside");
        }
        return false;
    }

private:
    const TForm1& form_;
    QObject* keyTarget_;
    QObject* clickTarget_;
    QStringList handled_;
};

// Notes in `log` when the key reaches one widget and a click the other, with what the first
// widget shows at the click.
class TInputLog : public QObject {
public:
    TInputLog(QStringList& log, QWidget* keyTarget, QWidget* clickTarget)
        : log_(log), keyTarget_(keyTarget), clickTarget_(clickTarget) {
        keyTarget->installEventFilter(this);
        clickTarget->installEventFilter(this);
    }
    const QString& KeyTargetAtClick() const { return keyTargetAtClick_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == keyTarget_ && event->type() == QEvent::KeyPress) {
            log_ << QStringLiteral("key");
        } else if (watched == clickTarget_ && event->type() == QEvent::MouseButtonRelease) {
            log_ << QStringLiteral("click");
            keyTargetAtClick_ = Rendered::Text(*keyTarget_);
        }
        return false;
    }

private:
    QStringList& log_;
    QWidget* keyTarget_;
    QWidget* clickTarget_;
    QString keyTargetAtClick_;
};

// A dialer that reports its signal every `period` (scaled) until it has sent `count` readings.
// Each reading is announced as the port component announces received bytes: through a queued
// call, which runs inside a wait if one is under way.
class TReportingDialer : public QObject {
public:
    TReportingDialer(TFakeSerialPort& port, std::chrono::milliseconds period, int count)
        : port_(port), left_(count) {
        timer_.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(period * kScale));
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (left_ == 0) {
                timer_.stop();
                return;
            }
            port_.Inject(QStringLiteral("+CSQ: %1,99\r\n").arg(10 + --left_).toLatin1());
            QMetaObject::invokeMethod(
                this, [this] { port_.DeliverReceiveEvent(); }, Qt::QueuedConnection);
        });
        timer_.start();
    }

private:
    TFakeSerialPort& port_;
    int left_;
    QTimer timer_;
};

QByteArray DeviceImage() {
    TConfiguration configuration;
    configuration.Directory.StoreEntry(0, QString(), QStringLiteral("0612345678"));
    return TEepromImage::Encode(configuration);
}

}  // namespace

class TFormWaitsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readIsPaintedThroughItsWaits();
    void inputDuringAWaitIsHandledAfterIt();
    void inputDuringTheSignalWatchGoesBeforeTheNextReading_data();
    void inputDuringTheSignalWatchGoesBeforeTheNextReading();
    void timerExpiryInsideAWaitRunsAfterIt();
    void receiveEventInsideAWaitRunsAfterIt();
    void failedReceiveEventAfterAWaitStopsReceiving();
    void closeRequestInsideAWaitClosesAfterIt();

private:
    TForm1& Form() { return *rig_->Form; }
    std::unique_ptr<TFormInRealTime> rig_;
};

void TFormWaitsTest::init() {
    rig_ = std::make_unique<TFormInRealTime>();
    Form().show();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
}

void TFormWaitsTest::cleanup() {
    rig_.reset();
}

// The texts set before a wait, and the decoded digits before the 12 s at the end of a read,
// are painted while the link waits; the busy cursor shows during the waits of a second or more.
void TFormWaitsTest::readIsPaintedThroughItsWaits() {
    TPaintLog log(Form(), {Form().Label13(), Form().StringGrid1()->viewport()});
    Form().Bleggi()->click();
    rig_->Port.Receive("AT+Connesso\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(Form().Label13()->text(), QStringLiteral("LETTURA"), kPatience);
    rig_->Port.Receive(DeviceImage());
    QVERIFY(LinkButtonsEnabled(Form()));
    QVERIFY(!BusyCursorShown());

    const auto painted = [&](const std::function<bool(const TPaintLog::TPaint&)>& test) {
        return std::any_of(log.Paints().begin(), log.Paints().end(), test);
    };
    // Set and emptied again around the 500 ms after the click and the 2000 ms after the reply.
    QVERIFY(painted([&](const auto& paint) {
        return paint.Painted == Form().Label13() && paint.Status == "CONNESSIONE" &&
               !paint.BusyCursor;
    }));
    QVERIFY(painted([&](const auto& paint) {
        return paint.Painted == Form().Label13() && paint.Status == "CONNESSIONE RIUSCITA" &&
               paint.BusyCursor;
    }));
    // The decoded digits, with "LETTURA" still shown and the buttons still off.
    QVERIFY(painted([&](const auto& paint) {
        return paint.Painted == Form().StringGrid1()->viewport() && paint.FirstDigit == "0" &&
               paint.Status == "LETTURA" && !paint.ButtonsEnabled && paint.BusyCursor;
    }));
}

// A key press and a click that come during Reset's 2 s wait reach their handlers after it,
// in the order they came.
void TFormWaitsTest::inputDuringAWaitIsHandledAfterIt() {
    QListWidget* flags = Form().CheckListBox1();
    THandledLog log(Form(), Form().ENome(), flags->viewport());
    Form().ENome()->setFocus();
    DisableLinkButtons(Form());
    bool queuedInsideTheWait = false;
    AtTheStartOfTheWait([&] {
        queuedInsideTheWait = !LinkButtonsEnabled(Form());
        QueueKey(&Form(), Qt::Key_X, QStringLiteral("x"));
        const QRect item = flags->visualItemRect(flags->item(TDeviceSettings::CreditAlarm));
        QueueClick(flags->viewport(),
                   QPoint(item.left() + item.height() / 2 + 2, item.center().y()));
    });
    Form().BReset()->click();

    QVERIFY(queuedInsideTheWait);
    QVERIFY(log.Handled().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(log.Handled(), QStringList({"key after", "click after"}), kPatience);
    QCOMPARE(Form().ENome()->text(), QStringLiteral("x"));
    QVERIFY(Form().DeviceSettings().OptionFlag(TDeviceSettings::CreditAlarm));
}

void TFormWaitsTest::inputDuringTheSignalWatchGoesBeforeTheNextReading_data() {
    QTest::addColumn<std::chrono::milliseconds>("period");
    QTest::addColumn<bool>("onReset");
    QTest::addColumn<QStringList>("handled");

    // Reset ends the watch: the readings that follow are only kept.
    QTest::newRow("Reset, readings every 0.5 s")
        << 500ms << true << QStringList({"input queued", "key", "click", "other wait"});
    QTest::newRow("Reset, readings every 0.1 s")
        << 100ms << true << QStringList({"input queued", "key", "click", "other wait"});
    // A ticked flag leaves the watch on: the reading held through the wait comes next.
    QTest::newRow("a flag, readings every 0.5 s")
        << 500ms << false << QStringList({"input queued", "key", "click", "reading's wait"});
}

// Readings come faster than the 2 s each one holds the window: a key and a click that come
// during one reading's wait are handled when that wait ends, in the order they came, before
// the reading that arrived meanwhile starts the next wait.
void TFormWaitsTest::inputDuringTheSignalWatchGoesBeforeTheNextReading() {
    QFETCH(std::chrono::milliseconds, period);
    QFETCH(bool, onReset);
    QFETCH(QStringList, handled);

    QListWidget* flags = Form().CheckListBox1();
    QWidget* clicked = onReset ? static_cast<QWidget*>(Form().BReset()) : flags->viewport();
    const QRect flag = flags->visualItemRect(flags->item(TDeviceSettings::CreditAlarm));
    const QPoint clickAt = onReset ? Form().BReset()->rect().center()
                                   : QPoint(flag.left() + flag.height() / 2 + 2, flag.center().y());
    QStringList log;
    TInputLog input(log, Form().ENome(), clicked);
    int readingWaits = 0;
    rig_->Clock.OnWait = [&] {
        const bool reading = Form().DeviceLink().RxActive();
        log << (reading ? QStringLiteral("reading's wait") : QStringLiteral("other wait"));
        if (reading && ++readingWaits == 2) {
            AtTheStartOfTheWait([&] {
                log << QStringLiteral("input queued");
                QueueKey(&Form(), Qt::Key_X, QStringLiteral("x"));
                QueueClick(clicked, clickAt);
            });
        }
    };
    Form().ENome()->setFocus();
    Form().BleggiGSM()->click();
    TReportingDialer dialer(rig_->Port, period, 40);

    QTRY_VERIFY_WITH_TIMEOUT(log.contains("click"), kPatience);
    QCOMPARE(log.mid(log.indexOf("input queued"), handled.size()), handled);
    QCOMPARE(input.KeyTargetAtClick(), QStringLiteral("x"));
    if (onReset) {
        QCOMPARE(Rendered::BarFill(*Form().ProgressBar2()), 0);
    } else {
        QVERIFY(Form().DeviceSettings().OptionFlag(TDeviceSettings::CreditAlarm));
    }
}

// The link-wait timer is already due when the handshake reply arrives: it fires inside the
// reply's 2 s wait and its handler, the read start, runs after the reply's handler has ended.
void TFormWaitsTest::timerExpiryInsideAWaitRunsAfterIt() {
    QStringList statusAtReadCommand;
    rig_->Port.SetWriteObserver([&](QByteArrayView bytes) {
        if (bytes.startsWith("AT&R")) {
            statusAtReadCommand << Form().Label13()->text();
        }
    });
    Form().Bleggi()->click();
    // Blocked as a busy handler would be: the 50 ms of the link wait pass without the event
    // loop, so the timer is due at the first chance the window gets to handle it.
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(5000 * kScale) + 20ms);
    rig_->Port.Receive("AT+Connesso\r\n");

    QCOMPARE(statusAtReadCommand, QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(statusAtReadCommand, QStringList({""}), kPatience);
    QCOMPARE(Form().Label13()->text(), QStringLiteral("LETTURA"));
    QVERIFY(!LinkButtonsEnabled(Form()));
}

// A reading that arrives during the 2 s after another is handled by the next receive event
// after the wait, which covers every byte that arrived meanwhile.
void TFormWaitsTest::receiveEventInsideAWaitRunsAfterIt() {
    Form().BleggiGSM()->click();
    QString shownInsideTheWait;
    AtTheStartOfTheWait([&] {
        rig_->Port.Receive("+CSQ: 21,");
        rig_->Port.Receive("99\r\n");
        shownInsideTheWait = Form().Label18()->text();
    });
    rig_->Port.Receive("+CSQ: 18,99\r\n");

    QCOMPARE(shownInsideTheWait, QStringLiteral("Livello GSM: 18"));
    QTRY_COMPARE_WITH_TIMEOUT(Rendered::Text(*Form().Label18()), QStringLiteral("Livello GSM: 21"),
                              kPatience);
    QVERIFY(rig_->Port.Queued().isEmpty());
    QVERIFY(Form().DeviceLink().RxBuffer().isEmpty());
}

// The image completes in a receive event held back during a signal reading's wait, and the
// disconnect command it sends then fails. As for any failure while received data is handled,
// nothing is shown and no further receive event comes until the port is opened again.
void TFormWaitsTest::failedReceiveEventAfterAWaitStopsReceiving() {
    TFakeSerialPort& port = rig_->Port;
    Form().Bleggi()->click();
    port.Receive("AT+Connesso\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(Form().Label13()->text(), QStringLiteral("LETTURA"), kPatience);
    port.SetWriteFailure(QStringLiteral("WriteFile function failed (Error: 5)"));
    AtTheStartOfTheWait([&] { port.Receive(DeviceImage()); });
    port.Receive("+CSQ: 18,99\r\n");

    QTRY_COMPARE_WITH_TIMEOUT(Rendered::Text(*Form().StringGrid1()->viewport()).left(10),
                              QStringLiteral("0612345678"), kPatience);
    QVERIFY(rig_->Prompts.Errors.isEmpty());
    Form().BleggiGSM()->click();
    port.Receive("+CSQ: 21,99\r\n");
    QVERIFY(!port.Queued().isEmpty());
    QCOMPARE(Rendered::Text(*Form().Label18()), QStringLiteral("Livello GSM: 18"));

    // Reset closes the port and opens it again: readings are shown again, once the input
    // that may have come during Reset's wait has been handled.
    port.SetWriteFailure(QString());
    Form().BReset()->click();
    Form().BleggiGSM()->click();
    port.Receive("+CSQ: 21,99\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(Rendered::Text(*Form().Label18()), QStringLiteral("Livello GSM: 21"),
                              kPatience);
}

// The desktop's close request waits, as input does: Reset ends first, and then the window
// closes without an error, after the one question about the defaults Reset put in place of
// the start-up values (answered No).
void TFormWaitsTest::closeRequestInsideAWaitClosesAfterIt() {
    DisableLinkButtons(Form());
    bool closedAfterTheWait = false;
    AtTheStartOfTheWait([&] {
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            Form().windowHandle());
    });
    connect(Form().windowHandle(), &QWindow::visibleChanged, this,
            [&](bool visible) { closedAfterTheWait = !visible && LinkButtonsEnabled(Form()); });
    Form().BReset()->click();

    QVERIFY(Form().isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!Form().isVisible(), kPatience);
    QVERIFY(closedAfterTheWait);
    QVERIFY(!rig_->Port.IsOpen());
    QVERIFY(rig_->Prompts.Errors.isEmpty());
    QCOMPARE(rig_->Prompts.Questions, QStringList({"Salvare le modifiche?"}));
}

QTEST_MAIN(TFormWaitsTest)
#include "tst_formwaits.moc"
