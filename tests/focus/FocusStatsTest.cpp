// Statistics of a span: focus time, sessions by outcome, breaks, and the longest
// stretch of recorded work.
#include "FocusFixture.h"

namespace {
constexpr double from = FocusFixture::t0;
constexpr double to = FocusFixture::t0 + 86400;
}

class FocusStatsTest : public FocusFixture {
protected:
    void session(double start, std::optional<double> end, const char* outcome) {
        temp.db().run(QStringLiteral("INSERT INTO focus_session (start, planned_end, end, outcome) VALUES (?, ?, ?, ?)"),
                      {start, start, SQLValue::optional(end),
                       outcome ? SQLValue(QString::fromLatin1(outcome)) : SQLValue()});
    }
    void pause(double start, std::optional<double> end, bool taken) {
        temp.db().run(QStringLiteral("INSERT INTO pause (start, end, taken) VALUES (?, ?, ?)"),
                      {start, SQLValue::optional(end), taken ? 1 : 0});
    }
    void activity(double start, double end, const char* kind = "app") {
        temp.db().run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind) VALUES (?, ?, 'Code', ?)"),
                      {start, end, QString::fromLatin1(kind)});
    }
};

TEST_F(FocusStatsTest, SessionsCountTheirTimeInsideTheSpan) {
    session(from + 3600, from + 3600 + 1500, "completed");
    session(from + 7200, from + 7200 + 600, "stopped");
    session(from - 600, from + 300, "completed");  // only its part after `from`
    session(to - 60, to + 600, "stopped");         // only its part before `to`
    session(from - 7200, from - 3600, "completed");  // outside
    const FocusStats s = focus->stats(from, to);
    EXPECT_DOUBLE_EQ(s.focusTime, 1500 + 600 + 300 + 60);
    EXPECT_EQ(s.completed, 2);
    EXPECT_EQ(s.interrupted, 2);
}

TEST_F(FocusStatsTest, ARunningSessionCountsUpToNow) {
    clock.set(from + 5000);
    session(from + 4000, std::nullopt, nullptr);
    focus->start();  // reopened: the controller's running session
    FocusStats s = focus->stats(from, to);
    EXPECT_DOUBLE_EQ(s.focusTime, 1000);
    EXPECT_EQ(s.completed + s.interrupted, 0);
    // Clipped to the end of the span.
    EXPECT_DOUBLE_EQ(focus->stats(from, from + 4500).focusTime, 500);
}

TEST_F(FocusStatsTest, ARunningSessionThatBeganBeforeTheSpanCountsToo) {
    clock.set(from + 1200);
    session(from - 1800, std::nullopt, nullptr);  // began before midnight
    focus->start();
    EXPECT_DOUBLE_EQ(focus->stats(from, to).focusTime, 1200);
}

TEST_F(FocusStatsTest, AnOpenRowThatIsNotRunningCountsNoLongerThanItsPlan) {
    clock.set(from + 50000);
    // Left open by earlier runs, never reopened: "up to now" would add hours.
    temp.db().run(QStringLiteral("INSERT INTO focus_session (start, planned_end) VALUES (?, ?)"),
                  {from + 1000, from + 1000});  // open-ended
    temp.db().run(QStringLiteral("INSERT INTO focus_session (start, planned_end) VALUES (?, ?)"),
                  {from + 5000, from + 5000 + 1500});  // planned for 25 min
    EXPECT_DOUBLE_EQ(focus->stats(from, to).focusTime, 1500);
    ASSERT_TRUE(focus->startFocus(std::nullopt, std::nullopt, from + 49000));
    EXPECT_DOUBLE_EQ(focus->stats(from, to).focusTime, 1500 + 1000);
}

TEST_F(FocusStatsTest, EndedBreaksCountOnceRunningOnesNot) {
    pause(from + 100, from + 400, true);
    pause(from + 1000, from + 1030, false);
    pause(from + 2000, from + 2300, false);
    pause(from - 100, from + 200, true);  // overlaps the start: counts
    pause(from + 5000, std::nullopt, false);
    pause(to + 10, to + 300, true);
    const FocusStats s = focus->stats(from, to);
    EXPECT_EQ(s.breaksTaken, 2);
    EXPECT_EQ(s.breaksSkipped, 2);
}

TEST_F(FocusStatsTest, LongestStretchOfRecordedWorkSkipsIdleTime) {
    activity(from + 3600, from + 7200);
    activity(from + 7260, from + 10800);  // after a one-minute hole
    activity(from + 10800, from + 14400, "idle");
    activity(from - 600, from + 60);  // clipped to the span
    EXPECT_DOUBLE_EQ(focus->stats(from, to).longestStretch, 7200);
}

// The read is bounded by the longest activity; one that began days before the
// span and runs into it still counts, clipped.
TEST_F(FocusStatsTest, AnActivityBegunLongBeforeTheSpanStillCounts) {
    activity(from - 3 * 86400, from + 9000);
    activity(from - 7200, from - 3600);  // before the span: nothing
    EXPECT_DOUBLE_EQ(focus->stats(from, to).longestStretch, 9000);
    EXPECT_DOUBLE_EQ(focus->stats(from + 86400, to + 86400).longestStretch, 0);
}

TEST_F(FocusStatsTest, AFailedReadCountsNothingAndTheOthersStillCount) {
    session(from + 60, from + 660, "completed");
    pause(from + 100, from + 400, true);
    temp.db().execute(QStringLiteral("DROP TABLE pause"));
    CapturedLog log;
    const FocusStats s = focus->stats(from, to);
    EXPECT_EQ(s.completed, 1);
    EXPECT_DOUBLE_EQ(s.focusTime, 600);
    EXPECT_EQ(s.breaksTaken + s.breaksSkipped, 0);
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("orvalie.focus")), 1);
}

struct RunCase {
    const char* name;
    std::vector<FocusStatistics::Interval> intervals;
    double expected;
};

class LongestStretch : public ::testing::TestWithParam<RunCase> {};

TEST_P(LongestStretch, MergesRunsAcrossShortHoles) {
    EXPECT_DOUBLE_EQ(FocusController::longestStretch(GetParam().intervals, 120), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stats, LongestStretch,
    ::testing::Values(RunCase{"none", {}, 0},
                      RunCase{"oneMinuteHole", {{0, 3600}, {3660, 7200}, {7500, 9000}}, 7200},
                      RunCase{"holeOf119Joins", {{0, 100}, {219, 300}}, 300},
                      RunCase{"holeOf120Splits", {{0, 100}, {220, 300}}, 100},
                      RunCase{"containedIntervalKeepsTheEnd", {{0, 1000}, {100, 200}, {1100, 1200}}, 1200},
                      RunCase{"unsortedInput", {{3660, 7200}, {0, 3600}}, 7200},
                      RunCase{"laterLongerRunWins", {{0, 10}, {500, 2000}}, 1500}),
    [](const auto& info) { return std::string(info.param.name); });
