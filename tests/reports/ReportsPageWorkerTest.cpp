// The reports page's drawings read from a file: the items and their statuses are
// read on a worker, the drawing shown stays until the new one arrives, the answer
// equals a reading done here, publications during a read cost one more reading,
// and a page closed during a read neither waits for it nor breaks.
#include "Fixtures.h"
#include "TempDatabase.h"

#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "classification/DaySummarizer.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "reports/ReportsPageModel.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace ReportFixtures;

namespace {

// The activities a report's lines bill.
std::size_t billedIDs(const Report& report) {
    std::size_t n = 0;
    for (const ReportLine& line : report.lines)
        n += line.activityIDs.size();
    return n;
}

// Every figure and table of the page's drawing as those of a reading made here.
void expectSameFigures(const ReportsDrawing& d, const ReportsDrawing& expected, const std::string& name) {
    EXPECT_EQ(d.from, expected.from) << name;
    EXPECT_EQ(d.to, expected.to) << name;
    EXPECT_EQ(d.report.lines, expected.report.lines) << name;
    EXPECT_EQ(d.report.projects, expected.report.projects) << name;
    EXPECT_EQ(d.report.daily.size(), expected.report.daily.size()) << name;
    EXPECT_EQ(d.report.active, expected.report.active) << name;
    EXPECT_EQ(d.report.amountCents, expected.report.amountCents) << name;
    EXPECT_EQ(d.report.billedDays, expected.report.billedDays) << name;
    EXPECT_EQ(d.report.workingDays, expected.report.workingDays) << name;
    EXPECT_EQ(d.totals, expected.totals) << name;
    EXPECT_EQ(d.toBill, expected.toBill) << name;
    EXPECT_EQ(d.unpaid, expected.unpaid) << name;
    EXPECT_EQ(d.missing, expected.missing) << name;
    EXPECT_EQ(d.projectStatuses, expected.projectStatuses) << name;
    EXPECT_EQ(d.table.headers, expected.table.headers) << name;
    EXPECT_EQ(d.table.rows, expected.table.rows) << name;
    EXPECT_EQ(d.table.totals, expected.table.totals) << name;
    EXPECT_EQ(d.table.subtitle, expected.table.subtitle) << name;
}

// How many drawings the model delivered.
struct Count {
    int count = 0;
    explicit Count(ReportsPageModel& model) {
        QObject::connect(&model, &ReportsPageModel::drawn, &model, [this] { ++count; });
    }
};

class ReportsPageWorker : public ::testing::Test {
protected:
    LanguageScope scope;
    TemporarySettings settings;
    FakeClock clock{at(2026, 11, 18, 15)};
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    BillingStore billing{&t.db()};
    Workspace workspace{&store, catalog, projects};
    std::int64_t clientID = 0;

    void SetUp() override {
        Clock::setShared(&clock);
        projects.save(Client{0, QStringLiteral("Atelier Karvel"), QStringLiteral("vospel")});
        clientID = projects.clients().front().id;
        Project p;
        p.name = QStringLiteral("Karvel");
        p.clientID = clientID;
        p.rateKind = Project::RateKind::day;
        p.rateCents = 55000;
        p.rounding = Project::Rounding::halfDay;
        Rule r;
        r.field = Rule::Field::title;
        r.pattern = QStringLiteral("Karvel");
        r.projectID = projects.save(p);
        catalog.save(r);
        // Six weeks of one-minute rows from 09:00, every other one for the project.
        const double first = day(2026, 10, 7) + 9 * 3600;
        t.db().run(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1)\n"
                       "INSERT INTO activity (start, end, bundle_id, app_name, title, kind)\n"
                       "SELECT ? + (i / 300) * 86400 + (i % 300) * 60, ? + (i / 300) * 86400 + (i % 300) * 60 + 59,\n"
                       "       'com.microsoft.vscode', 'Code',\n"
                       "       CASE WHEN i % 2 = 1 THEN 'Karvel ' || (i % 7) ELSE 'notes' END, 'app' FROM n"),
                   {std::int64_t(42) * 300, first, first});
        store.refresh();
    }
    void TearDown() override { Clock::setShared(nullptr); }

    ReportsPageModel::Stores stores(ActivityTracker* tracker = nullptr) {
        return {&workspace, &projects, &billing, tracker, &catalog};
    }

    // A row recorded now, as the recorder's tick writes it.
    void record(double start, double end, const QString& title) {
        Activity a;
        a.start = start;
        a.end = end;
        a.bundleID = QStringLiteral("com.microsoft.vscode");
        a.appName = QStringLiteral("Code");
        a.title = title;
        store.insert(a);
    }

    // Publications handled, and any reading they started delivered.
    static void publish(ActivityTracker& tracker, ReportsPageModel& model) {
        Q_EMIT tracker.currentChanged();
        for (int i = 0; i < 5 && !model.computing(); ++i)
            QCoreApplication::processEvents();
        settle(model);
    }

    // The drawing read here, on a workspace of its own, in one go.
    ReportsDrawing readHere(const ReportsFilters& f) {
        Workspace here{&store, catalog, projects};
        return ReportsPageModel::compute(f, clock.now(), {&here, &projects, &billing, nullptr, &catalog});
    }

    static ReportsFilters custom(double from, double to) {
        ReportsFilters f;
        f.period = ReportPeriod::custom;
        f.customStart = from;
        f.customEnd = to;
        return f;
    }

    // Runs the event loop until the model's worker has delivered.
    static void settle(ReportsPageModel& model) {
        until([&] { return !model.computing(); });
    }
    // Runs the event loop until `done` holds (a minute at most).
    static void until(const std::function<bool()>& done) {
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
};

}

