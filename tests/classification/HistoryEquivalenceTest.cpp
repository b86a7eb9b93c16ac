// The fast paths of the workspace (the day cache, the rules scored once per set
// of texts, the day digests) against the straightforward computation: every
// activity of every day read, merged, clipped and classified on its own, then
// added up by Insights and the billing totals. Randomized histories, span by span.
#include "BilledDays.h"
#include "Fixtures.h"
#include "SampleHistory.h"
#include "TempDatabase.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/BillingTotals.h"
#include "storage/DeviceMerge.h"
#include "storage/ProjectStore.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>

namespace {

class HistoryEquivalence : public ::testing::TestWithParam<int> {
protected:
    PinnedZone zone;
    TemporarySettings settings;
    ProgramCalendar cal = parisCalendar();
    // Thursday 5 November 2026, 15:00: the history crosses the end of summer time.
    FakeClock clock{cal.date(2026, 11, 5, 15)};
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    BillingStore billing{&t.db()};
    Workspace ws{&store, catalog, projects};
    std::vector<std::int64_t> projectIDs;
    QRandomGenerator random{quint32(GetParam())};

    void SetUp() override {
        Clock::setShared(&clock);
        store.refresh();
        projectIDs = SampleHistory::projects(projects, {"Karvel", "Lumen", "Ostra", "Interne"});
        addRule(Rule::Field::title, QStringLiteral("karvel"), projectIDs[0]);
        addRule(Rule::Field::title, QStringLiteral("lumen"), projectIDs[1]);
        addRule(Rule::Field::domain, QStringLiteral("figma.com"), projectIDs[2]);
        addRule(Rule::Field::app, QStringLiteral("com.tinyspeck.slackmacgap"), projectIDs[3]);
        generate();
    }
    void TearDown() override { Clock::setShared(nullptr); }

    void addRule(Rule::Field field, const QString& pattern, std::int64_t project, bool timed = false) {
        Rule r = rule(field, pattern);
        r.projectID = project;
        if (timed) {
            r.startMinute = 9 * 60;
            r.endMinute = 12 * 60;
        }
        catalog.save(r);
    }

    // Three weeks of overlapping, idle, private, manual and cross-midnight rows
    // from two machines, with assignments, notes and billing marks.
    void generate() {
        SampleHistory::rows(t.db(), store, catalog, projectIDs, cal, clock.now(), 21, random);
        ASSERT_TRUE(store.severalDevices());
    }

    // The straightforward reading: day by day, each activity classified on its own.
    std::vector<Classified> reference(double from, double to) {
        std::vector<Classified> out;
        const auto first = store.firstStart();
        if (!first)
            return out;
        for (double day = cal.startOfDay(std::max(*first, from)); day < to; day = cal.endOfDay(day)) {
            const double a = std::max(day, from), b = std::min(cal.endOfDay(day), to);
            std::vector<Activity> list = DeviceMerge::resolve(store.activities(a, b));
            for (Activity& x : list) {
                x.start = std::max(x.start, a);
                x.end = std::min(x.end, b);
                out.push_back(catalog.classify({x}, projects.projects()).front());
            }
        }
        return out;
    }

    // What billing takes of [from, to): the items whose work started in it,
    // read with the day before and the days after (a bound within a day cuts
    // the time there).
    std::vector<Classified> referenceBilled(double from, double to) {
        const bool fromMidnight = cal.startOfDay(from) == from, toMidnight = cal.startOfDay(to) == to;
        const double readFrom = fromMidnight ? std::max(Insights::distantPast, cal.addDays(from, -1)) : from;
        const double readTo = toMidnight ? cal.addDays(to, 3) : to;
        return Insights::billedIn(reference(readFrom, readTo), from, to, cal);
    }

    static std::string describe(const Classified& c) {
        return QStringLiteral("#%1 %2–%3 %4 project %5 category %6 manual %7 note %8")
            .arg(c.activity.id)
            .arg(c.activity.start, 0, 'f', 3)
            .arg(c.activity.end, 0, 'f', 3)
            .arg(c.activity.title.value_or(QString()))
            .arg(c.project ? c.project->id : 0)
            .arg(c.category ? c.category->id : 0)
            .arg(c.manual)
            .arg(c.note.value_or(QString()))
            .toStdString();
    }
    void expectSameItems(const std::vector<Classified>& got, const std::vector<Classified>& expected) {
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            if (!(got[i] == expected[i])) {
                ADD_FAILURE() << "item " << i << ": " << describe(got[i]) << " instead of " << describe(expected[i]);
                return;
            }
    }

