// An item that runs past midnight (entered by hand or imported: the recorder
// cuts its own rows there) is billed whole on the day it starts, and a period
// takes it by its start: the reports page, its exports and the dashboard's
// to-bill card give the same days and amounts.
#include "Fixtures.h"
#include "TempDatabase.h"

#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "reports/ReportFormat.h"
#include "reports/ReportsPageModel.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/ProjectStore.h"
#include "timeline/ToBillRefresh.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace ReportFixtures;

namespace {

using R = Project::Rounding;
using K = Project::RateKind;
using S = BillingStatus;

// One entry of time: its start, its end and its billing status.
struct Entry {
    double start = 0;
    double end = 0;
    S status = S::toBill;
};

struct Expected {
    int days = 0;  // listed days of the report
    double billable = 0;
    double billedDays = 0;
    std::int64_t cents = 0;
};

struct Case {
    const char* name;
    double now;
    Project project;
    std::vector<Entry> entries;
    double from, to;  // the report's period
    Expected page;
    BillingTotals dashboard;  // over the whole history up to today
};

// A file database, so that the page reads on its worker and the card through the day digests.
struct Stores {
    TemporarySettings settings;
    FakeClock clock;
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    BillingStore billing{&t.db()};
    Workspace workspace{&store, catalog, projects};

    explicit Stores(double now) : clock(now) { Clock::setShared(&clock); }
    ~Stores() { Clock::setShared(nullptr); }
    ReportsPageModel::Stores all() { return {&workspace, &projects, &billing, nullptr, &catalog}; }
};

// Turns the event loop until `done` holds.
void await(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    tick.start(5);
    loop.exec();
}

void expectTotals(const BillingTotals& got, const BillingTotals& expected) {
    EXPECT_EQ(got.toBillCents, expected.toBillCents);
    EXPECT_DOUBLE_EQ(got.toBillSeconds, expected.toBillSeconds);
    EXPECT_EQ(got.billedCents, expected.billedCents);
    EXPECT_EQ(got.paidCents, expected.paidCents);
}

int listedDays(const Report& report) {
    return int(std::count_if(report.daily.begin(), report.daily.end(), [](const DayTotal& d) { return d.active > 0; }));
}

}

TEST(BilledOnStartDay, PageExportsAndToBillCardAgree) {
    LanguageScope scope;
    const Project daily = project(0, QStringLiteral("Karvel"), std::nullopt, R::day, 50000, K::day, 7);
    const Project hourly = project(0, QStringLiteral("Maintenance"), std::nullopt, R::none, 6000, K::hour, 7);
    const Entry evening{at(2026, 11, 18, 23, 30), at(2026, 11, 19, 0, 30)};
    const Case cases[] = {
        {"a day rate rounded to the day: two days", at(2026, 11, 21, 12), daily,
         {evening, {at(2026, 11, 20, 10), at(2026, 11, 20, 11)}}, day(2026, 11, 1), day(2026, 11, 21),
         {2, 7200, 2, 100000}, {100000, 7200, 0, 0}},
        {"an hourly rate: two hours", at(2026, 11, 21, 12), hourly,
         {evening, {at(2026, 11, 20, 10), at(2026, 11, 20, 11)}}, day(2026, 11, 1), day(2026, 11, 21),
         {2, 7200, 2.0 / 7, 12000}, {12000, 7200, 0, 0}},
        // The card runs up to today's midnight, which the item runs past.
        {"a period ending at the item's midnight takes it whole", at(2026, 11, 19, 12), daily, {evening},
         day(2026, 11, 1), day(2026, 11, 19), {1, 3600, 1, 50000}, {50000, 3600, 0, 0}},
        {"a period starting at the item's midnight leaves it out", at(2026, 11, 21, 12), daily,
         {evening, {at(2026, 11, 19, 10), at(2026, 11, 19, 11)}}, day(2026, 11, 19), day(2026, 11, 21),
         {1, 3600, 1, 50000}, {100000, 7200, 0, 0}},
        // Its start day's price goes to the billed hour first: nothing left to bill.
        {"billed time earlier on its start day", at(2026, 11, 21, 12), daily,
         {{at(2026, 11, 18, 10), at(2026, 11, 18, 11), S::billed}, evening}, day(2026, 11, 1), day(2026, 11, 21),
         {1, 7200, 1, 50000}, {0, 3600, 50000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stores s(c.now);
        Project p = c.project;
        const std::int64_t projectID = s.projects.save(p);
        for (const Entry& e : c.entries) {
            ASSERT_TRUE(s.workspace.addManual(e.start, e.end, QStringLiteral("Atelier"), projectID));
            if (e.status == S::toBill)
                continue;
            for (const Activity& a : s.store.activities(e.start, e.end))
                if (a.start == e.start)
                    ASSERT_TRUE(s.billing.mark({a.id}, e.status, QStringLiteral("F-7")));
        }

        // The page, read on its worker as it is shown, and read here.
        ReportsFilters f;
        f.period = ReportPeriod::custom;
        f.customStart = c.from;
        f.customEnd = Format::calendar().addDays(c.to, -1);
        ReportsPageModel model(s.all(), ReportTemplate::statement);
        model.setFilters(f);
        await([&] { return !model.computing(); });
        ASSERT_TRUE(model.ready());
        const ReportsDrawing here = ReportsPageModel::compute(f, c.now, s.all());
        for (const ReportsDrawing* d : {&model.drawing(), &here}) {
            ASSERT_FALSE(d->error);
            EXPECT_EQ(d->from, c.from);
            EXPECT_EQ(d->to, c.to);
            const Report& r = d->report;
            EXPECT_EQ(ReportsPageModel::dayCount(listedDays(r)).toStdString(),
                      ReportsPageModel::dayCount(c.page.days).toStdString());
            EXPECT_EQ(int(r.lines.size()), c.page.days);
            EXPECT_DOUBLE_EQ(r.billable, c.page.billable);
            EXPECT_NEAR(r.billedDays, c.page.billedDays, 1e-9);
            EXPECT_EQ(r.amountCents, c.page.cents);
            EXPECT_EQ(d->totals.toBillCents + d->totals.billedCents + d->totals.paidCents, c.page.cents);
            const QString amount = ReportFormat::decimal(double(c.page.cents) / 100.0, 2);
            const QString csv = QString::fromUtf8(
                ReportsPageModel::csvBytes(ReportTemplate::statement, r, d->table, DurationStyle::decimal));
            EXPECT_TRUE(csv.endsWith(QLatin1Char(';') + amount + QStringLiteral("\r\n"))) << csv.toStdString();
        }

        // The card, and the page over the same history.
        ToBillRefresh card(s.workspace);
        card.start();
        await([&] { return card.answers() >= 1; });
        ASSERT_TRUE(card.totals());
        expectTotals(*card.totals(), c.dashboard);
        const double today = Format::calendar().startOfDay(c.now);
        ReportsFilters history = f;
        history.customStart = day(2026, 11, 1);
        history.customEnd = Format::calendar().addDays(today, -1);
        expectTotals(ReportsPageModel::compute(history, c.now, s.all()).totals, c.dashboard);
    }
}
