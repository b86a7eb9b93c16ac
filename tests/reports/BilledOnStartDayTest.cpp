// An item that runs past midnight (entered by hand or imported: the recorder
// cuts its own rows there) is billed whole on the day it starts, and a period
// takes it by its start: the reports page, its exports and the dashboard's
// to-bill card give the same days and amounts.
#include "Fixtures.h"
#include "TempDatabase.h"

#include "classification/Catalog.h"
#include "classification/DaySummarizer.h"
#include "classification/Insights.h"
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

// The statement of the period [from, to) as the page gives it: read on its
// worker as it is shown, and read here. Empty when the page never became ready.
std::vector<ReportsDrawing> statementDrawings(Stores& s, double from, double to, double now) {
    ReportsFilters f;
    f.period = ReportPeriod::custom;
    f.customStart = from;
    f.customEnd = Format::calendar().addDays(to, -1);
    ReportsPageModel model(s.all(), ReportTemplate::statement);
    model.setFilters(f);
    await([&] { return !model.computing(); });
    if (!model.ready())
        return {};
    return {model.drawing(), ReportsPageModel::compute(f, now, s.all())};
}

void expectTotals(const BillingTotals& got, const BillingTotals& expected) {
    EXPECT_EQ(got.toBillCents, expected.toBillCents);
    EXPECT_DOUBLE_EQ(got.toBillSeconds, expected.toBillSeconds);
    EXPECT_EQ(got.billedCents, expected.billedCents);
    EXPECT_EQ(got.paidCents, expected.paidCents);
}

enum class Entered { byHand, imported, recorded };

// The evening's work, 23:55 to 00:20, entered one way or another.
void enter(Stores& s, Entered how, double start, double midnight, double end, std::int64_t project) {
    switch (how) {
    case Entered::byHand:
        ASSERT_TRUE(s.workspace.addManual(start, end, QStringLiteral("Atelier"), project));
        return;
    case Entered::imported: {
        Activity a;
        a.start = start;
        a.end = end;
        a.kind = Activity::Kind::manual;
        a.appName = QStringLiteral("Atelier");
        const std::int64_t id = s.store.insert(a, QStringLiteral("batch-1"));
        ASSERT_TRUE(s.catalog.assign({id}, project, std::nullopt, QStringLiteral("manual")));
        return;
    }
    case Entered::recorded: {
        // The recorder's row ends at midnight and its copy starts there.
        std::vector<std::int64_t> ids;
        for (const auto& [a, b] : {std::pair{start, midnight}, std::pair{midnight, end}}) {
            Activity row;
            row.start = a;
            row.end = b;
            row.kind = Activity::Kind::app;
            row.bundleID = QStringLiteral("org.example.editor");
            row.appName = QStringLiteral("Éditeur");
            row.title = QStringLiteral("devis.txt");
            ids.push_back(s.store.insert(row));
        }
        ASSERT_TRUE(s.catalog.assign(ids, project, std::nullopt, QStringLiteral("manual")));
        return;
    }
    }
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
        const std::vector<ReportsDrawing> drawings = statementDrawings(s, c.from, c.to, c.now);
        ASSERT_EQ(drawings.size(), 2u) << "the page never became ready";
        for (const ReportsDrawing* d : {&drawings[0], &drawings[1]}) {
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
        ReportsFilters history;
        history.period = ReportPeriod::custom;
        history.customStart = day(2026, 11, 1);
        history.customEnd = Format::calendar().addDays(today, -1);
        expectTotals(ReportsPageModel::compute(history, c.now, s.all()).totals, c.dashboard);
    }
}

