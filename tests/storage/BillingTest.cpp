#include "../support/TempDatabase.h"
#include "classification/DayDigest.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/BillingTotals.h"
#include "storage/Format.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <memory>

namespace {

Project billableProject(std::int64_t id, bool billable = true) {
    Project p;
    p.id = id;
    p.name = QStringLiteral("P%1").arg(id);
    p.billable = billable;
    p.rateKind = Project::RateKind::day;
    p.rateCents = 55000;
    p.dayHours = 7;
    p.rounding = Project::Rounding::halfDay;
    return p;
}

Classified item(std::int64_t id, double start, double end, std::optional<Project> project,
                Activity::Kind kind = Activity::Kind::app) {
    Classified c;
    c.activity.id = id;
    c.activity.start = start;
    c.activity.end = end;
    c.activity.appName = QStringLiteral("App");
    c.activity.kind = kind;
    c.project = std::move(project);
    return c;
}

// The same behaviour is asked of the database store and of the in-memory one.
class BillingStoreTest : public ::testing::TestWithParam<bool> {
protected:
    std::unique_ptr<TempDatabase> temp;
    std::unique_ptr<ActivityStore> activities;
    std::unique_ptr<BillingStore> store;
    std::vector<std::int64_t> ids;
    int published = 0;

    void SetUp() override {
        const bool withDatabase = GetParam();
        if (withDatabase) {
            temp = std::make_unique<TempDatabase>();
            activities = std::make_unique<ActivityStore>(temp->db());
        }
        for (int i = 0; i < 4; ++i) {
            std::int64_t id = 10 + i;
            if (activities) {
                Activity a;
                a.start = 1000.0 * i;
                a.end = a.start + 600;
                a.appName = QStringLiteral("App");
                id = activities->insert(a);
            }
            ids.push_back(id);
        }
        store = std::make_unique<BillingStore>(temp ? &temp->db() : nullptr);
        QObject::connect(store.get(), &BillingStore::changed, [this] { ++published; });
    }

