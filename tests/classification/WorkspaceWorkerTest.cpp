// The long totals read on a worker thread: the event loop keeps turning while a
// large history is read, the answer equals the straightforward reading, every
// request is answered once, and writes made meanwhile are not lost.
#include "Fixtures.h"
#include "TempDatabase.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/BillingTotals.h"
#include "storage/ProjectStore.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <ctime>
#include <optional>

namespace {

class WorkspaceWorker : public ::testing::Test {
protected:
    PinnedZone zone;
    TemporarySettings settings;
    ProgramCalendar cal = parisCalendar();
    FakeClock clock{cal.date(2026, 11, 5, 15)};
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    Workspace ws{&store, catalog, projects};
    std::int64_t karvel = 0;

    void SetUp() override {
        Clock::setShared(&clock);
        Project p;
        p.name = QStringLiteral("Karvel");
        p.rateKind = Project::RateKind::day;
        p.rateCents = 55000;
        p.rounding = Project::Rounding::halfDay;
        karvel = projects.save(p);
        Rule r = rule(Rule::Field::title, QStringLiteral("karvel"));
        r.projectID = karvel;
        catalog.save(r);
    }
    void TearDown() override { Clock::setShared(nullptr); }

    // `days` days of 9 hours of one-minute rows from 09:00 (UTC+1), every other
    // one for the project, written by one statement.
    void generate(int days) {
        const double first = cal.startOfDay(cal.addDays(clock.now(), -days)) + 9 * 3600;
        t.db().run(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1)\n"
                       "INSERT INTO activity (start, end, bundle_id, app_name, title, kind)\n"
                       "SELECT ? + (i / 540) * 86400 + (i % 540) * 60, ? + (i / 540) * 86400 + (i % 540) * 60 + 59.5,\n"
                       "       'com.microsoft.vscode', 'Code',\n"
                       "       CASE WHEN i % 2 = 1 THEN 'Karvel ' || (i % 7) ELSE 'notes' END, 'app' FROM n"),
                   {std::int64_t(days) * 540, first, first});
        store.refresh();
    }

    // The figures read the long way: every item of the span, added up.
    struct Straight {
        double active = 0;
        double billable = 0;
        std::int64_t amountCents = 0;
        std::int64_t toBillCents = 0;
    };
    Straight straight(double from, double to) {
        Workspace here{&store, catalog, projects};
        const auto items = here.items(from, to);
        const Summary summary = Insights::summary(items, cal);
        BillingStore billing{&t.db()};
        const BillingTotals bill = BillingTotals::compute(items, billing.statuses(items), from, to);
        return Straight{summary.active, summary.billable, summary.amountCents, bill.toBillCents};
    }

    static double threadMilliseconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }

    // Runs the event loop until the answer comes; the most time this thread
    // worked between two turns of a 10 ms timer meanwhile, in milliseconds. Its
    // own working time, not the clock's: on a busy machine the system may leave
    // the thread waiting, which says nothing about the program.
    double await(const std::optional<SpanTotals>& answer) {
        QEventLoop loop;
        double since = threadMilliseconds();
        double worst = 0;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double now = threadMilliseconds();
            worst = std::max(worst, now - since);
            since = now;
            if (answer)
                loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        tick.start();
        loop.exec();
        return worst;
    }
};

TEST_F(WorkspaceWorker, theEventLoopKeepsTurningWhileALongHistoryIsRead) {
    generate(220);  // about 120 000 rows
    const double to = cal.endOfDay(clock.now());
    std::optional<SpanTotals> answer;
    ws.requestTotals(Insights::distantPast, to, [&](const SpanTotals& totals) { answer = totals; });
    EXPECT_FALSE(answer) << "never answered inside the call";
    EXPECT_TRUE(ws.reading());
    // How long the main thread's steps take is a figure of bench_history (the
    // machine and the sanitizers decide it); here, that the loop turns meanwhile.
    int turns = 0;
    QTimer turning;
    QObject::connect(&turning, &QTimer::timeout, [&] { ++turns; });
    turning.start(1);
    await(answer);
    ASSERT_TRUE(answer);
    EXPECT_GT(turns, 1);
    EXPECT_FALSE(ws.reading());
    EXPECT_GE(ws.digestDays(), 200);

    // The same figures as the straightforward reading.
    const Straight expected = straight(Insights::distantPast, to);
    EXPECT_EQ(answer->amountCents, expected.amountCents);
    EXPECT_GT(answer->amountCents, 0);
    EXPECT_NEAR(answer->active, expected.active, 1e-6);
    EXPECT_NEAR(answer->billable, expected.billable, 1e-6);
    EXPECT_EQ(answer->billing.toBillCents, expected.toBillCents);
    EXPECT_EQ(answer->daily.size(), 221u);
}

