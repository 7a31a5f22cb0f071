// The interrupts a device command takes: the signals as they reach the waits of its clock, and
// the signals' handling before and after.
#include <csignal>

#include <QTest>
#include <stdexcept>

#include "cli/device/InterruptSignals.h"
#include "cli/device/InterruptibleClock.h"

using namespace std::chrono_literals;

class TCliSignalsTest : public QObject {
    Q_OBJECT

private slots:
    // Raised before a wait, each signal reaches the wait's handler once, in order; one the
    // program was started ignoring stays ignored.
    void aWaitTakesEachInterrupt_data() {
        QTest::addColumn<QList<int>>("raised");
        QTest::addColumn<QList<int>>("ignored");  // ignored before the signals are taken
        QTest::addColumn<QList<int>>("taken");

        QTest::newRow("none") << QList<int>{} << QList<int>{} << QList<int>{};
        QTest::newRow("SIGINT") << QList<int>{SIGINT} << QList<int>{} << QList<int>{SIGINT};
        QTest::newRow("SIGTERM") << QList<int>{SIGTERM} << QList<int>{} << QList<int>{SIGTERM};
        QTest::newRow("SIGINT, then SIGTERM, then SIGINT")
            << QList<int>{SIGINT, SIGTERM, SIGINT} << QList<int>{}
            << QList<int>{SIGINT, SIGTERM, SIGINT};
        QTest::newRow("SIGINT ignored from the start")
            << QList<int>{SIGINT, SIGTERM} << QList<int>{SIGINT} << QList<int>{SIGTERM};
    }
    void aWaitTakesEachInterrupt() {
        QFETCH(QList<int>, raised);
        QFETCH(QList<int>, ignored);
        QFETCH(QList<int>, taken);
        for (const int signal : ignored) {
            std::signal(signal, SIG_IGN);
        }
        QList<int> seen;
        {
            TInterruptSignals interrupts;
            TInterruptibleClock clock(0.001, interrupts, [&seen](int signal) { seen << signal; });
            for (const int signal : raised) {
                std::raise(signal);
            }
            clock.Sleep(10ms);
        }
        for (const int signal : ignored) {
            std::signal(signal, SIG_DFL);
        }
        QCOMPARE(seen, taken);
    }

    // A handler that raises ends the wait there: a wait of an hour ends at the interrupt.
    void anInterruptCanEndAWait() {
        TInterruptSignals interrupts;
        TInterruptibleClock clock(1.0, interrupts,
                                  [](int) { throw std::runtime_error("interrupted"); });
        std::raise(SIGINT);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, clock.Sleep(1h));
    }

    // Interrupts are taken only while an instance lives; then the signals are handled as
    // before it.
    void theEarlierHandlingComesBack() {
        std::signal(SIGINT, SIG_DFL);
        struct sigaction during {};
        {
            TInterruptSignals interrupts;
            ::sigaction(SIGINT, nullptr, &during);
        }
        struct sigaction after {};
        ::sigaction(SIGINT, nullptr, &after);
        QVERIFY(during.sa_handler != SIG_DFL && during.sa_handler != SIG_IGN);
        QVERIFY(after.sa_handler == SIG_DFL);
    }
};

QTEST_GUILESS_MAIN(TCliSignalsTest)
#include "tst_cli_signals.moc"