    std::optional<BillingStatus> statusOf(std::int64_t id, const Project& project) {
        const auto statuses = store->statuses({item(id, 0, 600, project)});
        const auto found = statuses.find(id);
        if (found == statuses.end())
            return std::nullopt;
        return found->second;
    }
};

TEST_P(BillingStoreTest, Lifecycle) {
    const Project p = billableProject(1);
    const std::int64_t id = ids[0];
    EXPECT_EQ(statusOf(id, p), BillingStatus::toBill);

    EXPECT_TRUE(store->mark({id}, BillingStatus::billed, QStringLiteral("F-2026-014")));
    EXPECT_EQ(statusOf(id, p), BillingStatus::billed);
    EXPECT_EQ(store->invoices({id}), QStringList{QStringLiteral("F-2026-014")});

    // Paid without a number keeps the number given when it was billed.
    EXPECT_TRUE(store->mark({id}, BillingStatus::paid, std::nullopt));
    EXPECT_EQ(statusOf(id, p), BillingStatus::paid);
    EXPECT_EQ(store->rows({id}).at(id), (BillingMark{BillingStatus::paid, QStringLiteral("F-2026-014")}));

    // A new number replaces the old one.
    EXPECT_TRUE(store->mark({id}, BillingStatus::paid, QStringLiteral(" F-2026-020\t")));
    EXPECT_EQ(store->invoices({id}), QStringList{QStringLiteral("F-2026-020")});

    EXPECT_TRUE(store->clear({id}));
    EXPECT_EQ(statusOf(id, p), BillingStatus::toBill);
    EXPECT_TRUE(store->invoices({id}).isEmpty());
    EXPECT_EQ(published, 4);
    EXPECT_FALSE(store->writeError());
}

TEST_P(BillingStoreTest, StatusesFollowTheProject) {
    ASSERT_TRUE(store->mark({ids[0], ids[1]}, BillingStatus::billed, std::nullopt));
    const std::vector<Classified> items = {
        item(ids[0], 0, 600, billableProject(1, false)),  // not billable wins over the mark
        item(ids[1], 0, 600, billableProject(2)),
        item(ids[2], 0, 600, std::nullopt),  // no project: no status
        item(ids[3], 0, 600, billableProject(2), Activity::Kind::idle),
    };
    const BillingStatuses expected = {{ids[0], BillingStatus::nonBillable}, {ids[1], BillingStatus::billed}};
    EXPECT_EQ(store->statuses(items), expected);
}

TEST_P(BillingStoreTest, RefusedMarksWriteNothing) {
    EXPECT_FALSE(store->mark({ids[0]}, BillingStatus::toBill, QStringLiteral("F-1")));
    EXPECT_FALSE(store->mark({ids[0]}, BillingStatus::nonBillable, std::nullopt));
    EXPECT_FALSE(store->mark({}, BillingStatus::billed, QStringLiteral("F-1")));
    EXPECT_TRUE(store->rows(ids).empty());
    EXPECT_EQ(published, 0);

    // Spaces and tabs alone are no invoice number.
    EXPECT_TRUE(store->mark({ids[0]}, BillingStatus::billed, QStringLiteral(" \t ")));
    EXPECT_EQ(store->rows({ids[0]}).at(ids[0]).invoice, std::nullopt);
    EXPECT_TRUE(store->clear({}));
}

TEST_P(BillingStoreTest, InvoicesComeOnceInActivityOrder) {
    ASSERT_TRUE(store->mark({ids[3]}, BillingStatus::billed, QStringLiteral("A-2")));
    ASSERT_TRUE(store->mark({ids[1]}, BillingStatus::billed, QStringLiteral("Z-1")));
    ASSERT_TRUE(store->mark({ids[2]}, BillingStatus::paid, QStringLiteral("A-2")));
    ASSERT_TRUE(store->mark({ids[0]}, BillingStatus::billed, std::nullopt));
    EXPECT_EQ(store->invoices({ids[3], ids[2], ids[1], ids[0]}), (QStringList{QStringLiteral("Z-1"), QStringLiteral("A-2")}));
    // Marks outside the asked ids, even inside their range, stay out.
    EXPECT_EQ(store->invoices({ids[1], ids[3]}).size(), 2);
    EXPECT_EQ(store->rows({ids[1], ids[3]}).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(DatabaseAndMemory, BillingStoreTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "database" : "memory"; });

class BillingFailureTest : public ::testing::Test {
protected:
    TempDatabase temp;
    ActivityStore activities{temp.db()};
    BillingStore store{&temp.db()};

    std::int64_t add() {
        Activity a;
        a.start = 100;
        a.end = 200;
        a.appName = QStringLiteral("App");
        return activities.insert(a);
    }
};

TEST_F(BillingFailureTest, AFailureMidListChangesNothing) {
    const std::int64_t a = add(), b = add();
    ASSERT_TRUE(store.mark({a}, BillingStatus::billed, QStringLiteral("F-1")));
    int published = 0;
    QObject::connect(&store, &BillingStore::changed, [&] { ++published; });

    // The middle id has no activity: its mark breaks the foreign key.
    EXPECT_FALSE(store.mark({a, b + 1000, b}, BillingStatus::paid, QStringLiteral("F-2")));
    ASSERT_TRUE(store.writeError());
    EXPECT_FALSE(store.writeError()->isEmpty());
    EXPECT_EQ(published, 1);
    const BillingMarks expected = {{a, BillingMark{BillingStatus::billed, QStringLiteral("F-1")}}};
    EXPECT_EQ(store.rows({a, b}), expected);

    // A later success leaves the error for the owner to clear.
    EXPECT_TRUE(store.mark({b}, BillingStatus::billed, std::nullopt));
    EXPECT_TRUE(store.writeError());
    store.setWriteError(std::nullopt);
    EXPECT_FALSE(store.writeError());

    temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON billing WHEN OLD.activity_id = %1 "
                                     "BEGIN SELECT RAISE(ABORT, 'refusé'); END;")
                          .arg(b));
    EXPECT_FALSE(store.clear({a, b}));
    EXPECT_EQ(store.writeError(), QStringLiteral("refusé"));
    EXPECT_EQ(store.rows({a, b}).size(), 2u);
}

