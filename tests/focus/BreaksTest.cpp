// Breaks and work stretches: when a break is proposed, how it is credited, when
// it counts as taken, and the panel that goes with it.
#include "FocusFixture.h"

#include <QFile>

// ---- the work stretch -----------------------------------------------------

TEST_F(FocusFixture, ABreakIsProposedAfterAnHourOfWorkByDefault) {
    code();
    tickAt(t0, 40);  // the stretch opens at the last input, 40 s ago
    ASSERT_TRUE(focus->workSince());
    EXPECT_EQ(*focus->workSince(), t0 - 40);
    tickAt(t0 + 3555, 0);
    EXPECT_FALSE(focus->activeBreak());
    tickAt(t0 + 3560, 0);
    ASSERT_TRUE(focus->activeBreak());
    EXPECT_EQ(focus->activeBreak()->start, t0 + 3560);
    EXPECT_EQ(focus->activeBreak()->plannedEnd, t0 + 3860);
    EXPECT_EQ(panelsShown, 1);
    ASSERT_EQ(storedBreaks().size(), 1u);
    EXPECT_FALSE(storedBreaks()[0].end);
}

// A delay changed while the program runs counts at once, also when another
// program wrote it into the preferences file.
TEST_F(FocusFixture, AChangedBreakDelayCountsWithoutARestart) {
    Settings::standard().setValue(QStringLiteral("breakEveryMinutes"), 60);
    Settings::standard().sync();
    code();
    tickAt(t0);
    tickAt(t0 + 600);
    EXPECT_FALSE(focus->activeBreak());
    QFile file(settings.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\nbreakEveryMinutes=5\n");
    file.close();
    tickAt(t0 + 605);
    EXPECT_TRUE(focus->activeBreak());
}

struct EveryCase {
    const char* name;
    std::optional<int> minutes;  // none: the key is absent
    double workedSeconds;
    bool proposed;
};

class BreakEvery : public FocusFixture, public ::testing::WithParamInterface<EveryCase> {};

TEST_P(BreakEvery, FollowsThePreference) {
    const EveryCase& c = GetParam();
    if (c.minutes)
        Settings::standard().setValue(QStringLiteral("breakEveryMinutes"), *c.minutes);
    code();
    tickAt(t0);
    tickAt(t0 + c.workedSeconds);
    EXPECT_EQ(focus->activeBreak().has_value(), c.proposed);
}

INSTANTIATE_TEST_SUITE_P(Breaks, BreakEvery,
                         ::testing::Values(EveryCase{"absentMeansAnHour", std::nullopt, 3600, true},
                                           EveryCase{"absentNotBeforeTheHour", std::nullopt, 3595, false},
                                           EveryCase{"twentyMinutes", 20, 1200, true},
                                           EveryCase{"zeroTurnsThemOff", 0, 86400, false},
                                           EveryCase{"negativeCountsAsZero", -30, 86400, false},
                                           EveryCase{"hugeNeverOverflows", std::numeric_limits<int>::max(), 86400, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WorkStretchCase {
    const char* name;
    bool hasCurrent;
    bool idleCurrent;
    double idle;
    bool stretchRemains;
};

class StretchStep : public FocusFixture, public ::testing::WithParamInterface<WorkStretchCase> {};

TEST_P(StretchStep, EndsOnlyAfterFiveMinutesWithoutInput) {
    const WorkStretchCase& c = GetParam();
    code();
    tickAt(t0);
    ASSERT_TRUE(focus->workSince());
    if (!c.hasCurrent)
        tracker.loadDemo({}, std::nullopt);
    else if (c.idleCurrent)
        away();
    tickAt(t0 + 400, c.idle);
    EXPECT_EQ(focus->workSince().has_value(), c.stretchRemains);
    if (c.stretchRemains) {
        EXPECT_EQ(*focus->workSince(), t0);  // neither grown nor restarted
    }
}

INSTANTIATE_TEST_SUITE_P(Breaks, StretchStep,
                         ::testing::Values(WorkStretchCase{"workKeepsIt", true, false, 0, true},
                                           WorkStretchCase{"idle299KeepsIt", true, false, 299, true},
                                           WorkStretchCase{"idle300EndsIt", true, false, 300, false},
                                           WorkStretchCase{"idle300EndsItWithoutCurrent", false, false, 300, false},
                                           WorkStretchCase{"noCurrentKeepsIt", false, false, 10, true},
                                           WorkStretchCase{"idleActivityLeavesIt", true, true, 120, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusFixture, NoStretchOpensWithoutACurrentActivityOrOnIdleTime) {
    tickAt(t0);
    EXPECT_FALSE(focus->workSince());
    away();
    tickAt(t0 + 5);
    EXPECT_FALSE(focus->workSince());
}

TEST_F(FocusFixture, NoBreakDuringASessionThenOneRightAfterIt) {
    code();
    tickAt(t0);
    ASSERT_TRUE(focus->startFocus(90, std::nullopt, t0 + 1800));
    tickAt(t0 + 3600);
    tickAt(t0 + 5000);
    EXPECT_FALSE(focus->activeBreak());
    focus->stopFocus(t0 + 5000);
    tickAt(t0 + 5005);
    ASSERT_TRUE(focus->activeBreak());
    EXPECT_EQ(focus->activeBreak()->start, t0 + 5005);
}

// ---- the break ------------------------------------------------------------

struct CreditCase {
    double idle;
    double credited;
};

class BreakCredit : public FocusFixture, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(BreakCredit, EachTickCreditsFiveSecondsAwayAtMost) {
    focus->beginBreak(t0, false);
    tickAt(t0 + 5, GetParam().idle);
    ASSERT_TRUE(focus->activeBreak());
    EXPECT_EQ(focus->activeBreak()->idleSeconds, GetParam().credited);
}

INSTANTIATE_TEST_SUITE_P(Breaks, BreakCredit,
                         ::testing::Values(CreditCase{0, 0}, CreditCase{4, 0}, CreditCase{5, 5}, CreditCase{600, 5}));

struct TakenCase {
    const char* name;
    double idleSeconds;
    double endAfter;
    bool skipped;
    bool taken;
};

class TakenRule : public FocusFixture, public ::testing::WithParamInterface<TakenCase> {};

TEST_P(TakenRule, EightyPercentOfTheLengthActuallySpent) {
    const TakenCase& c = GetParam();
    focus->beginBreak(t0, false);
    BreakRecord b = *focus->activeBreak();
    b.idleSeconds = c.idleSeconds;
    focus->setActiveBreak(b);
    focus->endBreak(t0 + c.endAfter, c.skipped);
    EXPECT_FALSE(focus->activeBreak());
    const auto rows = storedBreaks();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].end, t0 + c.endAfter);
    EXPECT_EQ(rows[0].taken, c.taken);
}

INSTANTIATE_TEST_SUITE_P(Breaks, TakenRule,
                         ::testing::Values(TakenCase{"fullCredit", 300, 300, false, true},
                                           TakenCase{"exactlyEightyPercent", 240, 300, false, true},
                                           TakenCase{"justUnder", 239, 300, false, false},
                                           TakenCase{"lengthenedNeeds480", 480, 600, false, true},
                                           TakenCase{"lengthenedWith475", 475, 600, false, false},
                                           TakenCase{"endedEarlyCountsTheTimeSpent", 100, 120, false, true},
                                           TakenCase{"skippedNever", 300, 300, true, false},
                                           TakenCase{"endedAtItsStart", 0, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusFixture, ABreakEndsOnTheTickAtItsPlannedEnd) {
    code();
    focus->beginBreak(t0, true);
    EXPECT_EQ(panelsShown, 1);
    // 48 ticks away (240 s credited) and then a present user.
    for (int k = 1; k <= 48; ++k)
        tickAt(t0 + 5 * k, 30);
    for (int k = 49; k < 60; ++k)
        tickAt(t0 + 5 * k, 0);
    ASSERT_TRUE(focus->activeBreak());
    EXPECT_EQ(focus->activeBreak()->idleSeconds, 240);
    tickAt(t0 + 300, 0);
    EXPECT_FALSE(focus->activeBreak());
    EXPECT_FALSE(focus->workSince());
    EXPECT_EQ(panelsDismissed, 1);
    EXPECT_FALSE(focus->breakPanel());
    ASSERT_EQ(storedBreaks().size(), 1u);
    EXPECT_TRUE(storedBreaks()[0].taken);
    EXPECT_EQ(storedBreaks()[0].end, t0 + 300);

    // A new stretch opens at the next tick with recent input.
    tickAt(t0 + 305, 2);
    EXPECT_EQ(focus->workSince(), t0 + 303);
}

TEST_F(FocusFixture, FiveMoreMinutesMoveTheEndOfTheBreak) {
    focus->beginBreak(t0, false);
    focus->extendBreak();
    EXPECT_EQ(focus->activeBreak()->plannedEnd, t0 + 600);
    tickAt(t0 + 300, 10);
    EXPECT_TRUE(focus->activeBreak());
    tickAt(t0 + 600, 10);
    EXPECT_FALSE(focus->activeBreak());
    // Without a break, "+ 5 min" does nothing.
    focus->extendBreak();
    EXPECT_FALSE(focus->activeBreak());
}

TEST_F(FocusFixture, SkippingClosesThePanelAndIsNeverTaken) {
    code();
    focus->beginBreak(t0, true);
    ASSERT_TRUE(focus->breakPanel());
    BreakRecord b = *focus->activeBreak();
    b.idleSeconds = 290;
    focus->setActiveBreak(b);
    focus->endBreak(t0 + 295, true);
    EXPECT_EQ(panelsDismissed, 1);
    EXPECT_FALSE(storedBreaks()[0].taken);
}

TEST_F(FocusFixture, OneBreakAtATimeAndEndingNoneChangesNothing) {
    focus->endBreak(t0, false);
    EXPECT_TRUE(storedBreaks().empty());
    focus->beginBreak(t0, true);
    focus->beginBreak(t0 + 10, true);
    EXPECT_EQ(storedBreaks().size(), 1u);
    EXPECT_EQ(focus->activeBreak()->start, t0);
    EXPECT_EQ(panelsShown, 1);
    // The self-check's breaks come without a panel.
    focus->endBreak(t0 + 20, true);
    focus->beginBreak(t0 + 30, false);
    EXPECT_EQ(panelsShown, 1);
    EXPECT_FALSE(focus->breakPanel());
}

TEST_F(FocusFixture, ASessionMayStartDuringABreak) {
    focus->beginBreak(t0, false);
    ASSERT_TRUE(focus->startFocus(25, std::nullopt, t0 + 10));
    tickAt(t0 + 15, 10);
    EXPECT_TRUE(focus->activeBreak());
    EXPECT_TRUE(focus->session());
}

TEST_F(FocusFixture, AFailedBreakInsertRunsInMemoryAndIsLogged) {
    temp.db().execute(QStringLiteral("DROP TABLE pause"));
    CapturedLog log;
    focus->beginBreak(t0, false);
    ASSERT_TRUE(focus->activeBreak());
    EXPECT_EQ(focus->activeBreak()->id, 0);
    focus->endBreak(t0 + 300, false);
    EXPECT_FALSE(focus->activeBreak());
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("orvalie.focus")), 1);
}

// ---- the panel's countdown ------------------------------------------------

struct CountdownCase {
    const char* name;
    bool hasBreak;
    double plannedEndAfter;
    double redrawAfter;
    double controllerAfter;
    const char* text;
};

class BreakCountdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(BreakCountdown, ShowsTheTimeLeft) {
    const CountdownCase& c = GetParam();
    const double start = 1'800'000'000;
    std::optional<BreakRecord> b;
    if (c.hasBreak)
        b = BreakRecord{1, start, start + c.plannedEndAfter, std::nullopt, false, 0};
    EXPECT_EQ(BreakPanel::countdown(b, start + c.redrawAfter, start + c.controllerAfter), QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(Breaks, BreakCountdown,
                         ::testing::Values(CountdownCase{"fresh", true, 300, 0, 0, "5:00"},
                                           CountdownCase{"betweenTicks", true, 300, 2.5, 0, "4:58"},
                                           CountdownCase{"lengthenedOnce", true, 600, 170, 170, "7:10"},
                                           CountdownCase{"lengthenedTwice", true, 900, 170, 170, "12:10"},
                                           CountdownCase{"pastTheEnd", true, 300, 320, 315, "0:00"},
                                           CountdownCase{"controllerAhead", true, 300, 100, 110, "3:10"},
                                           CountdownCase{"noBreak", false, 0, 100, 0, "0:00"}),
                         [](const auto& info) { return std::string(info.param.name); });