// The to-bill pass asks for the whole history every minute: its totals are
// kept while none of their days changes, and the recorder's tick on today's row
// (cut at midnight) changes none of them, not even the day before.
TEST_F(WorkspaceWorker, wholePastDaysTotalsAreKeptUntilOneOfTheirDaysChanges) {
    generate(30);
    const double today = cal.startOfDay(clock.now());
    const auto row = [&](double start, double end, const QString& title) {
        return store.insert(app(QStringLiteral("com.microsoft.vscode"), QStringLiteral("Code"), start, end, title));
    };
    const std::int64_t open = row(today, today + 600, QStringLiteral("notes"));
    const SpanTotals first = ws.totals(Insights::distantPast, today);
    const int added = ws.digestCounts().added;
    const int days = ws.digestDays();
    ASSERT_GE(days, 30);
    const auto same = [&](const SpanTotals& t) {
        return t.active == first.active && t.amountCents == first.amountCents && t.billing == first.billing &&
               t.daily.size() == first.daily.size();
    };
    EXPECT_TRUE(same(ws.totals(Insights::distantPast, today)));
    EXPECT_EQ(ws.digestCounts().added, added);

    store.updateEnd(open, today + 900);
    EXPECT_TRUE(same(ws.totals(Insights::distantPast, today)));
    EXPECT_EQ(ws.digestCounts().added, added);
    // The dashboard's chart: today read again, no past day.
    const int computed = ws.digestCounts().computed;
    ws.digests(cal.addDays(today, -13), cal.endOfDay(today));
    EXPECT_EQ(ws.digestCounts().computed, computed) << "a row from midnight on dropped the day before";
    EXPECT_EQ(ws.digestDays(), days);

    // A past day's new row, a first row before the history, and a row another
    // connection wrote (as sync does, through its own): added up again.
    struct Case {
        const char* name;
        double start;
        double seconds;
        bool elsewhere;
    } cases[] = {{"yesterday", cal.addDays(today, -1) + 12 * 3600, 3600, false},
                 {"before", cal.addDays(today, -100) + 3600, 60, false},
                 {"other connection", cal.addDays(today, -3) + 9 * 3600, 1800, true}};
    double active = first.active;
    int sums = added;
    for (const Case& c : cases) {
        if (c.elsewhere) {
            Database other(t.path());
            ActivityStore(other).insert(app(QStringLiteral("com.microsoft.vscode"), QStringLiteral("Code"), c.start,
                                            c.start + c.seconds, QStringLiteral("Karvel refonte")));
        } else {
            row(c.start, c.start + c.seconds, QStringLiteral("Karvel refonte"));
        }
        const SpanTotals later = ws.totals(Insights::distantPast, today);
        active += c.seconds;
        EXPECT_EQ(ws.digestCounts().added, ++sums) << c.name;
        EXPECT_NEAR(later.active, active, 1e-6) << c.name;
        EXPECT_EQ(later.amountCents, straight(Insights::distantPast, today).amountCents) << c.name;
    }
}

// Another connection's commit that writes no activity, assignment or billing
// mark (the search index filled by its worker) leaves the digests in memory
// and the kept totals as they are; one that writes a row still drops them.
TEST_F(WorkspaceWorker, aCommitElsewhereThatWritesNoRowKeepsTheDigests) {
    generate(40);
    const double today = cal.startOfDay(clock.now());
    const SpanTotals first = ws.totals(Insights::distantPast, today);
    const int days = ws.digestDays();
    ASSERT_GE(days, 40);
    const DigestCounts before = ws.digestCounts();
    {
        Database other(t.path());
        ActivityStore index(other);
        while (!index.fillSearchIndexSlice(500)) {
        }
    }
    const SpanTotals again = ws.totals(Insights::distantPast, today);
    EXPECT_EQ(ws.digestCounts().read, before.read) << "the digests were read again from the file";
    EXPECT_EQ(ws.digestCounts().computed, before.computed);
    EXPECT_EQ(ws.digestCounts().added, before.added) << "the kept totals were dropped";
    EXPECT_EQ(ws.digestDays(), days);
    EXPECT_EQ(again.amountCents, first.amountCents);

    {
        Database other(t.path());
        ActivityStore(other).insert(app(QStringLiteral("com.microsoft.vscode"), QStringLiteral("Code"),
                                        cal.addDays(today, -3) + 20 * 3600, cal.addDays(today, -3) + 21 * 3600,
                                        QStringLiteral("Karvel")));
    }
    EXPECT_NEAR(ws.totals(Insights::distantPast, today).active, first.active + 3600, 1e-6);
    EXPECT_GT(ws.digestCounts().read, before.read) << "read again from the file after a row written elsewhere";
}