TEST_F(ReportsPageWorker, TheDrawingReadOnAWorkerEqualsAReadingHere) {
    const std::vector<std::int64_t> paidIDs{2, 4, 6};
    ASSERT_TRUE(billing.mark(paidIDs, BillingStatus::paid, std::nullopt));
    for (const std::optional<std::int64_t> client : {std::optional<std::int64_t>(), std::optional(clientID)}) {
        ReportsFilters f = custom(day(2026, 10, 1), day(2026, 11, 18));
        f.clientID = client;
        ReportsPageModel model(stores(), ReportTemplate::statement);
        Count drawn(model);
        model.setFilters(f);
        EXPECT_TRUE(model.computing()) << "never read inside the call";
        EXPECT_FALSE(model.ready());
        EXPECT_EQ(drawn.count, 0);
        EXPECT_TRUE(model.csvExport().name.isEmpty()) << "nothing to export before the first drawing";
        settle(model);
        ASSERT_TRUE(model.ready());
        EXPECT_EQ(drawn.count, 1);

        const ReportsDrawing expected = readHere(f);
        const ReportsDrawing& d = model.drawing();
        ASSERT_FALSE(d.error);
        EXPECT_EQ(d.from, expected.from);
        EXPECT_EQ(d.to, expected.to);
        EXPECT_EQ(d.client.has_value(), client.has_value());
        EXPECT_GT(billedIDs(d.report), 5000u);
        EXPECT_EQ(d.report.lines, expected.report.lines);
        EXPECT_EQ(d.report.amountCents, expected.report.amountCents);
        EXPECT_GT(d.report.amountCents, 0);
        EXPECT_EQ(d.table.rows, expected.table.rows);
        EXPECT_EQ(d.projectStatuses, expected.projectStatuses);
        EXPECT_EQ(d.totals, expected.totals);
        EXPECT_GT(d.totals.paidCents, 0);
        EXPECT_EQ(d.toBill, expected.toBill);
        EXPECT_EQ(d.unpaid, expected.unpaid);
        EXPECT_EQ(d.table.rows.size(), expected.table.rows.size());
        EXPECT_EQ(d.missing, expected.missing);
    }
}

TEST_F(ReportsPageWorker, TheWholeDaysReadAreKeptForTheNextReading) {
    ReportsPageModel model(stores(), ReportTemplate::statement);
    model.setFilters(custom(day(2026, 10, 1), day(2026, 11, 10)));
    settle(model);
    ASSERT_TRUE(model.ready());
    // Whole past days with activity, handed back to the workspace's cache.
    EXPECT_GE(workspace.cachedDays(), 30);
    const std::vector<ReportLine> lines = model.drawing().report.lines;
    model.recompute();
    settle(model);
    EXPECT_EQ(model.drawing().report.lines, lines);

    // A change published while a worker reads: its days are not kept (the page,
    // hidden, reads nothing more).
    model.setPeriod(ReportPeriod::lastMonth);
    ASSERT_TRUE(model.computing());
    model.setVisible(false);
    catalog.publishChange();
    settle(model);
    EXPECT_EQ(workspace.cachedDays(), 0);
}

