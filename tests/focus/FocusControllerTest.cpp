// Focus sessions on the five-second tick: start, end on time, interruption,
// recovery after a relaunch, the distraction notice and the notification gate.
#include "FocusFixture.h"

#include "platform/Log.h"

#include <limits>

namespace {
const QString completed = QStringLiteral("completed");
const QString stopped = QStringLiteral("stopped");
}

// ---- stopping a session ---------------------------------------------------

struct StopCase {
    const char* name;
    std::optional<std::int64_t> minutes;
    double stopAfter;  // seconds after the start
    double storedEndAfter;
    const char* outcome;
};

class StopOutcome : public FocusFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopOutcome, IsStoredWithItsEndAndOutcome) {
    const StopCase& c = GetParam();
    ASSERT_TRUE(focus->startFocus(c.minutes, std::nullopt, t0));
    focus->stopFocus(t0 + c.stopAfter);

    EXPECT_FALSE(focus->session());
    EXPECT_EQ(focus->now(), t0 + c.stopAfter);
    const auto rows = storedSessions();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].end, t0 + c.storedEndAfter);
    EXPECT_EQ(rows[0].outcome, QString::fromLatin1(c.outcome));
    EXPECT_EQ(rows[0].plannedEnd, t0 + (c.minutes ? *c.minutes * 60 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, StopOutcome,
    ::testing::Values(StopCase{"plannedStoppedEarly", 25, 600, 600, "stopped"},
                      StopCase{"plannedStoppedAtItsEnd", 25, 1500, 1500, "completed"},
                      StopCase{"plannedStoppedLateEndsAtPlannedEnd", 25, 1800, 1500, "completed"},
                      StopCase{"openEndedIsCompletedWhenStopped", std::nullopt, 4000, 4000, "completed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusFixture, StartingWhileRunningEndsTheFirstAtTheNewStart) {
    ASSERT_TRUE(focus->startFocus(60, std::nullopt, t0));
    ASSERT_TRUE(focus->startFocus(30, std::nullopt, t0 + 300));

    const auto rows = storedSessions();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].end, t0 + 300);
    EXPECT_EQ(rows[0].outcome, stopped);
    EXPECT_FALSE(rows[1].end);
    ASSERT_TRUE(focus->session());
    EXPECT_EQ(focus->session()->start, t0 + 300);
    EXPECT_EQ(focus->session()->plannedEnd, t0 + 300 + 1800);
}

TEST_F(FocusFixture, StopWithoutSessionDoesNothing) {
    focus->stopFocus(t0);
    EXPECT_TRUE(storedSessions().empty());
    EXPECT_FALSE(focus->session());
}

TEST_F(FocusFixture, RemainingAndElapsedFollowTheControllersClock) {
    EXPECT_FALSE(focus->remaining());
    EXPECT_EQ(focus->elapsed(), 0);
    ASSERT_TRUE(focus->startFocus(30, std::nullopt, t0));
    EXPECT_EQ(focus->remaining(), 1800);
    tickAt(t0 + 90);
    EXPECT_EQ(focus->remaining(), 1710);
    EXPECT_EQ(focus->elapsed(), 90);
    // The clock moves only with ticks, starts and stops.
    clock.set(t0 + 500);
    EXPECT_EQ(focus->elapsed(), 90);

    ASSERT_TRUE(focus->startFocus(std::nullopt, std::nullopt, t0 + 100));
    EXPECT_FALSE(focus->remaining());
}

TEST_F(FocusFixture, ProjectIsLookedUpInTheStore) {
    Project p;
    p.name = QStringLiteral("Refonte Karvel");
    const std::int64_t id = projects.save(p);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(focus->startFocus(25, id, t0));
    ASSERT_TRUE(focus->project());
    EXPECT_EQ(focus->project()->name, p.name);
    ASSERT_TRUE(focus->startFocus(25, id + 100, t0 + 10));
    EXPECT_FALSE(focus->project());
}

// ---- the tick -------------------------------------------------------------

TEST_F(FocusFixture, TickAtPlannedEndCompletesTheSessionWithOneNotice) {
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));
    code();
    ASSERT_TRUE(focus->startFocus(25, std::nullopt, t0));
    tickAt(t0 + 1495);
    EXPECT_TRUE(focus->session());
    EXPECT_TRUE(notifier.posted.isEmpty());

    tickAt(t0 + 1502);
    EXPECT_FALSE(focus->session());
    EXPECT_EQ(focus->now(), t0 + 1500);
    const auto rows = storedSessions();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].end, t0 + 1500);
    EXPECT_EQ(rows[0].outcome, completed);
    ASSERT_EQ(notifier.posted.size(), 1);
    EXPECT_EQ(notifier.posted[0].title, QStringLiteral("Session terminée"));
    EXPECT_EQ(notifier.posted[0].body, QStringLiteral("Bravo ! Pensez à faire une courte pause."));
    EXPECT_FALSE(notifier.posted[0].id.isEmpty());

    tickAt(t0 + 1507);
    EXPECT_EQ(notifier.posted.size(), 1);
    EXPECT_EQ(focus->now(), t0 + 1507);
}