// Work that goes on past midnight without a break is billed on the day it
// started, however it was entered: one row by hand, one imported, or the
// recorder's two rows cut at midnight. Every place that shows money for a
// period gives the same figure: the dashboard's summary and chart, the
// workspace totals behind the agent's summary, the reports page and its
// statement, the billing bar and the to-bill card.
TEST(OnePeriodOneAmount, EveryPlaceGivesTheFigureOfTheDayTheWorkStarted) {
    LanguageScope scope;
    // Monday 14 December 23:55 to Tuesday 00:20: 25 minutes.
    const double start = at(2026, 12, 14, 23, 55);
    const double midnight = day(2026, 12, 15);
    const double end = at(2026, 12, 15, 0, 20);
    const double now = at(2026, 12, 17, 12);
    struct Rate {
        const char* name;
        Project project;
        std::int64_t whole;  // the 25 minutes priced once, on Monday
    };
    const Rate rates[] = {
        {"day rate rounded to the day", project(0, QStringLiteral("Karvel"), std::nullopt, R::day, 50000, K::day, 7),
         50000},
        {"day rate rounded to the half day",
         project(0, QStringLiteral("Karvel"), std::nullopt, R::halfDay, 50000, K::day, 7), 25000},
        // Cut at midnight: 5 min and 20 min, rounded up to 15 and 30.
        {"hourly rate rounded to the quarter hour",
         project(0, QStringLiteral("Brenol"), std::nullopt, R::quarterHour, 6000, K::hour, 7), 3000},
        {"hourly rate unrounded", project(0, QStringLiteral("Brenol"), std::nullopt, R::none, 6000, K::hour, 7), 2500},
    };
    struct Period {
        const char* name;
        double from, to;
        bool holds;       // the evening's work is billed in it
        double monday;    // of its time, what fell on Monday in the period
        double tuesday;   // and on Tuesday
    };
    const Period periods[] = {
        {"a period that ends at that midnight", day(2026, 12, 14), midnight, true, 300, 0},
        {"a period that begins at that midnight", midnight, day(2026, 12, 17), false, 0, 1200},
        {"the week", day(2026, 12, 14), day(2026, 12, 17), true, 300, 1200},
    };
    const std::pair<Entered, const char*> ways[] = {
        {Entered::byHand, "entered by hand"}, {Entered::imported, "imported"}, {Entered::recorded, "recorded"}};

    for (const auto& [how, howName] : ways)
        for (const Rate& rate : rates) {
            Stores s(now);
            Project p = rate.project;
            const std::int64_t projectID = s.projects.save(p);
            enter(s, how, start, midnight, end, projectID);
            for (const Period& period : periods) {
                SCOPED_TRACE(std::string(howName) + ", " + rate.name + ", " + period.name);
                const std::int64_t cents = period.holds ? rate.whole : 0;
                const double seconds = period.holds ? 1500 : 0;
                const double fell = period.monday + period.tuesday;

                // The dashboard and the projects page: time as it fell, money as billed.
                const Summary summary = s.workspace.summary(period.from, period.to);
                EXPECT_EQ(summary.amountCents, cents);
                EXPECT_DOUBLE_EQ(summary.billable, fell);
                EXPECT_DOUBLE_EQ(summary.active, fell);
                std::int64_t projectCents = 0;
                for (const ProjectTotal& t : summary.byProject) {
                    projectCents += t.amountCents;
                    EXPECT_DOUBLE_EQ(t.seconds, fell);
                }
                EXPECT_EQ(projectCents, cents);

                // The totals the agent's summary, the chart and the to-bill card read.
                const SpanTotals totals = s.workspace.totals(period.from, period.to);
                EXPECT_EQ(totals.amountCents, cents);
                EXPECT_DOUBLE_EQ(totals.billable, fell);
                EXPECT_DOUBLE_EQ(totals.active, fell);
                for (const ProjectTotal& t : totals.byProject)
                    EXPECT_DOUBLE_EQ(t.seconds, fell);
                std::int64_t dailyCents = 0;
                for (const DayTotal& d : totals.daily)
                    dailyCents += d.amountCents;
                EXPECT_EQ(dailyCents, cents);
                EXPECT_EQ(totals.billing.toBillCents, cents);
                const SpanTotals chart = SpanTotals::make(s.workspace.billingDigests(period.from, period.to),
                                                          period.from, period.to);
                EXPECT_EQ(chart.amountCents, cents);
                // The chart draws each day's time as it fell; its money on Monday.
                for (const DayTotal& d : chart.daily) {
                    EXPECT_NEAR(d.active, d.billable, 1e-6) << d.day;
                    const bool monday = d.day == day(2026, 12, 14);
                    EXPECT_DOUBLE_EQ(d.billable, monday ? period.monday : d.day == midnight ? period.tuesday : 0)
                        << d.day;
                    EXPECT_EQ(d.amountCents, monday ? cents : 0) << d.day;
                }

                // The reports page, on its worker and here, its statement and its bar.
                const std::vector<ReportsDrawing> drawings = statementDrawings(s, period.from, period.to, now);
                ASSERT_EQ(drawings.size(), 2u) << "the page never became ready";
                for (const ReportsDrawing* d : {&drawings[0], &drawings[1]}) {
                    ASSERT_FALSE(d->error);
                    EXPECT_EQ(d->report.amountCents, cents);
                    EXPECT_DOUBLE_EQ(d->report.billable, seconds);
                    EXPECT_EQ(d->totals.toBillCents, cents);
                    if (period.holds) {
                        const QString amount = ReportFormat::decimal(double(cents) / 100.0, 2);
                        const QString csv = QString::fromUtf8(ReportsPageModel::csvBytes(
                            ReportTemplate::statement, d->report, d->table, DurationStyle::decimal));
                        EXPECT_TRUE(csv.endsWith(QLatin1Char(';') + amount + QStringLiteral("\r\n")))
                            << csv.toStdString();
                    }
                }
            }
            // The to-bill card over the whole history: the work once, on Monday.
            ToBillRefresh card(s.workspace);
            card.start();
            await([&] { return card.answers() >= 1; });
            ASSERT_TRUE(card.totals());
            EXPECT_EQ(card.totals()->toBillCents, rate.whole) << howName << ", " << rate.name;
            EXPECT_DOUBLE_EQ(card.totals()->toBillSeconds, 1500);
        }
}

