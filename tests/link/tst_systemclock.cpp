// Real time for the link, scaled.

#include <QtTest>

#include "link/SystemClock.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Times TSystemClock against the steady clock, with the scale multiplying each duration: 5000 ms
// at 0.01 lasts 50 ms. Sleep blocks the caller, while the timers need the event loop to run before
// their callback can count an expiry. Elapsed time is checked only from below, since a busy
// machine may stretch a wait.
class TestSystemClock : public QObject {
    Q_OBJECT
private slots:
    void sleepBlocksForScaledTime_data();
    void sleepBlocksForScaledTime();
    void timerFiresOnceAfterScaledInterval();
    void stoppedTimerDoesNotFire();
};

void TestSystemClock::sleepBlocksForScaledTime_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("atLeastMicroseconds");
    QTest::newRow("production") << 1.0 << 30 << 30000;
    QTest::newRow("hundredth") << 0.01 << 2000 << 20000;
    // A scale of 0 must not turn the wait into none: 20 ms still lasts 20000 microseconds.
    QTest::newRow("not positive counts as production") << 0.0 << 20 << 20000;
}

void TestSystemClock::sleepBlocksForScaledTime() {
    QFETCH(double, scale);
    QFETCH(int, duration);
    QFETCH(int, atLeastMicroseconds);
    TSystemClock clock(scale);
    const auto start = Clock::now();
    clock.Sleep(std::chrono::milliseconds(duration));
    QVERIFY(Clock::now() - start >= std::chrono::microseconds(atLeastMicroseconds));
}

void TestSystemClock::timerFiresOnceAfterScaledInterval() {
    TSystemClock clock(0.01);
    int expiries = 0;
    const auto timer = clock.MakeTimer([&] { ++expiries; });
    const auto start = Clock::now();
    timer->Start(5000ms);
    QVERIFY(timer->IsActive());
    QTRY_COMPARE(expiries, 1);
    QVERIFY(Clock::now() - start >= 50ms);
    QVERIFY(!timer->IsActive());
    // This is twice the scaled interval, so a repeating timer would have counted again.
    QTest::qWait(100);
    QCOMPARE(expiries, 1);
}

void TestSystemClock::stoppedTimerDoesNotFire() {
    TSystemClock clock(0.01);
    int expiries = 0;
    const auto timer = clock.MakeTimer([&] { ++expiries; });
    timer->Start(2000ms);
    timer->Stop();
    QVERIFY(!timer->IsActive());
    // The timer was due after 20 ms, well within this wait.
    QTest::qWait(100);
    QCOMPARE(expiries, 0);
}

QTEST_GUILESS_MAIN(TestSystemClock)
#include "tst_systemclock.moc"