TEST_F(FocusFixture, TheTimerTicksEveryFiveSeconds) {
    focus->start();
    ASSERT_TRUE(focus->timer());
    EXPECT_TRUE(focus->timer()->isActive());
    ASSERT_TRUE(focus->startFocus(1, std::nullopt, t0));
    clock.advance(30);
    EXPECT_EQ(focus->now(), t0 + 30);
    clock.advance(30);
    EXPECT_FALSE(focus->session());
    EXPECT_EQ(storedSessions().at(0).outcome, completed);
}

TEST_F(FocusFixture, NotificationsOnlyUnderTheProgramsOwnIdentity) {
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::developmentId));
    ASSERT_TRUE(focus->startFocus(1, std::nullopt, t0));
    tickAt(t0 + 60);
    EXPECT_TRUE(notifier.posted.isEmpty());
    EXPECT_EQ(notifier.authorizationRequests, 0);
    EXPECT_FALSE(Settings::standard().contains(QStringLiteral("notificationsRequested")));

    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));
    ASSERT_TRUE(focus->startFocus(1, std::nullopt, t0 + 100));
    ASSERT_TRUE(focus->startFocus(1, std::nullopt, t0 + 110));
    // Permission is asked once, the first time a session starts.
    EXPECT_EQ(notifier.authorizationRequests, 1);
    EXPECT_TRUE(Settings::standard().boolValue(QStringLiteral("notificationsRequested"), false));
}

// ---- lengths -------------------------------------------------------------

// Only a length whose end no date can hold is refused: the product with 60 s
// beyond 64 bits, or an end past the year 9999.
class RefusedMinutes : public FocusFixture, public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(RefusedMinutes, StartNothingAndAreLogged) {
    ASSERT_TRUE(focus->startFocus(std::nullopt, std::nullopt, t0));
    CapturedLog log;
    EXPECT_FALSE(focus->startFocus(GetParam(), std::nullopt, t0 + 60));
    // The running session goes on untouched.
    ASSERT_TRUE(focus->session());
    EXPECT_EQ(focus->session()->start, t0);
    EXPECT_EQ(storedSessions().size(), 1u);
    EXPECT_FALSE(storedSessions()[0].end);
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("orvalie.focus")), 1);
}