TEST_F(WorkspaceWorker, everyRequestIsAnsweredOnceWithItsOwnSpan) {
    generate(20);
    const double to = cal.endOfDay(clock.now());
    int older = 0, newer = 0;
    std::optional<SpanTotals> whole, week;
    ws.requestTotals(Insights::distantPast, to, [&](const SpanTotals& totals) {
        ++older;
        whole = totals;
    });
    ws.requestTotals(cal.addDays(to, -7), to, [&](const SpanTotals& totals) {
        ++newer;
        week = totals;
    });
    await(whole);
    await(week);
    // Let any second answer arrive: there is none.
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_EQ(older, 1);
    EXPECT_EQ(newer, 1);
    ASSERT_TRUE(week && whole);
    EXPECT_EQ(week->daily.size(), 7u);
    EXPECT_EQ(whole->daily.size(), 21u);
}

TEST_F(WorkspaceWorker, aDayWrittenWhileTheWorkerReadsIsReadAgain) {
    generate(30);
    const double to = cal.endOfDay(clock.now());
    const double past = cal.startOfDay(cal.addDays(clock.now(), -10));
    std::optional<SpanTotals> answer;
    ws.requestTotals(Insights::distantPast, to, [&](const SpanTotals& totals) { answer = totals; });
    // Written here while the worker reads: a whole new hour on a past day.
    store.insert(app(QStringLiteral("com.microsoft.vscode"), QStringLiteral("Code"), past + 20 * 3600,
                     past + 21 * 3600, QStringLiteral("Karvel")));
    await(answer);
    ASSERT_TRUE(answer);
    const Straight expected = straight(Insights::distantPast, to);
    EXPECT_NEAR(answer->active, expected.active, 1e-6);
    EXPECT_EQ(answer->amountCents, expected.amountCents);
    // And the digests kept are right for the next reading too.
    EXPECT_NEAR(ws.totals(Insights::distantPast, to).active, expected.active, 1e-6);
}

TEST_F(WorkspaceWorker, theDayCacheStaysWithinItsBound) {
    generate(120);  // about 65 000 rows, more than the bound
    const double to = cal.endOfDay(clock.now());
    const double fortnight = cal.startOfDay(cal.addDays(clock.now(), -14));
    // The pages' fortnight first, then a long read: the fortnight stays cached.
    const auto recent = ws.items(fortnight, to);
    const int recentDays = ws.cachedDays();
    EXPECT_GE(recentDays, 13);
    const auto all = ws.items(Insights::distantPast, to);
    EXPECT_EQ(all.size(), std::size_t(120 * 540));
    EXPECT_LE(ws.cachedItems(), Workspace::cacheItemBound);
    EXPECT_GE(ws.cachedDays(), recentDays);
    EXPECT_EQ(ws.items(fortnight, to), recent);
    // Days used longest ago go first when the bound is reached by short reads.
    for (int d = 119; d >= 0; --d) {
        const double day = cal.startOfDay(cal.addDays(clock.now(), -d - 1));
        ws.items(day, cal.endOfDay(day));
        ASSERT_LE(ws.cachedItems(), Workspace::cacheItemBound);
    }
    EXPECT_GT(ws.cachedItems(), Workspace::cacheItemBound / 2);
    Workspace here{&store, catalog, projects};
    EXPECT_EQ(ws.items(Insights::distantPast, to), here.items(Insights::distantPast, to));
}

// A year's report reads its items on a worker and hands the days back: what the
// cache cannot hold is not kept, and the pages' days stay.
TEST_F(WorkspaceWorker, aLongReadHandedBackKeepsTheCacheWithinItsBound) {
    generate(120);
    const double to = cal.endOfDay(clock.now());
    const double fortnight = cal.startOfDay(cal.addDays(clock.now(), -14));
    const auto recent = ws.items(fortnight, to);
    const int recentDays = ws.cachedDays();
    const std::size_t recentItems = ws.cachedItems();
    auto read = ws.spanRead(Insights::distantPast, to);
    ASSERT_TRUE(read);
    Database reader(read->path, Database::ReadOnly{});
    EXPECT_EQ(read->items(reader).size(), std::size_t(120 * 540));
    ws.keep(std::move(*read));
    EXPECT_LE(ws.cachedItems(), Workspace::cacheItemBound);
    EXPECT_GE(ws.cachedDays(), recentDays);
    EXPECT_EQ(ws.cachedItems(), recentItems) << "the pages' days stay, pushed out by none of the read's";
    EXPECT_EQ(ws.items(fortnight, to), recent);
    Workspace here{&store, catalog, projects};
    EXPECT_EQ(ws.items(Insights::distantPast, to), here.items(Insights::distantPast, to));
}

TEST_F(WorkspaceWorker, withoutAStoreTheAnswerStillComesLater) {
    Workspace bare{nullptr, catalog, projects};
    std::optional<SpanTotals> answer;
    bare.requestTotals(0, 100, [&](const SpanTotals& totals) { answer = totals; });
    EXPECT_FALSE(answer);
    await(answer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->active, 0);
}

}  // namespace
