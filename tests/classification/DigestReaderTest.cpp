// The digest reader over a history holding rows added later to past days (an
// entry by hand, an import, a synced row): their ids lie far beyond those of
// their day's other rows. A day's read must cost what its own rows cost, and
// its digest must be the one its items give.
#include "Fixtures.h"
#include "SampleHistory.h"
#include "TempDatabase.h"
#include "classification/DayDigest.h"
#include "classification/DigestReader.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/ProjectStore.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

constexpr int historyDays = 40;

// One file with the shared sample history of `historyDays` days, the same rows
// for the same seed.
struct History {
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    BillingStore billing{&t.db()};
    Workspace ws{&store, catalog, projects};
    std::vector<std::int64_t> projectIDs;
    int late = 0;  // rows added afterwards

    History(const ProgramCalendar& cal, double now) {
        store.refresh();
        projectIDs = SampleHistory::projects(projects, {"Karvel", "Lumen", "Ostra", "Interne"});
        Rule r = rule(Rule::Field::title, QStringLiteral("karvel"));
        r.projectID = projectIDs[0];
        catalog.save(r);
        QRandomGenerator random(7);
        SampleHistory::rows(t.db(), store, catalog, projectIDs, cal, now, historyDays, random);
    }

    // Rows of past days written after the whole history, as an import or a
    // sync writes them: some entered by hand over recorded time, one the rules
    // give a project, with assignments and billing marks.
    void addLateRows(const ProgramCalendar& cal, double now) {
        t.db().transaction([&] {
            for (int d = historyDays; d >= 1; --d) {
                const double day = cal.startOfDay(cal.addDays(now, -d));
                Activity manual;
                manual.kind = Activity::Kind::manual;
                manual.appName = QStringLiteral("Rendez-vous");
                manual.start = day + 11 * 3600;
                manual.end = manual.start + 2700;
                const std::int64_t id = store.insert(manual);
                catalog.writeAssignments({id}, projectIDs[1 + d % 2], std::nullopt, QStringLiteral("manual"));
                if (d % 3 == 0)
                    t.db().run(QStringLiteral("INSERT INTO billing (activity_id, status) VALUES (?, 'billed')"), {id});
                Activity ruled = app(QStringLiteral("com.microsoft.vscode"), QStringLiteral("Code"), day + 19 * 3600,
                                     day + 19 * 3600 + 1500, QStringLiteral("Karvel import"));
                const std::int64_t other = store.insert(ruled);
                if (d % 4 == 0)
                    t.db().run(QStringLiteral("INSERT INTO billing (activity_id, status) VALUES (?, 'paid')"), {other});
                late += 2;
            }
        });
        store.refresh();
    }

    // Reads every whole past day; the rows the reader stepped through.
    std::uint64_t readAll(const ProgramCalendar& cal, double now, std::vector<DayDigest>* out = nullptr) {
        DigestReader reader(store, catalog.categories(), catalog.rules(), projects.projects());
        const double today = cal.startOfDay(now);
        for (double day = cal.startOfDay(*store.firstStart()); day < today; day = cal.endOfDay(day)) {
            DayDigest digest = reader.read(day, day, cal.endOfDay(day));
            if (out)
                out->push_back(std::move(digest));
        }
        return reader.rowsRead();
    }
};

class DigestReading : public ::testing::Test {
protected:
    PinnedZone zone;
    TemporarySettings settings;
    ProgramCalendar cal = parisCalendar();
    FakeClock clock{cal.date(2026, 11, 5, 15)};

    void SetUp() override { Clock::setShared(&clock); }
    void TearDown() override { Clock::setShared(nullptr); }
};

TEST_F(DigestReading, rowsAddedLaterToPastDaysCostTheirOwnReadOnly) {
    History plain(cal, clock.now());
    History late(cal, clock.now());
    late.addLateRows(cal, clock.now());
    ASSERT_EQ(late.late, 2 * historyDays);

    const std::uint64_t without = plain.readAll(cal, clock.now());
    const std::uint64_t with = late.readAll(cal, clock.now());
    ASSERT_GT(without, 0u);
    // Each late row is read once, with its assignment and its mark: a day
    // never steps through the assignments and marks of the days after it.
    EXPECT_LE(with, without + 3 * std::uint64_t(late.late)) << "without late rows: " << without;
}

TEST_F(DigestReading, aDayWithRowsAddedLaterGivesTheDigestOfItsItems) {
    History h(cal, clock.now());
    h.addLateRows(cal, clock.now());
    std::vector<DayDigest> read;
    h.readAll(cal, clock.now(), &read);
    ASSERT_EQ(read.size(), std::size_t(historyDays));
    for (const DayDigest& digest : read) {
        SCOPED_TRACE(QStringLiteral("day %1").arg(digest.day, 0, 'f', 0).toStdString());
        const double next = cal.endOfDay(digest.day);
        const std::vector<Classified> items = h.ws.items(digest.day, next);
        std::vector<std::int64_t> ids;
        for (const Classified& item : items)
            ids.push_back(item.activity.id);
        const DayDigest expected = DayDigest::make(digest.day, next, items, h.billing.rows(ids));
        EXPECT_EQ(digest.encode(), expected.encode());
        EXPECT_GT(expected.billable, 0);
    }
}

}  // namespace