TEST_F(BillingFailureTest, AFailedReadIsAnErrorNotAnEmptyMap) {
    const std::int64_t a = add();
    ASSERT_TRUE(store.mark({a}, BillingStatus::paid, QStringLiteral("F-1")));
    temp.db().execute(QStringLiteral("ALTER TABLE billing RENAME TO billing_old"));
    EXPECT_THROW(store.rows({a}), DatabaseError);
    EXPECT_THROW(store.statuses({item(a, 100, 200, billableProject(1))}), DatabaseError);
    EXPECT_THROW(store.invoices({a}), DatabaseError);
}

TEST_F(BillingFailureTest, AnUnknownStoredStatusReadsAsBilled) {
    const std::int64_t a = add();
    temp.db().run(QStringLiteral("INSERT INTO billing (activity_id, status) VALUES (?, 'tobill')"), {SQLValue(a)});
    const std::int64_t b = add();
    temp.db().run(QStringLiteral("INSERT INTO billing (activity_id, status) VALUES (?, 'autre')"), {SQLValue(b)});
    EXPECT_EQ(store.rows({a}).at(a).status, BillingStatus::toBill);
    EXPECT_EQ(store.rows({b}).at(b).status, BillingStatus::billed);
}

TEST_F(BillingFailureTest, MarksRecordTheTimeOfEachWrite) {
    FakeClock clock(1'800'000'000);
    Clock::setShared(&clock);
    const std::int64_t a = add();
    ASSERT_TRUE(store.mark({a}, BillingStatus::billed, std::nullopt));
    Clock::setShared(nullptr);
    double at = 0;
    temp.db().forEachRow(QStringLiteral("SELECT at FROM billing"), {}, [&](const Row& r) { at = r.real(0); });
    EXPECT_EQ(at, 1'800'000'000);
}

class BillingTotalsTest : public ::testing::Test {
protected:
    void SetUp() override { ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris")); }
    void TearDown() override { ProgramCalendar::setCurrentZone(std::nullopt); }
    static double at(int day, double hour) { return Format::calendar().date(2026, 10, day) + hour * 3600; }
};

TEST_F(BillingTotalsTest, DailyRateRoundedToTheHalfDayPerDay) {
    const Project p = billableProject(1);
    const std::vector<Classified> items = {
        item(1, at(19, 8), at(19, 13), p), item(2, at(19, 14), at(19, 18), p),  // 9 h on Monday
        item(3, at(20, 9), at(20, 12), p),                                     // 3 h on Tuesday
    };
    BillingStatuses statuses = {{1, BillingStatus::toBill}, {2, BillingStatus::toBill}, {3, BillingStatus::toBill}};
    EXPECT_EQ(BillingTotals::compute(items, statuses, at(19, 0), at(26, 0)), (BillingTotals{110000, 43200, 0, 0}));

    statuses[1] = statuses[2] = BillingStatus::billed;
    EXPECT_EQ(BillingTotals::compute(items, statuses, at(19, 0), at(26, 0)), (BillingTotals{27500, 10800, 82500, 0}));
    statuses[3] = BillingStatus::paid;
    EXPECT_EQ(BillingTotals::compute(items, statuses, at(19, 0), at(26, 0)), (BillingTotals{0, 0, 82500, 27500}));
}

TEST_F(BillingTotalsTest, RoundingAppliesOncePerProjectAndDay) {
    Project p = billableProject(2);
    p.rateKind = Project::RateKind::hour;
    p.rateCents = 7000;
    p.rounding = Project::Rounding::quarterHour;
    const BillingStatuses statuses = {{1, BillingStatus::toBill}, {2, BillingStatus::toBill}};
    // Five minutes on each of two days: two started quarters.
    EXPECT_EQ(BillingTotals::compute({item(1, at(19, 9), at(19, 9) + 300, p), item(2, at(20, 9), at(20, 9) + 300, p)},
                                     statuses, 0, 0)
                  .toBillCents,
              3500);
    // The same ten minutes on one day: one quarter.
    EXPECT_EQ(BillingTotals::compute({item(1, at(19, 9), at(19, 9) + 300, p), item(2, at(19, 15), at(19, 15) + 300, p)},
                                     statuses, 0, 0)
                  .toBillCents,
              1750);
    // Local midnight separates the days, whatever the UTC date.
    EXPECT_EQ(BillingTotals::compute({item(1, at(19, 23.8), at(19, 23.9), p), item(2, at(20, 0.1), at(20, 0.2), p)},
                                     statuses, 0, 0)
                  .toBillCents,
              3500);
}

TEST_F(BillingTotalsTest, WhatNeverCounts) {
    const Project rated = billableProject(1);
    Project unrated = billableProject(3);
    unrated.rateCents = 0;
    const std::vector<Classified> items = {
        item(1, at(19, 9), at(19, 10), billableProject(4, false)),                 // not billable
        item(2, at(19, 9), at(19, 10), rated, Activity::Kind::idle),               // idle
        item(3, at(19, 9), at(19, 10), std::nullopt),                              // no project
        item(4, at(19, 9), at(19, 10), rated),                                     // no status given
        item(5, at(19, 9), at(19, 11), unrated),                                   // seconds only
        item(6, at(19, 12), at(19, 11), rated),                                    // negative: 0 s
    };
    BillingStatuses statuses;
    for (std::int64_t id = 1; id <= 6; ++id)
        statuses[id] = BillingStatus::toBill;
    statuses.erase(4);
    statuses[1] = BillingStatus::nonBillable;
    EXPECT_EQ(BillingTotals::compute(items, statuses, 0, 0), (BillingTotals{0, 7200, 0, 0}));
}

// A day's price goes to its statuses in the order time moves through them:
// paid gets the price of the paid time, billed what the price grows by with the
// billed time, to bill what it grows by with the rest. Time added to bill never
// changes what was billed or paid, and the three add up to the day's price.
TEST_F(BillingTotalsTest, TheStatusesOfADayShareItsPriceInTheOrderTheyCome) {
    using K = Project::RateKind;
    using R = Project::Rounding;
    using S = BillingStatus;
    const auto priced = [](K kind, std::int64_t rate, double dayHours, R rounding) {
        Project p = billableProject(1);
        p.rateKind = kind;
        p.rateCents = rate;
        p.dayHours = dayHours;
        p.rounding = rounding;
        return p;
    };
    const Project formation = priced(K::day, 60000, 8, R::day);
    const Project halfDays = priced(K::day, 60000, 8, R::halfDay);
    const Project quarters = priced(K::hour, 8500, 7, R::quarterHour);
    const Project unrounded = priced(K::hour, 7000, 7, R::none);
    struct Case {
        const char* name;
        Project project;
        std::vector<std::pair<S, double>> parts;  // status, seconds on Monday from 9:00
        BillingTotals expected;
    };
    const Case cases[] = {
        {"a whole day billed, then half an hour to bill: the day is billed already",
         formation, {{S::billed, 9000}, {S::toBill, 1800}}, {0, 1800, 60000, 0}},
        {"half a day billed, then two hours to bill make the day", halfDays, {{S::billed, 3 * 3600}, {S::toBill, 2 * 3600}},
         {30000, 7200, 30000, 0}},
        {"time to bill first in the day changes nothing", halfDays, {{S::toBill, 2 * 3600}, {S::billed, 3 * 3600}},
         {30000, 7200, 30000, 0}},
        {"quarter hours: 20 min paid, 20 billed, 10 to bill", quarters,
         {{S::paid, 1200}, {S::billed, 1200}, {S::toBill, 600}}, {2125, 600, 2125, 4250}},
        {"three statuses on a half-day rate", billableProject(1),
         {{S::toBill, 2 * 3600}, {S::billed, 2 * 3600}, {S::paid, 3600}}, {27500, 7200, 0, 27500}},
        {"no rounding: each status its own cents", unrounded, {{S::toBill, 1000}, {S::billed, 1000}, {S::paid, 1000}},
         {1944, 1000, 1945, 1944}},
        {"paid alone keeps the day's price", billableProject(1), {{S::paid, 10}}, {0, 0, 0, 27500}},
        {"a non-billable mark takes no share", billableProject(1), {{S::nonBillable, 3600}, {S::toBill, 60}},
         {27500, 60, 0, 0}},
        {"no rate: time only", priced(K::day, 0, 8, R::day), {{S::billed, 3600}, {S::toBill, 600}}, {0, 600, 0, 0}},
        {"a negative rate: time only", priced(K::hour, -7000, 7, R::none), {{S::paid, 3600}, {S::toBill, 600}},
         {0, 600, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Classified> items;
        BillingStatuses statuses;
        BillingMarks marks;
        double start = at(19, 9);
        std::int64_t id = 1;
        double billable = 0;
        for (const auto& [status, seconds] : c.parts) {
            items.push_back(item(id, start, start + seconds, c.project));
            statuses[id] = status;
            if (status != S::toBill)
                marks[id] = BillingMark{status, std::nullopt};
            if (status != S::nonBillable)
                billable += seconds;
            start += seconds;
            ++id;
        }
        const BillingTotals totals = BillingTotals::compute(items, statuses, at(19, 0), at(20, 0));
        EXPECT_EQ(totals, c.expected);
        EXPECT_EQ(totals.toBillCents + totals.billedCents + totals.paidCents, c.project.amountCentsForDaySeconds(billable));
        // The day digests give the same figures, also once kept as the file keeps them:
        // seconds only, priced when read.
        const DayDigest digest = DayDigest::make(Format::calendar().startOfDay(at(19, 9)), Format::calendar().endOfDay(at(19, 9)), items, marks);
        EXPECT_EQ(SpanTotals::make({digest}).billing, totals);
        const QHash<std::int64_t, const Project*> projects{{c.project.id, &c.project}};
        const std::optional<DayDigest> kept = DayDigest::decode(digest.day, digest.encode(), projects, {});
        ASSERT_TRUE(kept);
        EXPECT_EQ(SpanTotals::make({*kept}).billing, totals);
    }
}

TEST(BillingStatusText, RawValuesAndLabels) {
    EXPECT_EQ(Billing::rawValue(BillingStatus::toBill), QStringLiteral("tobill"));
    EXPECT_EQ(Billing::rawValue(StatusFilter::toBill), QStringLiteral("toBill"));
    EXPECT_EQ(Billing::statusFromRaw(QStringLiteral("nonbillable")), BillingStatus::nonBillable);
    EXPECT_EQ(Billing::statusFromRaw(QStringLiteral("toBill")), std::nullopt);
    EXPECT_EQ(Billing::filterFromRaw(QStringLiteral("tobill")), std::nullopt);
    EXPECT_EQ(Billing::filterFromRaw(QStringLiteral("all")), StatusFilter::all);
    EXPECT_EQ(Billing::label(BillingStatus::toBill), QStringLiteral("À facturer"));
    EXPECT_EQ(Billing::label(BillingStatus::billed), QStringLiteral("Facturé"));
    EXPECT_EQ(Billing::label(BillingStatus::paid), QStringLiteral("Payé"));
    EXPECT_EQ(Billing::label(BillingStatus::nonBillable), QStringLiteral("Non facturable"));
}

}

// The log line of a change of status names the status in French, as the rest of the log.
TEST(BillingStoreLog, NamesTheStatusInFrench) {
    TempDatabase temp;
    ActivityStore activities(temp.db());
    Activity a;
    a.start = 0;
    a.end = 600;
    a.appName = QStringLiteral("App");
    const std::int64_t id = activities.insert(a);
    BillingStore store(&temp.db());
    static QStringList lines;
    lines.clear();
    // The test environment's log rules may silence information lines: this category speaks here.
    static QLoggingCategory::CategoryFilter previousFilter = nullptr;
    previousFilter = QLoggingCategory::installFilter([](QLoggingCategory* category) {
        if (previousFilter)
            previousFilter(category);
        if (QLatin1String(category->categoryName()) == QLatin1String("orvalie.billing"))
            category->setEnabled(QtInfoMsg, true);
    });
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QLatin1String(context.category) == QLatin1String("orvalie.billing"))
                lines << text;
        });
    EXPECT_TRUE(store.mark({id}, BillingStatus::billed, std::nullopt));
    EXPECT_TRUE(store.mark({id}, BillingStatus::paid, std::nullopt));
    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(previousFilter);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1 activité(s) passée(s) au statut \"Facturé\""),
                                  QStringLiteral("1 activité(s) passée(s) au statut \"Payé\"")}));
}
