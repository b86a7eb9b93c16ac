#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <limits>
#include <memory>
#include <gtest/gtest.h>

namespace {

TEST(FakeClock, firesTimersAsTimePasses) {
    FakeClock clock(1000);
    auto tick = clock.makeTimer();
    auto once = clock.makeTimer();
    std::vector<double> ticks;
    int onceFired = 0;
    tick->start(5, 1, true, [&] { ticks.push_back(clock.now()); });
    once->start(12, 0, false, [&] { ++onceFired; });
    clock.advance(16);
    EXPECT_EQ(ticks, (std::vector<double>{1005, 1010, 1015}));
    EXPECT_EQ(onceFired, 1);
    EXPECT_FALSE(once->isActive());
    EXPECT_DOUBLE_EQ(clock.now(), 1016);
    tick->stop();
    clock.advance(100);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST(FakeClock, timerMayStopItselfWhileFiring) {
    FakeClock clock;
    auto timer = clock.makeTimer();
    int fired = 0;
    timer->start(1, 0, true, [&] {
        if (++fired == 2)
            timer->stop();
    });
    clock.advance(10);
    EXPECT_EQ(fired, 2);
}

TEST(FakeClock, sleepHoldsPlainTimersAndFiresSleepCountingOnesOnce) {
    auto clock = std::make_unique<FakeClock>(0);
    auto awake = clock->makeTimer();
    auto counting = clock->makeSleepCountingTimer();
    auto once = clock->makeSleepCountingTimer();
    int awakeFired = 0, countingFired = 0, onceFired = 0;
    awake->start(60, 0, true, [&] { ++awakeFired; });
    counting->start(60, 0, true, [&] { ++countingFired; });
    once->start(10, 0, false, [&] { ++onceFired; });
    clock->advance(30);
    EXPECT_EQ(onceFired, 1);
    clock->sleep(590);
    EXPECT_EQ(awakeFired, 0) << "its wait stood still";
    EXPECT_EQ(countingFired, 1) << "nine minutes missed, one firing";
    EXPECT_EQ(onceFired, 1);
    // The plain timer had 30 s left; the other keeps its minutes (60, 120 … 660).
    clock->advance(30);
    EXPECT_EQ(awakeFired, 1);
    EXPECT_EQ(countingFired, 1);
    clock->advance(10);
    EXPECT_EQ(countingFired, 2);
    // Timers may outlive their clock.
    clock.reset();
    awake->stop();
    EXPECT_FALSE(counting->isActive());
}

// The real sleep-counting timer (CLOCK_BOOTTIME) fires and repeats like any timer;
// its waking after a suspend cannot be shown in a test.
TEST(SystemClock, sleepCountingTimerRepeatsAndStops) {
    SystemClock clock;
    auto timer = clock.makeSleepCountingTimer();
    int fired = 0;
    timer->start(0.02, 0, true, [&] {
        if (++fired == 3)
            timer->stop();
    });
    EXPECT_TRUE(timer->isActive());
    QElapsedTimer elapsed;
    elapsed.start();
    while (fired < 3 && elapsed.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->isActive());
    QTest::qWait(80);
    EXPECT_EQ(fired, 3);
    int once = 0;
    timer->start(0.01, 0, false, [&] { ++once; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return once > 0; }, 30000));
    QTest::qWait(50);  // a single shot: nothing more comes
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(timer->isActive());
}

TEST(Settings, temporaryFileReplacesStandardAndIsRemoved) {
    QString path;
    {
        TemporarySettings temp;
        path = temp.path();
        Settings& s = Settings::standard();
        EXPECT_EQ(&s, &temp.settings());
        EXPECT_FALSE(s.contains(QStringLiteral("idleSeconds")));
        EXPECT_EQ(s.intValue(QStringLiteral("idleSeconds"), 300), 300);
        s.setValue(QStringLiteral("idleSeconds"), 600);
        s.setValue(QStringLiteral("callPrompt"), false);
        s.setValue(QStringLiteral("excludedApps"), QStringList{QStringLiteral("org.keepassxc.KeePassXC")});
        s.setValue(QStringLiteral("workDays"), QVariantList{2, 3, 4});
        const QDateTime when = QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC);
        s.setDate(QStringLiteral("pausedUntil"), when);
        s.sync();

        Settings reread(path);
        EXPECT_EQ(reread.intValue(QStringLiteral("idleSeconds"), 300), 600);
        EXPECT_FALSE(reread.boolValue(QStringLiteral("callPrompt"), true));
        EXPECT_TRUE(reread.boolValue(QStringLiteral("absentFlag"), true));
        EXPECT_EQ(reread.stringList(QStringLiteral("excludedApps")), QStringList{QStringLiteral("org.keepassxc.KeePassXC")});
        EXPECT_EQ(reread.intList(QStringLiteral("workDays"), {}), (QList<int>{2, 3, 4}));
        EXPECT_EQ(reread.intList(QStringLiteral("absentList"), {2, 6}), (QList<int>{2, 6}));
        ASSERT_TRUE(reread.date(QStringLiteral("pausedUntil")));
        EXPECT_EQ(reread.date(QStringLiteral("pausedUntil"))->toSecsSinceEpoch(), 1790000000);
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_NE(Settings::standard().fileName(), path);
}

TEST(Settings, numbersOutsideTheIntegerRangeReadAsAbsent) {
    TemporarySettings temp;
    Settings& s = Settings::standard();
    struct Case {
        QVariant stored;
        qint64 expected;
    };
    const Case cases[] = {
        {QVariant(45), 45},
        {QVariant(45.9), 45},
        {QVariant(-2.5), -2},
        {QVariant(QStringLiteral("90")), 90},
        {QVariant(1e30), 60},
        {QVariant(-1e30), 60},
        {QVariant(9223372036854775808.0), 60},
        {QVariant(std::numeric_limits<double>::infinity()), 60},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), 60},
        {QVariant(QStringLiteral("1e300")), 60},
        {QVariant(QStringLiteral("beaucoup")), 60},
    };
    for (const Case& c : cases) {
        s.setValue(QStringLiteral("breakEveryMinutes"), c.stored);
        EXPECT_EQ(s.intValue(QStringLiteral("breakEveryMinutes"), 60), c.expected) << c.stored.toString().toStdString();
    }
}

}  // namespace
