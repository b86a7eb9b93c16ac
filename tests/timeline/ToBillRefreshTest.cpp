// The dashboard's to-bill pass over a temporary database: one pass at once,
// then one every 60 s on the clock, none after it stops; billed time never
// counts as to bill, and a failed read keeps the last good totals.
#include "LanguageScope.h"
#include "TempDatabase.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/ProjectStore.h"
#include "timeline/DashboardModel.h"
#include "timeline/ToBillRefresh.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The stores a launch opens over a file.
struct Launch {
    explicit Launch(const QString& path) : db(path), store(db), catalog(&db), projects(&db) { store.refresh(); }
    Database db;
    ActivityStore store;
    Catalog catalog;
    ProjectStore projects;
    Workspace ws{&store, catalog, projects};
};

class ToBill : public ::testing::Test {
protected:
    LanguageScope lang;
    TemporarySettings settings;
    ProgramCalendar cal = ProgramCalendar::french();
    FakeClock clock{cal.date(2026, 12, 14, 15)};
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    BillingStore billing{&t.db()};
    Workspace ws{&store, catalog, projects};
    std::int64_t hourly = 0;
    std::vector<std::int64_t> ids;

    void SetUp() override {
        Clock::setShared(&clock);
        Project p;
        p.name = QStringLiteral("Maintenance");
        p.rateKind = Project::RateKind::hour;
        p.rateCents = 6000;
        hourly = projects.save(p);
        // One hour a day for the project on each of the five days before today.
        for (int d = 1; d <= 5; ++d) {
            Activity a;
            a.bundleID = QStringLiteral("com.microsoft.vscode");
            a.appName = QStringLiteral("Code");
            a.start = cal.atTime(cal.addDays(clock.now(), -d), 10, 0);
            a.end = a.start + 3600;
            const std::int64_t id = store.insert(a);
            ids.push_back(id);
            catalog.assign({id}, hourly, std::nullopt, QStringLiteral("manual"));
        }
        store.refresh();
    }
    void TearDown() override { Clock::setShared(nullptr); }

    // Half an hour of quotes on each of 75 older days, which only a rule gives the project.
    void addQuotes() {
        t.db().transaction([&] {
            for (int d = 6; d <= 80; ++d) {
                Activity a;
                a.bundleID = QStringLiteral("org.gnome.Calculator");
                a.appName = QStringLiteral("Calculatrice");
                a.title = QStringLiteral("Devis Karvel");
                a.start = cal.atTime(cal.addDays(clock.now(), -d), 9, 0);
                a.end = a.start + 1800;
                store.insert(a);
            }
        });
        store.refresh();
    }
    // A rule on titles that gives the project.
    void addRule(const QString& pattern) {
        Rule r;
        r.field = Rule::Field::title;
        r.pattern = pattern;
        r.projectID = hourly;
        ASSERT_FALSE(catalog.save(r));
    }

    // Turns the event loop until the pass has answered.
    void await(const ToBillRefresh& refresh, int answers) {
        QEventLoop loop;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (refresh.answers() >= answers)
                loop.quit();
        });
        tick.start(5);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_GE(refresh.answers(), answers);
    }
};

TEST_F(ToBill, aPassAtOnceThenEveryMinuteUntilStopped) {
    ToBillRefresh refresh(ws);
    EXPECT_FALSE(refresh.totals());
    refresh.start();
    EXPECT_EQ(refresh.passes(), 1);
    EXPECT_FALSE(refresh.totals()) << "the answer comes after the call";
    await(refresh, 1);
    ASSERT_TRUE(refresh.totals());
    EXPECT_EQ(refresh.totals()->toBillCents, 5 * 6000);
    EXPECT_EQ(refresh.totals()->toBillSeconds, 5 * 3600);

    clock.advance(59);
    EXPECT_EQ(refresh.passes(), 1);
    clock.advance(1);
    EXPECT_EQ(refresh.passes(), 2);
    await(refresh, 2);
    clock.advance(60);
    EXPECT_EQ(refresh.passes(), 3);
    await(refresh, 3);

    refresh.stop();
    clock.advance(600);
    EXPECT_EQ(refresh.passes(), 3);
    EXPECT_FALSE(refresh.isRunning());
}