TEST_F(ReportsPageWorker, TheDrawingShownStaysUntilTheNewOneArrives) {
    ReportsPageModel model(stores(), ReportTemplate::statement);
    model.setPeriod(ReportPeriod::lastMonth);
    settle(model);
    const ReportsDrawing october = model.drawing();
    ASSERT_GT(billedIDs(october.report), 0u);

    Count drawn(model);
    model.setPeriod(ReportPeriod::thisMonth);
    ASSERT_TRUE(model.computing());
    EXPECT_TRUE(model.ready());
    EXPECT_EQ(model.drawing().from, october.from);
    EXPECT_EQ(model.drawing().report.amountCents, october.report.amountCents);
    EXPECT_FALSE(model.csvExport().bytes.isEmpty()) << "the drawing shown can still be exported";
    settle(model);
    EXPECT_EQ(drawn.count, 1);
    EXPECT_EQ(model.drawing().from, day(2026, 11, 1));

    // A filter changed during a read: the older reading is never shown.
    drawn.count = 0;
    model.setPeriod(ReportPeriod::lastMonth);
    model.setPeriod(ReportPeriod::thisMonth);
    settle(model);
    EXPECT_EQ(drawn.count, 1);
    EXPECT_EQ(model.drawing().from, day(2026, 11, 1));
}

TEST_F(ReportsPageWorker, PublicationsDuringAReadCostOneMoreReading) {
    ReportsPageModel model(stores(), ReportTemplate::statement);
    Count drawn(model);
    model.setPeriod(ReportPeriod::lastMonth);
    ASSERT_TRUE(model.computing());
    const int before = model.recomputations();
    for (int i = 0; i < 20; ++i) {
        billing.publishChange();
        workspace.publishChange();
    }
    // The reading under way goes on and is shown; the publications make one more after it.
    settle(model);
    for (int i = 0; i < 5 && !model.computing(); ++i)
        QCoreApplication::processEvents();
    settle(model);
    EXPECT_EQ(model.recomputations(), before + 1);
    EXPECT_EQ(drawn.count, 2);

    // A mark made meanwhile shows in the next drawing.
    const std::vector<std::int64_t> ids = model.drawing().toBill;
    ASSERT_FALSE(ids.empty());
    ASSERT_TRUE(billing.mark(ids, BillingStatus::billed, QStringLiteral("F-1")));
    for (int i = 0; i < 5 && !model.computing(); ++i)
        QCoreApplication::processEvents();
    settle(model);
    EXPECT_TRUE(model.drawing().toBill.empty());
    EXPECT_EQ(model.drawing().unpaid.size(), ids.size());
}

TEST_F(ReportsPageWorker, APageClosedDuringAReadDropsIt) {
    {
        ReportsPageModel model(stores(), ReportTemplate::statement);
        model.setFilters(custom(day(2026, 10, 1), day(2026, 11, 17)));
        ASSERT_TRUE(model.computing());
    }
    // Nothing is delivered to the page that is gone.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(workspace.readError());
}

TEST_F(ReportsPageWorker, AFailedReadOnTheWorkerShowsTheErrorAndOffersNothing) {
    t.db().execute(QStringLiteral("ALTER TABLE billing RENAME TO billing_old"));
    ReportsPageModel model(stores(), ReportTemplate::statement);
    model.setPeriod(ReportPeriod::lastMonth);
    settle(model);
    ASSERT_TRUE(model.ready());
    const ReportsDrawing& d = model.drawing();
    ASSERT_TRUE(d.error);
    EXPECT_TRUE(d.toBill.empty());
    EXPECT_TRUE(d.unpaid.empty());
    EXPECT_EQ(d.totals, BillingTotals{});
    EXPECT_TRUE(d.report.lines.empty());
    EXPECT_TRUE(model.csvExport().name.isEmpty());
    EXPECT_TRUE(model.dataExport(QStringLiteral("xlsx")).bytes.isEmpty());
}