// A run that goes on is billed whole on its day; a break, another project or
// idle time between ends it at midnight.
TEST(OnePeriodOneAmount, OnlyWorkWithoutABreakGoesBackToItsDay) {
    const ProgramCalendar cal = Format::calendar();
    const double d0 = day(2026, 12, 14), d1 = day(2026, 12, 15), d2 = day(2026, 12, 16);
    struct Piece {
        double start, end;
        std::int64_t project;
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<double> billedDays;  // of each piece
    };
    const Case cases[] = {
        {"rows that follow one another", {{d1 - 600, d1, 1}, {d1, d1 + 600, 1}, {d1 + 600, d1 + 900, 1}},
         {d0, d0, d0}},
        {"a gap at midnight", {{d1 - 600, d1 - 5, 1}, {d1, d1 + 600, 1}}, {d0, d1}},
        {"another project after midnight", {{d1 - 600, d1, 1}, {d1, d1 + 600, 2}, {d1 + 600, d1 + 900, 1}},
         {d0, d1, d1}},
        {"idle time between", {{d1 - 600, d1, 1}, {d1, d1 + 60, 0}, {d1 + 60, d1 + 900, 1}}, {d0, d1, d1}},
        {"a break after midnight ends the run", {{d1 - 600, d1, 1}, {d1, d1 + 600, 1}, {d1 + 700, d1 + 900, 1}},
         {d0, d0, d1}},
        {"work all day and into the next", {{d1 - 600, d1, 1}, {d1, d2, 1}, {d2, d2 + 600, 1}}, {d0, d0, d0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Classified> items;
        for (const Piece& p : c.pieces) {
            Classified item;
            item.activity.id = std::int64_t(items.size()) + 1;
            item.activity.start = p.start;
            item.activity.end = p.end;
            item.activity.kind = p.project ? Activity::Kind::app : Activity::Kind::idle;
            if (p.project)
                item.project = project(p.project, QStringLiteral("P"));
            items.push_back(item);
        }
        const std::vector<Classified> billed = Insights::billedIn(items, d0 - 1, d2 + 86400, cal);
        ASSERT_EQ(billed.size(), c.billedDays.size());
        for (std::size_t i = 0; i < billed.size(); ++i)
            EXPECT_EQ(cal.startOfDay(billed[i].billedAt()), c.billedDays[i]) << i;
    }
}

// A run of several days without a break is billed whole on the day it started,
// in every period that holds that day, however long it lasts; the periods of
// its later days bill none of it, and every time figure outside the reports
// keeps the time that fell in its span.
TEST(OnePeriodOneAmount, ARunOfManyDaysIsBilledWholeOnItsFirstDay) {
    LanguageScope scope;
    // Tuesday 15 December 22:00 to Friday 18 at 03:00: 2 h, 24 h, 24 h and 3 h.
    const double tuesday = day(2026, 12, 15), wednesday = day(2026, 12, 16), thursday = day(2026, 12, 17),
                 friday = day(2026, 12, 18), saturday = day(2026, 12, 19);
    const double now = at(2027, 1, 5, 12);
    const std::pair<double, double> rows[] = {{at(2026, 12, 15, 22), wednesday},
                                              {wednesday, thursday},
                                              {thursday, friday},
                                              {friday, at(2026, 12, 18, 3)}};
    // 500 € a day of 7 h, unrounded: 53 h are 3 785,71 €.
    const std::int64_t whole = 378571;
    struct Period {
        const char* name;
        double from, to;
        std::int64_t cents;
        double fell;  // the run's time in the period
    };
    const Period periods[] = {
        {"its first day", tuesday, wednesday, whole, 2 * 3600.0},
        {"the month", day(2026, 12, 1), day(2027, 1, 1), whole, 53 * 3600.0},
        {"its second day", wednesday, thursday, 0, 24 * 3600.0},
        {"its last day", friday, saturday, 0, 3 * 3600.0},
    };
    Stores s(now);
    Project p = project(0, QStringLiteral("Karvel"), std::nullopt, R::none, 50000, K::day, 7);
    const std::int64_t projectID = s.projects.save(p);
    std::vector<std::int64_t> ids;
    for (const auto& [start, end] : rows) {
        Activity row;
        row.start = start;
        row.end = end;
        row.kind = Activity::Kind::manual;
        row.appName = QStringLiteral("Atelier");
        ids.push_back(s.store.insert(row));
    }
    ASSERT_TRUE(s.catalog.assign(ids, projectID, std::nullopt, QStringLiteral("manual")));

    for (const Period& period : periods) {
        SCOPED_TRACE(period.name);
        const std::vector<ReportsDrawing> drawings = statementDrawings(s, period.from, period.to, now);
        ASSERT_EQ(drawings.size(), 2u) << "the page never became ready";
        for (const ReportsDrawing* d : {&drawings[0], &drawings[1]}) {
            ASSERT_FALSE(d->error);
            EXPECT_EQ(d->report.amountCents, period.cents);
            EXPECT_DOUBLE_EQ(d->report.billable, period.cents ? 53 * 3600.0 : 0);
        }
        const Summary summary = s.workspace.summary(period.from, period.to);
        EXPECT_EQ(summary.amountCents, period.cents);
        EXPECT_DOUBLE_EQ(summary.active, period.fell);
        EXPECT_DOUBLE_EQ(summary.billable, period.fell);
        const SpanTotals totals = s.workspace.totals(period.from, period.to);
        EXPECT_EQ(totals.amountCents, period.cents);
        EXPECT_DOUBLE_EQ(totals.active, period.fell);
        EXPECT_DOUBLE_EQ(totals.billable, period.fell);
    }
}

// Describing a line writes its phrase on every row of its run, the rows its
// work went on with past midnight included; the rows of other lines keep theirs.
TEST(BilledOnStartDay, DescribingALineNotesEveryRowOfItsRun) {
    LanguageScope scope;
    const double d1 = day(2026, 12, 15), d2 = day(2026, 12, 16);
    const double now = at(2026, 12, 21, 12);
    const QString design = QStringLiteral("Karvel Maquette.fig"), quote = QStringLiteral("Karvel Devis.pdf");
    struct Work {
        double start, end;
        QString title;
        bool run;  // a row of the line whose note is looked at (the first row's)
    };
    struct Case {
        const char* name;
        std::vector<Work> rows;
    };
    const Case cases[] = {
        {"a row cut at midnight",
         {{at(2026, 12, 14, 22), d1, design, true},
          {d1, at(2026, 12, 15, 1, 30), design, true},
          {at(2026, 12, 15, 10), at(2026, 12, 15, 11), quote, false}}},
        {"three rows over 28 hours",
         {{at(2026, 12, 14, 22), d1, design, true},
          {d1, d2, design, true},
          {d2, at(2026, 12, 16, 2), design, true},
          {at(2026, 12, 16, 9), at(2026, 12, 16, 10), quote, false}}},
        {"a run within its day",
         {{at(2026, 12, 14, 10), at(2026, 12, 14, 11), design, true},
          {at(2026, 12, 14, 11), at(2026, 12, 14, 12), design, true},
          {at(2026, 12, 15, 10), at(2026, 12, 15, 11), quote, false}}},
    };
    enum class Through { page, reportItems };
    for (const Case& c : cases)
        for (const Through through : {Through::page, Through::reportItems}) {
            SCOPED_TRACE(std::string(c.name) + (through == Through::page ? ", the page" : ", the report's items"));
            Stores s(now);
            Project p = project(0, QStringLiteral("Karvel"), std::nullopt, R::none, 50000, K::day, 7);
            const std::int64_t projectID = s.projects.save(p);
            std::vector<std::int64_t> ids;
            for (const Work& r : c.rows) {
                Activity a;
                a.start = r.start;
                a.end = r.end;
                a.kind = Activity::Kind::app;
                a.bundleID = QStringLiteral("org.example.editor");
                a.appName = QStringLiteral("Éditeur");
                a.title = r.title;
                ids.push_back(s.store.insert(a));
            }
            ASSERT_TRUE(s.catalog.assign(ids, projectID, std::nullopt, QStringLiteral("manual")));

            const double from = day(2026, 12, 14), to = day(2026, 12, 18);
            if (through == Through::page) {
                ReportsFilters f;
                f.period = ReportPeriod::custom;
                f.customStart = from;
                f.customEnd = Format::calendar().addDays(to, -1);
                ReportsPageModel model(s.all(), ReportTemplate::notes);
                model.setFilters(f);
                await([&] { return !model.computing(); });
                ASSERT_TRUE(model.ready());
                model.describeMissing();
                await([&] { return !model.describing(); });
                ASSERT_TRUE(model.described());
            } else {
                const Report report = Report::build(s.workspace.billedIn(from, to), from, to, std::nullopt, {});
                DaySummarizer summarizer;
                std::optional<int> count;
                summarizer.describeMissing(report.lines, report.items, s.catalog, [&](int n) { count = n; });
                await([&] { return count.has_value(); });
                ASSERT_EQ(count, 2);
            }

            const auto note = [&](std::int64_t id) {
                QString found;
                s.t.db().forEachRow(QStringLiteral("SELECT note FROM assignment WHERE activity_id = ?"), {id},
                                    [&](const Row& r) { found = r.text(0).value_or(QString()); });
                return found.toStdString();
            };
            const std::string written = note(ids.front());
            ASSERT_FALSE(written.empty());
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (c.rows[i].run) {
                    EXPECT_EQ(note(ids[i]), written) << "row " << i;
                } else {
                    EXPECT_NE(note(ids[i]), written) << "row " << i;
                }
            }
        }
}