// The minute counts the time asleep: a wake after the minute reads at once.
TEST_F(ToBill, theMinuteCountsTheTimeAsleep) {
    ToBillRefresh refresh(ws);
    refresh.start();
    await(refresh, 1);
    clock.advance(20);
    clock.sleep(30);
    EXPECT_EQ(refresh.passes(), 1) << "asleep for less than the minute";
    clock.sleep(3600);
    EXPECT_EQ(refresh.passes(), 2) << "the minute passed during the sleep: a pass on waking";
    await(refresh, 2);
    // One pass for the whole sleep, then the minutes go on as before it.
    clock.advance(9);
    EXPECT_EQ(refresh.passes(), 2);
    clock.advance(1);
    EXPECT_EQ(refresh.passes(), 3);
}

TEST_F(ToBill, billedTimeIsNeverToBillAndNewMarksShowAtTheNextPass) {
    ASSERT_TRUE(billing.mark({ids[0], ids[1]}, BillingStatus::billed, QStringLiteral("F-1")));
    ASSERT_TRUE(billing.mark({ids[2]}, BillingStatus::paid, QStringLiteral("F-0")));
    ToBillRefresh refresh(ws);
    int changes = 0;
    QObject::connect(&refresh, &ToBillRefresh::changed, [&] { ++changes; });
    refresh.start();
    await(refresh, 1);
    ASSERT_TRUE(refresh.totals());
    EXPECT_EQ(refresh.totals()->toBillCents, 2 * 6000);
    EXPECT_EQ(refresh.totals()->billedCents, 2 * 6000);
    EXPECT_EQ(refresh.totals()->paidCents, 6000);
    EXPECT_EQ(changes, 1);

    ASSERT_TRUE(billing.mark({ids[3]}, BillingStatus::billed, QStringLiteral("F-2")));
    clock.advance(60);
    await(refresh, 2);
    EXPECT_EQ(refresh.totals()->toBillCents, 6000);
    EXPECT_EQ(refresh.totals()->billedCents, 3 * 6000);
    EXPECT_EQ(changes, 2);
}

// A billed day keeps its price when time to bill is added to it: the day's
// price goes to the billed time first, and the time to bill gets only what it
// adds. A later launch prices the digests it reads from the file the same way.
TEST_F(ToBill, timeAddedToABilledDayNeverChangesWhatWasBilled) {
    Project formation;
    formation.name = QStringLiteral("Formation");
    formation.rateKind = Project::RateKind::day;
    formation.rateCents = 60000;
    formation.dayHours = 8;
    formation.rounding = Project::Rounding::day;
    const std::int64_t project = projects.save(formation);
    const double day = cal.addDays(clock.now(), -3);
    const auto add = [&](int hour, double seconds) {
        Activity a;
        a.appName = QStringLiteral("Impress");
        a.start = cal.atTime(day, hour, 0);
        a.end = a.start + seconds;
        const std::int64_t id = store.insert(a);
        catalog.assign({id}, project, std::nullopt, QStringLiteral("manual"));
        return id;
    };
    ASSERT_TRUE(billing.mark({add(9, 9000)}, BillingStatus::billed, QStringLiteral("F-2026-111")));
    ToBillRefresh refresh(ws);
    refresh.start();
    await(refresh, 1);
    ASSERT_TRUE(refresh.totals());
    EXPECT_EQ(refresh.totals()->billedCents, 60000);
    EXPECT_EQ(refresh.totals()->toBillCents, 5 * 6000);

    add(14, 1800);
    clock.advance(60);
    await(refresh, 2);
    const BillingTotals expected{5 * 6000, 5 * 3600 + 1800, 60000, 0};
    EXPECT_EQ(*refresh.totals(), expected);

    // A new launch on the same file.
    Launch again(t.path());
    ToBillRefresh relaunched(again.ws);
    relaunched.start();
    await(relaunched, 1);
    EXPECT_GT(again.ws.digestCounts().read, 0) << "the past days come from the file";
    ASSERT_TRUE(relaunched.totals());
    EXPECT_EQ(*relaunched.totals(), expected);
}