TEST_F(ReportsPageWorker, TodaysRecordingUpdatesOnlyTodaysPartOfAPeriodEndingToday) {
    ActivityTracker tracker(nullptr);
    struct Case {
        ReportTemplate templ;
        std::optional<std::int64_t> client;
        StatusFilter filter;
    };
    std::vector<Case> cases;
    for (const ReportTemplate templ : ReportTemplates::all())
        cases.push_back({templ, std::nullopt, StatusFilter::all});
    cases.push_back({ReportTemplate::statement, clientID, StatusFilter::all});
    cases.push_back({ReportTemplate::statement, std::nullopt, StatusFilter::toBill});
    ASSERT_TRUE(billing.mark(std::vector<std::int64_t>{2, 4, 6}, BillingStatus::paid, std::nullopt));
    double next = at(2026, 11, 18, 9);
    for (const Case& c : cases) {
        const std::string name = ReportTemplates::rawValue(c.templ).toStdString();
        ReportsPageModel model(stores(&tracker), c.templ);
        ReportsFilters f = custom(day(2026, 10, 1), day(2026, 11, 18));
        f.templ = c.templ;
        f.clientID = c.client;
        f.statusFilter = c.filter;
        model.setFilters(f);
        settle(model);
        ASSERT_TRUE(model.ready());
        const int built = model.recomputations();
        Count drawn(model);

        // Three ticks, each with a minute of today written, project time or not.
        for (int tick = 0; tick < 3; ++tick, next += 60) {
            record(next, next + 60, tick == 1 ? QStringLiteral("notes") : QStringLiteral("Karvel 1"));
            publish(tracker, model);
            EXPECT_EQ(drawn.count, tick + 1) << name;
        }
        EXPECT_EQ(model.recomputations(), built) << name << ": the weeks before today are not built again";

        const ReportsDrawing expected = readHere(f);
        const ReportsDrawing& d = model.drawing();
        ASSERT_FALSE(d.error) << name;
        expectSameFigures(d, expected, name);
        EXPECT_EQ(d.report.daily.back().active, expected.report.daily.back().active) << name;
        EXPECT_GT(d.report.daily.back().active, 0) << name;
        EXPECT_FALSE(d.projectStatuses.empty()) << name;

        // A change of the stores may touch any day: the whole period is built again.
        workspace.publishChange();
        for (int i = 0; i < 5 && !model.computing(); ++i)
            QCoreApplication::processEvents();
        settle(model);
        EXPECT_EQ(model.recomputations(), built + 1) << name;
    }
}

TEST_F(ReportsPageWorker, TicksDuringTheFirstReadOfAPeriodEndingTodayDoNotReadItAgain) {
    ActivityTracker tracker(nullptr);
    ReportsPageModel model(stores(&tracker), ReportTemplate::statement);
    model.setFilters(custom(day(2026, 10, 1), day(2026, 11, 18)));
    ASSERT_TRUE(model.computing());
    const int before = model.recomputations();
    record(at(2026, 11, 18, 9), at(2026, 11, 18, 9, 1), QStringLiteral("Karvel 2"));
    for (int i = 0; i < 5; ++i)
        Q_EMIT tracker.currentChanged();
    settle(model);
    for (int i = 0; i < 5 && !model.computing(); ++i)
        QCoreApplication::processEvents();
    settle(model);
    EXPECT_EQ(model.recomputations(), before);
    EXPECT_GT(model.drawing().report.daily.back().active, 0) << "the row written during the read is shown";
}