INSTANTIATE_TEST_SUITE_P(Sessions, RefusedMinutes,
                         ::testing::Values(std::numeric_limits<std::int64_t>::max(),
                                           std::numeric_limits<std::int64_t>::min(),
                                           std::int64_t(1) << 56,  // × 60 fits 64 bits, but the end lies in no year
                                           std::int64_t(4'300'000'000)));  // ends in the year 10 202

TEST_F(FocusFixture, LengthsAreTakenAsGiven) {
    ASSERT_TRUE(focus->startFocus(1, std::nullopt, t0));
    EXPECT_EQ(focus->session()->plannedEnd, t0 + 60);
    ASSERT_TRUE(focus->startFocus(1441, std::nullopt, t0 + 60));
    EXPECT_EQ(focus->session()->plannedEnd, t0 + 60 + 1441 * 60);
    ASSERT_TRUE(focus->startFocus(4'000'000'000, std::nullopt, t0 + 120));  // about 7 600 years
    EXPECT_EQ(focus->session()->plannedEnd, t0 + 120 + 240'000'000'000.0);
    EXPECT_TRUE(FocusController::plannedEnd(t0, -5));
    EXPECT_FALSE(FocusController::plannedEnd(t0, std::numeric_limits<std::int64_t>::max() / 60 + 1));
}

// Zero or negative minutes plan an end at or before the start: the next tick
// ends the session, which never ends before it began.
TEST_F(FocusFixture, ALengthOfZeroOrLessEndsAtTheNextTick) {
    for (const std::int64_t minutes : {std::int64_t(0), std::int64_t(-5)}) {
        SCOPED_TRACE(minutes);
        const double start = clock.now();
        ASSERT_TRUE(focus->startFocus(minutes, std::nullopt, start));
        EXPECT_EQ(focus->session()->plannedEnd, start + double(minutes) * 60);
        EXPECT_EQ(focus->remaining(), 0.0);
        tickAt(start + 5);
        EXPECT_FALSE(focus->session());
        const StoredSession last = storedSessions().back();
        EXPECT_EQ(last.end, start);
        EXPECT_EQ(last.outcome, completed);
        clock.set(start + 60);
    }
}

// ---- storage failures -----------------------------------------------------

TEST_F(FocusFixture, AFailedInsertLeavesTheSessionRunningInMemoryAndIsLogged) {
    temp.db().execute(QStringLiteral("DROP TABLE focus_session"));
    CapturedLog log;
    ASSERT_TRUE(focus->startFocus(25, std::nullopt, t0));
    ASSERT_TRUE(focus->session());
    EXPECT_EQ(focus->session()->id, 0);
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("orvalie.focus")), 1);
    focus->stopFocus(t0 + 60);
    EXPECT_FALSE(focus->session());
}

TEST_F(FocusFixture, WithoutDatabaseSessionsRunInMemory) {
    FocusController bare;
    ASSERT_TRUE(bare.startFocus(25, std::nullopt, t0));
    EXPECT_EQ(bare.session()->id, 0);
    bare.stopFocus(t0 + 60);
    EXPECT_FALSE(bare.session());
    EXPECT_EQ(bare.stats(t0 - 86400, t0 + 86400), FocusStats{});
}

// ---- recovery after a relaunch --------------------------------------------

TEST_F(FocusFixture, RelaunchReopensTheLatestOpenSession) {
    Database& db = temp.db();
    db.run(QStringLiteral("INSERT INTO focus_session (start, planned_end) VALUES (?, ?)"), {t0 - 7200, t0 - 7200 + 3000});
    db.run(QStringLiteral("INSERT INTO focus_session (start, planned_end) VALUES (?, ?)"), {t0 - 600, t0 + 1200});
    focus->start();
    ASSERT_TRUE(focus->session());
    EXPECT_EQ(focus->session()->start, t0 - 600);
    EXPECT_EQ(focus->session()->plannedEnd, t0 + 1200);

    // It goes on to its end on the ticks that follow.
    tickAt(t0 + 1200);
    EXPECT_FALSE(focus->session());
    EXPECT_EQ(storedSessions()[1].outcome, completed);
    EXPECT_EQ(storedSessions()[1].end, t0 + 1200);
}

TEST_F(FocusFixture, RelaunchCompletesADueSessionQuietly) {
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));
    temp.db().run(QStringLiteral("INSERT INTO focus_session (start, planned_end, project_id) VALUES (?, ?, NULL)"),
                  {t0 - 3600, t0 - 600});
    focus->start();
    EXPECT_FALSE(focus->session());
    EXPECT_EQ(storedSessions()[0].outcome, completed);
    EXPECT_EQ(storedSessions()[0].end, t0 - 600);
    EXPECT_TRUE(notifier.posted.isEmpty());
}

TEST_F(FocusFixture, RelaunchReopensAnOpenEndedSessionAsOpenEnded) {
    temp.db().run(QStringLiteral("INSERT INTO focus_session (start, planned_end) VALUES (?, ?)"), {t0 - 600, t0 - 600});
    focus->start();
    ASSERT_TRUE(focus->session());
    EXPECT_FALSE(focus->session()->plannedEnd);
    EXPECT_FALSE(focus->remaining());
}

TEST_F(FocusFixture, RelaunchEndsEveryOlderOpenSession) {
    Database& db = temp.db();
    const auto insert = [&db](double start, double plannedEnd) {
        db.run(QStringLiteral("INSERT INTO focus_session (start, planned_end) VALUES (?, ?)"), {start, plannedEnd});
    };
    // Yesterday: a planned session reached its end before the next began; an
    // open-ended one whose last work was recorded at 09:40; a planned one cut short
    // by a crash with no work recorded at all.
    const double day = t0 - 86400;
    insert(day, day + 1500);
    insert(day + 3600, day + 3600);
    db.run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind) VALUES (?, ?, 'Code', 'app')"),
           {day + 3000, day + 3600 + 2400});
    db.run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind) VALUES (?, ?, 'Code', 'app')"),
           {day + 20000, day + 21000});  // after the next session began: not this one's
    insert(day + 10000, day + 10000 + 3000);
    insert(t0 - 600, t0 + 1200);  // the newest, still running
    focus->start();

    ASSERT_TRUE(focus->session());
    EXPECT_EQ(focus->session()->start, t0 - 600);
    const auto stored = storedSessions();
    ASSERT_EQ(stored.size(), 4u);
    struct Expected {
        std::optional<double> end;
        std::optional<QString> outcome;
    };
    const Expected expected[] = {
        {day + 1500, completed},          // its planned end
        {day + 3600 + 2400, completed},   // the last activity before the next session
        {day + 10000 + 3000, completed},  // planned end, reached before the relaunch
        {std::nullopt, std::nullopt},     // running
    };
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].end, expected[i].end) << i;
        EXPECT_EQ(stored[i].outcome, expected[i].outcome) << i;
    }
    // Only the running session counts up to now.
    EXPECT_DOUBLE_EQ(focus->stats(t0 - 3600, t0 + 3600).focusTime, 600);
}