TEST_F(ToBill, aFailedReadKeepsThePreviousTotals) {
    ToBillRefresh refresh(ws);
    refresh.start();
    await(refresh, 1);
    ASSERT_TRUE(refresh.totals());
    const BillingTotals good = *refresh.totals();

    // A past day written again must be read again, and the marks can no
    // longer be read: the pass fails as a whole.
    Activity more;
    more.appName = QStringLiteral("Code");
    more.start = cal.atTime(cal.addDays(clock.now(), -2), 15, 0);
    more.end = more.start + 3600;
    catalog.assign({store.insert(more)}, hourly, std::nullopt, QStringLiteral("manual"));
    t.db().run(QStringLiteral("DROP TABLE billing"));
    ws.publishChange();
    clock.advance(60);
    await(refresh, 2);
    EXPECT_TRUE(ws.readError());
    ASSERT_TRUE(refresh.totals());
    EXPECT_EQ(*refresh.totals(), good);
}

// A rule changed over a long history: the pass runs at once, the last totals
// stay on the card marked as being updated, and the new ones replace them.
TEST_F(ToBill, aRuleChangeKeepsTheLastTotalsMarkedUntilTheNewOnes) {
    addQuotes();
    ToBillRefresh refresh(ws);
    refresh.start();
    await(refresh, 1);
    const BillingTotals before = *refresh.totals();
    EXPECT_EQ(before.toBillCents, 5 * 6000);

    std::vector<std::pair<bool, std::int64_t>> seen;  // updating, cents to bill
    QObject::connect(&refresh, &ToBillRefresh::changed,
                     [&] { seen.emplace_back(refresh.updating(), refresh.totals()->toBillCents); });
    addRule(QStringLiteral("karvel"));
    const int answered = refresh.answers();
    await(refresh, answered + 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), std::make_pair(true, before.toBillCents)) << "marked, with the last totals";
    EXPECT_FALSE(refresh.updating());
    EXPECT_EQ(refresh.totals()->toBillCents, 5 * 6000 + 75 * 3000);
    EXPECT_EQ(seen.back(), std::make_pair(false, std::int64_t(5 * 6000 + 75 * 3000)));
}

// The last totals stand, marked, through every recompute: on a page opened
// while a rule change is recomputed, and at a launch that finds the kept
// digests of an older program; never no card, which would say nothing is to bill.
TEST_F(ToBill, aPageOrALaunchDuringARecomputeShowsTheLastTotalsMarked) {
    addQuotes();
    addRule(QStringLiteral("karvel"));
    const BillingTotals first{5 * 6000 + 75 * 3000, 5 * 3600 + 75 * 1800, 0, 0};
    {
        ToBillRefresh left(ws);
        left.start();
        await(left, 1);
        ASSERT_TRUE(left.totals());
        ASSERT_EQ(*left.totals(), first);
    }
    // A rule change recomputes every day; the page is opened again meanwhile.
    addRule(QStringLiteral("nowhere"));
    ToBillRefresh opened(ws);
    opened.start();
    ASSERT_TRUE(ws.recomputing());
    ASSERT_TRUE(opened.totals()) << "no card while the totals are being recomputed";
    EXPECT_EQ(*opened.totals(), first);
    EXPECT_TRUE(opened.updating());
    EXPECT_TRUE(Dashboard::showsToBill(opened.totals()));
    EXPECT_TRUE(Dashboard::toBillDetail(*opened.totals(), opened.updating()).endsWith(QStringLiteral("mise à jour en cours…")));
    await(opened, 1);
    EXPECT_FALSE(opened.updating());
    EXPECT_EQ(*opened.totals(), first);

    // A launch whose kept digests are those of an older program: all recomputed.
    t.db().run(QStringLiteral("UPDATE day_digest SET basis = 'older'"));
    Launch again(t.path());
    ToBillRefresh launched(again.ws);
    EXPECT_FALSE(launched.totals()) << "nothing shown before the first pass, unless it recomputes";
    launched.start();
    ASSERT_TRUE(again.ws.recomputing());
    ASSERT_TRUE(launched.totals());
    EXPECT_EQ(*launched.totals(), first);
    EXPECT_TRUE(launched.updating());
    await(launched, 1);
    EXPECT_FALSE(launched.updating());
    EXPECT_EQ(*launched.totals(), first);
}

TEST_F(ToBill, aPageLeftDuringItsReadIsNeverCalledBack) {
    auto refresh = std::make_unique<ToBillRefresh>(ws);
    refresh->start();
    refresh.reset();
    // The answer arrives for a refresh that no longer exists.
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    clock.advance(120);
    SUCCEED();
}

}