    void compareSpan(double from, double to) {
        SCOPED_TRACE(QStringLiteral("%1 → %2").arg(from, 0, 'f', 0).arg(to, 0, 'f', 0).toStdString());
        const std::vector<Classified> expected = reference(from, to);
        ASSERT_FALSE(expected.empty());
        // Twice: the second read comes from the caches.
        for (int pass = 0; pass < 2; ++pass) {
            expectSameItems(ws.items(from, to), expected);

            const SpanTotals totals = ws.totals(from, to);
            EXPECT_FALSE(ws.readError());
            const std::vector<Classified> billed = referenceBilled(from, to);
            const Summary summary = Insights::summary(expected, billed, cal);
            // The pages' summary, from one read, is the same.
            const Summary pages = ws.summary(from, to);
            EXPECT_NEAR(pages.active, summary.active, 1e-6);
            EXPECT_NEAR(pages.billable, summary.billable, 1e-6);
            EXPECT_EQ(pages.amountCents, summary.amountCents);
            EXPECT_EQ(pages.byCategory.size(), summary.byCategory.size());
            EXPECT_NEAR(totals.active, summary.active, 1e-6);
            EXPECT_NEAR(totals.billable, summary.billable, 1e-6);
            EXPECT_NEAR(totals.distraction, summary.distraction, 1e-6);
            EXPECT_EQ(totals.amountCents, summary.amountCents);
            ASSERT_EQ(totals.byProject.size(), summary.byProject.size());
            for (std::size_t i = 0; i < summary.byProject.size(); ++i) {
                EXPECT_EQ(totals.byProject[i].project, summary.byProject[i].project);
                EXPECT_NEAR(totals.byProject[i].seconds, summary.byProject[i].seconds, 1e-6);
                EXPECT_EQ(totals.byProject[i].amountCents, summary.byProject[i].amountCents);
            }
            ASSERT_EQ(totals.byCategory.size(), summary.byCategory.size());
            for (std::size_t i = 0; i < summary.byCategory.size(); ++i) {
                EXPECT_EQ(totals.byCategory[i].category, summary.byCategory[i].category);
                EXPECT_NEAR(totals.byCategory[i].seconds, summary.byCategory[i].seconds, 1e-6);
            }

            const BillingTotals bill = BillingTotals::compute(billed, billing.statuses(billed), from, to);
            EXPECT_EQ(totals.billing.toBillCents, bill.toBillCents);
            EXPECT_EQ(totals.billing.billedCents, bill.billedCents);
            EXPECT_EQ(totals.billing.paidCents, bill.paidCents);
            EXPECT_NEAR(totals.billing.toBillSeconds, bill.toBillSeconds, 1e-6);

            ASSERT_FALSE(totals.daily.empty());
            const double firstDay = totals.daily.front().day;
            const auto days = Insights::daily(expected, firstDay, int(totals.daily.size()), cal);
            // Each day's time as it fell, and the amount billed on it.
            std::map<double, BilledDay> billedOn = billedDays(billed, cal);
            ASSERT_EQ(days.size(), totals.daily.size());
            for (std::size_t i = 0; i < days.size(); ++i) {
                EXPECT_EQ(totals.daily[i].day, days[i].day);
                EXPECT_NEAR(totals.daily[i].active, days[i].active, 1e-6);
                EXPECT_NEAR(totals.daily[i].billable, days[i].billable, 1e-6);
                EXPECT_EQ(totals.daily[i].amountCents, billedOn[days[i].day].cents);
            }
        }
    }

    void compareAll() {
        const double today = cal.startOfDay(clock.now());
        const double tomorrow = cal.endOfDay(today);
        compareSpan(Insights::distantPast, tomorrow);
        // Partial first and last days, and a week inside the history.
        compareSpan(cal.date(2026, 10, 24, 10), cal.date(2026, 10, 27, 10));
        compareSpan(cal.startOfWeek(cal.addDays(today, -7)), cal.startOfWeek(today));
    }

    std::int64_t someActivity(double day) {
        const auto list = store.activities(day, cal.endOfDay(day));
        return list.empty() ? 0 : list[list.size() / 2].id;
    }
};

TEST_P(HistoryEquivalence, fastPathsGiveTheStraightforwardResults) {
    compareAll();
    EXPECT_GT(ws.digestDays(), 0);

    // A rule that looks at the time: every activity is scored on its own again.
    addRule(Rule::Field::app, QStringLiteral("com.microsoft.vscode"), projectIDs[1], true);
    compareAll();

    // A billing mark (the billing store's publication does not reach the
    // workspace), a changed end and a removal on past days reach the digests
    // through the rows they touch; an assignment comes with the catalog's publication.
    const double past = cal.startOfDay(cal.addDays(clock.now(), -10));
    const std::int64_t marked = someActivity(past);
    ASSERT_NE(marked, 0);
    ASSERT_TRUE(billing.mark({marked, someActivity(cal.addDays(past, -1))}, BillingStatus::paid, std::nullopt));
    ASSERT_TRUE(catalog.assign({someActivity(cal.addDays(past, -2))}, projectIDs[0], std::nullopt, QStringLiteral("manual")));
    const std::int64_t moved = someActivity(cal.addDays(past, -4));
    store.updateEnd(moved, store.activitiesByID(moved)->end + 600);
    store.remove(someActivity(cal.addDays(past, -6)));
    compareAll();
}

INSTANTIATE_TEST_SUITE_P(Seeds, HistoryEquivalence, ::testing::Values(1, 2, 3));

}  // namespace