TEST_F(ReportsPageWorker, AWholeReadingHoldsAboutAMonthOfItemsAndTheDrawingOnlyItsFigures) {
    // Work on the project going on past the midnight where the first slice ends
    // (the stored days start on 7 October: 31 of them end on 7 November).
    record(at(2026, 11, 6, 23, 30), at(2026, 11, 7, 0, 30), QStringLiteral("Karvel 3"));
    ActivityTracker tracker(nullptr);
    struct Case {
        double from, to;
        ReportTemplate templ;
        StatusFilter filter;
    };
    const Case cases[] = {
        {day(2026, 10, 1), day(2026, 11, 17), ReportTemplate::statement, StatusFilter::all},
        {day(2026, 10, 1), day(2026, 11, 17), ReportTemplate::detail, StatusFilter::toBill},
        {day(2026, 10, 1), day(2026, 11, 18), ReportTemplate::statement, StatusFilter::all},  // into today
    };
    ASSERT_TRUE(billing.mark(std::vector<std::int64_t>{2, 4, 6}, BillingStatus::paid, std::nullopt));
    for (const Case& c : cases) {
        const std::string name = ReportTemplates::rawValue(c.templ).toStdString();
        ReportsPageModel model(stores(&tracker), c.templ);
        ReportsFilters f = custom(c.from, c.to);
        f.templ = c.templ;
        f.statusFilter = c.filter;
        model.setFilters(f);
        settle(model);
        ASSERT_TRUE(model.ready());

        const ReportsDrawing expected = readHere(f);
        const ReportsDrawing& d = model.drawing();
        ASSERT_FALSE(d.error) << name;
        expectSameFigures(d, expected, name);

        // The run past midnight is billed whole on the 6th.
        const auto sixth = std::find_if(d.report.lines.begin(), d.report.lines.end(), [](const ReportLine& line) {
            return line.day == day(2026, 11, 6) && line.project.name == QLatin1String("Karvel");
        });
        ASSERT_NE(sixth, d.report.lines.end()) << name;
        // What the page keeps: the figures, never the period's items; and no
        // more than about a month of them (300 a day) was held at once.
        EXPECT_TRUE(d.report.items.empty()) << name;
        EXPECT_GT(billedIDs(d.report), 5000u) << name;
        EXPECT_GT(model.heldItems(), 0u) << name;
        EXPECT_LE(model.heldItems(), std::size_t(ReportsPageModel::sliceDays + 2) * 300) << name;
    }
}

TEST_F(ReportsPageWorker, DescribingADayTakesTheWorkOfARunThatBeganDaysBefore) {
    // Work on the project from 23:00 on the 9th without a break over two
    // midnights, its last hour on the 11th: billed whole on the 9th.
    t.db().run(QStringLiteral("DELETE FROM activity WHERE start >= ? AND start < ?"),
               {day(2026, 11, 10), day(2026, 11, 11)});
    store.refresh();
    record(at(2026, 11, 9, 23), at(2026, 11, 10, 12), QStringLiteral("Karvel Maquette.fig"));
    record(at(2026, 11, 10, 12), day(2026, 11, 11), QStringLiteral("Karvel Maquette.fig"));
    record(day(2026, 11, 11), at(2026, 11, 11, 1), QStringLiteral("Karvel Devis.pdf"));
    ReportsPageModel model(stores(), ReportTemplate::statement);
    model.setFilters(custom(day(2026, 11, 1), day(2026, 11, 17)));
    settle(model);
    ASSERT_TRUE(model.ready());

    // The 11th's phrase is made of the period's items that start on it, whatever day bills them.
    Workspace here{&store, catalog, projects};
    std::vector<Classified> eleventh = here.billedIn(model.drawing().from, model.drawing().to);
    std::erase_if(eleventh, [](const Classified& item) {
        return !Format::calendar().isSameDay(item.activity.start, day(2026, 11, 11));
    });
    const auto run = std::find_if(eleventh.begin(), eleventh.end(),
                                  [](const Classified& item) { return item.billedAt() < day(2026, 11, 10); });
    ASSERT_NE(run, eleventh.end()) << "the run's last hour is billed on the 9th";
    const auto phrase = [](const std::vector<Classified>& items) {
        DaySummarizer summarizer;
        std::optional<QString> text;
        summarizer.summarize(items, [&](const std::vector<ProjectSummary>& summaries) {
            const auto karvel = std::find_if(summaries.begin(), summaries.end(), [](const ProjectSummary& s) {
                return s.projectName == QLatin1String("Karvel");
            });
            text = karvel == summaries.end() ? QString() : karvel->text;
        });
        until([&] { return text.has_value(); });
        return text.value_or(QString());
    };
    const QString expected = phrase(eleventh);
    std::vector<Classified> withoutRun = eleventh;
    withoutRun.erase(withoutRun.begin() + (run - eleventh.begin()));
    ASSERT_NE(expected, phrase(withoutRun)) << "the run's hour weighs in the phrase";

    model.describeMissing();
    until([&] { return !model.describing(); });
    ASSERT_TRUE(model.described());
    std::vector<Classified> billed = here.billedIn(day(2026, 11, 11), day(2026, 11, 12));
    const auto line = std::find_if(billed.begin(), billed.end(), [](const Classified& item) { return bool(item.project); });
    ASSERT_NE(line, billed.end());
    EXPECT_EQ(line->note.value_or(QString()).toStdString(), expected.toStdString());
}