TEST(FocusInterrupted, endsAtTheLatestMomentTheDataSupports) {
    const double start = 1000;
    struct Case {
        const char* name;
        std::optional<double> plannedEnd;
        double limit;
        std::optional<double> lastActivity;
        double end;
        FocusSession::Outcome outcome;
    };
    using O = FocusSession::Outcome;
    const Case cases[] = {
        {"planned end reached", 2500, 9000, 1200, 2500, O::completed},
        {"cut short, last work", 2500, 2000, 1800, 1800, O::stopped},
        {"cut short, no work", 2500, 2000, std::nullopt, 1000, O::stopped},
        {"open-ended, last work", std::nullopt, 9000, 4000, 4000, O::completed},
        {"work past the limit", std::nullopt, 3000, 8000, 3000, O::completed},
        {"limit before start", 2500, 500, std::nullopt, 1000, O::stopped},
    };
    for (const Case& c : cases) {
        FocusSession s;
        s.id = 7;
        s.start = start;
        s.plannedEnd = c.plannedEnd;
        const FocusSession ended = FocusController::endedInterrupted(s, c.limit, c.lastActivity);
        EXPECT_EQ(ended.end, c.end) << c.name;
        EXPECT_EQ(ended.outcome, c.outcome) << c.name;
    }
}

TEST_F(FocusFixture, RelaunchWithAnUnreadableTableStartsWithoutSession) {
    temp.db().execute(QStringLiteral("DROP TABLE focus_session"));
    CapturedLog log;
    focus->start();
    EXPECT_FALSE(focus->session());
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("orvalie.focus")), 1);
}

// ---- distraction notice ---------------------------------------------------

TEST_F(FocusFixture, ADistractionGetsOneNoticePerEpisode) {
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));
    ASSERT_TRUE(focus->startFocus(90, std::nullopt, t0));
    watchVideo();
    tickAt(t0 + 5);
    tickAt(t0 + 35);  // exactly 30 s: not yet
    EXPECT_TRUE(notifier.posted.isEmpty());
    tickAt(t0 + 40);
    ASSERT_EQ(notifier.posted.size(), 1);
    EXPECT_EQ(notifier.posted[0].title, QStringLiteral("Retour à votre session ?"));
    EXPECT_EQ(notifier.posted[0].body, QStringLiteral("youtube.com vous a peut-être distrait."));
    tickAt(t0 + 200);
    EXPECT_EQ(notifier.posted.size(), 1);

    // Leaving the distraction for one tick opens a new episode.
    code();
    tickAt(t0 + 205);
    EXPECT_FALSE(focus->distractionSince());
    watchVideo();
    tickAt(t0 + 210);
    tickAt(t0 + 240);
    EXPECT_EQ(notifier.posted.size(), 1);
    tickAt(t0 + 245);
    EXPECT_EQ(notifier.posted.size(), 2);
}

TEST_F(FocusFixture, TheNoticeNamesTheSessionsProject) {
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));
    Project p;
    p.name = QStringLiteral("Site Brenol");
    const std::int64_t id = projects.save(p);
    ASSERT_TRUE(focus->startFocus(90, id, t0));
    watchVideo();
    tickAt(t0 + 5);
    tickAt(t0 + 40);
    ASSERT_EQ(notifier.posted.size(), 1);
    EXPECT_EQ(notifier.posted[0].title, QStringLiteral("Retour à Site Brenol ?"));
}

TEST_F(FocusFixture, ANewSessionStartsAFreshEpisodeAndNoSessionNoNotice) {
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));
    watchVideo();
    tickAt(t0);
    tickAt(t0 + 60);
    EXPECT_FALSE(focus->distractionSince());

    ASSERT_TRUE(focus->startFocus(90, std::nullopt, t0 + 60));
    tickAt(t0 + 65);
    tickAt(t0 + 100);
    ASSERT_EQ(notifier.posted.size(), 1);
    ASSERT_TRUE(focus->startFocus(90, std::nullopt, t0 + 100));
    EXPECT_FALSE(focus->distractionSince());
    tickAt(t0 + 105);
    tickAt(t0 + 140);
    EXPECT_EQ(notifier.posted.size(), 2);
}

TEST_F(FocusFixture, WithoutCatalogNoDistractionIsSeen) {
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));
    focus->setCatalog(nullptr);
    ASSERT_TRUE(focus->startFocus(90, std::nullopt, t0));
    watchVideo();
    tickAt(t0 + 5);
    tickAt(t0 + 100);
    EXPECT_TRUE(notifier.posted.isEmpty());
}
