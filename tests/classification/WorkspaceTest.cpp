#include "Fixtures.h"
#include "TempDatabase.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/ProjectStore.h"

#include <gtest/gtest.h>

namespace {

class WorkspaceTest : public ::testing::Test {
protected:
    PinnedZone zone;
    TemporarySettings settings;
    ProgramCalendar cal = parisCalendar();
    // Thursday 22 October 2026, 15:00: Tuesday the 20th is a whole past day.
    FakeClock clock{cal.date(2026, 10, 22, 15)};
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    Workspace ws{&store, catalog, projects};
    std::int64_t lostec = 0;
    int changes = 0;

    void SetUp() override {
        Clock::setShared(&clock);
        store.refresh();
        Project p;
        p.name = QStringLiteral("Lostec");
        lostec = projects.save(p);
        QObject::connect(&ws, &Workspace::changed, [this] { ++changes; });
    }
    void TearDown() override { Clock::setShared(nullptr); }

    std::int64_t insert(Activity a) { return store.insert(a); }
    Activity xcode(double start, double end, const QString& title = QStringLiteral("Karvel")) {
        return app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), start, end, title);
    }
    std::int64_t count(const QString& sql) {
        std::int64_t n = -1;
        t.db().forEachRow(sql, {}, [&](const Row& r) { n = r.int64(0); });
        return n;
    }
    std::optional<QString> text(const QString& sql) {
        std::optional<QString> out;
        t.db().forEachRow(sql, {}, [&](const Row& r) { out = r.text(0); });
        return out;
    }
    double projectSeconds(const std::vector<Classified>& items, std::int64_t project) {
        double s = 0;
        for (const Classified& i : items)
            if (i.project && i.project->id == project)
                s += Insights::seconds(i);
        return s;
    }
};

TEST_F(WorkspaceTest, secondReadOfAPastDayComesFromTheCache) {
    const std::int64_t id = insert(xcode(tuesday(9), tuesday(10)));
    ASSERT_EQ(ws.day(tuesday(12)).size(), 1u);
    EXPECT_EQ(ws.cachedDays(), 1);
    // A change the fingerprint does not see: the cached items are served.
    t.db().run(QStringLiteral("UPDATE activity SET domain = 'github.com' WHERE id = ?"), {id});
    EXPECT_FALSE(ws.day(tuesday(12)).front().activity.domain);
    // A changed end is seen: the day is recomputed.
    store.updateEnd(id, tuesday(10, 30));
    const auto again = ws.day(tuesday(12));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.front().activity.domain, QStringLiteral("github.com"));
    EXPECT_EQ(again.front().activity.end, tuesday(10, 30));
}

// A workspace watches writes through triggers on the shared connection: once
// it is gone, writes to every watched table go through as before.
TEST_F(WorkspaceTest, aWorkspaceGoneLeavesTheConnectionWritable) {
    { Workspace other{&store, catalog, projects}; }
    const std::int64_t id = insert(xcode(tuesday(9), tuesday(10)));
    EXPECT_NO_THROW(store.updateEnd(id, tuesday(11)));
    EXPECT_NO_THROW(t.db().run(QStringLiteral("INSERT INTO assignment (activity_id, project_id, source) VALUES (?, ?, 'manual')"),
                               {id, lostec}));
    EXPECT_NO_THROW(t.db().run(QStringLiteral("INSERT INTO billing (activity_id, status) VALUES (?, 'billed')"), {id}));
    EXPECT_NO_THROW(t.db().run(QStringLiteral("DELETE FROM activity WHERE id = ?"), {id}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger'")), 9)
        << "only the living workspace's triggers";
}

// An owner that closes its database and store before the workspace on them: the
// workspace ends without touching either (the sanitizer run sees any read of freed memory).
TEST_F(WorkspaceTest, aWorkspaceOutlivingItsDatabaseEndsWithoutTouchingIt) {
    auto db = std::make_unique<Database>(t.folder() + QStringLiteral("/other.sqlite"));
    auto other = std::make_unique<ActivityStore>(*db);
    auto workspace = std::make_unique<Workspace>(other.get(), catalog, projects);
    ASSERT_EQ(workspace->digests(tuesday(0), tuesday(24)).size(), 0u);
    other.reset();
    db.reset();
    workspace.reset();
    // The fixture's own connection keeps only its workspace's triggers.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger'")), 9);
}

TEST_F(WorkspaceTest, catalogProjectAndOwnPublicationsEmptyTheCache) {
    const std::int64_t id = insert(xcode(tuesday(9), tuesday(10)));
    ws.day(tuesday(12));
    ASSERT_EQ(ws.cachedDays(), 1);
    catalog.assign({id}, lostec, std::nullopt, QStringLiteral("manual"));
    EXPECT_EQ(ws.cachedDays(), 0);
    EXPECT_EQ(ws.day(tuesday(12)).front().project->id, lostec) << "an assignment shows on the next read";
    Project other;
    other.name = QStringLiteral("Autre");
    projects.save(other);
    EXPECT_EQ(ws.cachedDays(), 0);
    ws.day(tuesday(12));
    ws.publishChange();
    EXPECT_EQ(ws.cachedDays(), 0);
    ws.day(tuesday(12));
    ws.setWriteError(QStringLiteral("x"));
    EXPECT_EQ(ws.cachedDays(), 0);
}

TEST_F(WorkspaceTest, todayPartialAndInvertedSpansAreNeverCached) {
    insert(xcode(clock.now() - 3600, clock.now() - 60));
    insert(xcode(tuesday(9), tuesday(10)));
    EXPECT_EQ(ws.day(clock.now()).size(), 1u);
    EXPECT_EQ(ws.cachedDays(), 0);
    EXPECT_EQ(ws.items(tuesday(9, 30), tuesday(12)).size(), 1u);
    EXPECT_EQ(ws.cachedDays(), 0);
    EXPECT_TRUE(ws.items(tuesday(12), tuesday(9)).empty());
    EXPECT_EQ(ws.cachedDays(), 0);
    // 10:00 on Monday to 10:00 on Thursday: two whole days in between.
    const auto span = ws.items(cal.date(2026, 10, 19, 10), cal.date(2026, 10, 22, 10));
    EXPECT_EQ(span.size(), 1u);
    EXPECT_EQ(ws.cachedDays(), 2);
}

TEST_F(WorkspaceTest, noActivityAtAllAndSpansBeforeTheFirstDay) {
    EXPECT_TRUE(ws.items(Insights::distantPast, clock.now()).empty());
    insert(xcode(tuesday(9), tuesday(10)));
    EXPECT_EQ(ws.items(Insights::distantPast, clock.now()).size(), 1u);
    EXPECT_EQ(ws.cachedDays(), 2) << "Tuesday and Wednesday; the days before the first activity are skipped";
}

TEST_F(WorkspaceTest, activitiesAreClippedToEachDay) {
    const double lateStart = cal.date(2026, 10, 20, 23, 30), lateEnd = cal.date(2026, 10, 21, 0, 30);
    insert(xcode(lateStart, lateEnd));
    const auto tue = ws.day(tuesday(12));
    ASSERT_EQ(tue.size(), 1u);
    EXPECT_EQ(tue.front().activity.end, cal.date(2026, 10, 21));
    const auto wed = ws.day(cal.date(2026, 10, 21, 12));
    ASSERT_EQ(wed.size(), 1u);
    EXPECT_EQ(wed.front().activity.start, cal.date(2026, 10, 21));
    EXPECT_EQ(wed.front().activity.end, lateEnd);
}

TEST_F(WorkspaceTest, aFailedReadIsPublishedAndNeverCached) {
    insert(xcode(tuesday(9), tuesday(10)));
    catalog.assign({1}, lostec, std::nullopt, QStringLiteral("manual"));
    t.db().execute(QStringLiteral("ALTER TABLE assignment RENAME TO assignment_away"));
    int published = 0;
    QObject::connect(&ws, &Workspace::readErrorChanged, [&] { ++published; });
    EXPECT_TRUE(ws.day(tuesday(12)).empty()) << "no item priced without its manual assignment";
    EXPECT_TRUE(ws.readError());
    EXPECT_EQ(ws.cachedDays(), 0);
    EXPECT_EQ(published, 1);
    t.db().execute(QStringLiteral("ALTER TABLE assignment_away RENAME TO assignment"));
    const auto items = ws.day(tuesday(12));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().project->id, lostec);
    EXPECT_FALSE(ws.readError());
    EXPECT_EQ(ws.cachedDays(), 1);
}

TEST_F(WorkspaceTest, searchTrimsAndDoesNotClip) {
    insert(xcode(tuesday(9), tuesday(10), QStringLiteral("Karvel — Home")));
    EXPECT_TRUE(ws.search(QStringLiteral(" \t "), tuesday(0), tuesday(23)).empty());
    const auto found = ws.search(QStringLiteral("  karvel\t"), tuesday(9, 30), tuesday(23));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().activity.start, tuesday(9));
    EXPECT_EQ(ws.cachedDays(), 0);
}

TEST_F(WorkspaceTest, addManualRefusesAnEmptySpan) {
    EXPECT_FALSE(ws.addManual(tuesday(9), tuesday(9), QStringLiteral("Visite"), lostec));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity")), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(ws.addManual(tuesday(9), tuesday(10), QStringLiteral("Visite"), lostec));
    const auto items = ws.day(tuesday(12));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items.front().manual);
    EXPECT_EQ(items.front().activity.kind, Activity::Kind::manual);
    EXPECT_EQ(items.front().activity.appName, QStringLiteral("Visite"));
}

// "Temps hors ordinateur" proposes the last hour, which nearly always lies over
// recorded time: the hour counts once, and the recorded minutes outside it stay.
TEST_F(WorkspaceTest, manualTimeOverRecordedTimeCountsEachMinuteOnce) {
    insert(xcode(tuesday(10, 21), tuesday(10, 30)));
    insert(xcode(tuesday(10, 30), tuesday(10, 40), QStringLiteral("Suite")));
    ASSERT_TRUE(ws.addManual(tuesday(9, 30), tuesday(10, 30), QStringLiteral("Appel client"), lostec));
    const auto items = ws.day(tuesday(12));
    const Summary summary = Insights::summary(items, cal);
    EXPECT_DOUBLE_EQ(summary.active, 3600 + 600);
    EXPECT_DOUBLE_EQ(projectSeconds(items, lostec), 3600);
    double inBlocks = 0;
    for (const Block& b : Insights::blocks(items))
        inBlocks += b.seconds();
    EXPECT_DOUBLE_EQ(inBlocks, 3600 + 600);
    const SpanTotals totals = ws.totals(tuesday(0), tuesday(0) + 86400);
    EXPECT_DOUBLE_EQ(totals.active, 3600 + 600);
    ASSERT_FALSE(totals.byProject.empty());
    EXPECT_EQ(totals.byProject.front().project->id, lostec);
    EXPECT_DOUBLE_EQ(totals.byProject.front().seconds, 3600);
    EXPECT_DOUBLE_EQ(store.activeSeconds(tuesday(0), tuesday(23)), 3600 + 600);
    // The manual row keeps the range as it was given.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity WHERE kind = 'manual' AND end - start = 3600")), 1);
}

TEST_F(WorkspaceTest, qualifyIdleRenamesAndAssigns) {
    const std::int64_t id = insert(idle(tuesday(12), tuesday(13)));
    EXPECT_TRUE(ws.qualifyIdle({id}, QStringLiteral("Déjeuner client"), lostec));
    const auto items = ws.day(tuesday(12));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().activity.appName, QStringLiteral("Déjeuner client"));
    EXPECT_EQ(items.front().project->id, lostec);
}

// Ids of recorded work among idle ones (a stale block, a forged drag text) keep
// their name, kind, assignment and note; only the idle rows are qualified.
TEST_F(WorkspaceTest, qualifyIdleTouchesOnlyIdleActivities) {
    Project other;
    other.name = QStringLiteral("Brioche");
    const std::int64_t brioche = projects.save(other);
    const std::int64_t away = insert(idle(tuesday(12), tuesday(13)));
    const std::int64_t work = insert(xcode(tuesday(9), tuesday(10)));
    const std::int64_t manual = [&] {
        Activity a = xcode(tuesday(14), tuesday(15));
        a.kind = Activity::Kind::manual;
        a.appName = QStringLiteral("Visite");
        return insert(a);
    }();
    ASSERT_TRUE(catalog.assign({work}, brioche, std::nullopt, QStringLiteral("manual")));
    ASSERT_TRUE(catalog.setNote({work}, QStringLiteral("relu")));
    const std::int64_t missing = manual + 100;

    EXPECT_TRUE(ws.qualifyIdle({work, away, manual, missing}, QStringLiteral("Hors ordinateur"), lostec));

    struct Row {
        std::int64_t id;
        QString appName;
        QString kind;
        std::optional<std::int64_t> project;
        std::optional<QString> note;
    };
    const std::vector<Row> expected = {
        {away, QStringLiteral("Hors ordinateur"), QStringLiteral("manual"), lostec, std::nullopt},
        {work, QStringLiteral("Xcode"), QStringLiteral("app"), brioche, QStringLiteral("relu")},
        {manual, QStringLiteral("Visite"), QStringLiteral("manual"), std::nullopt, std::nullopt},
    };
    for (const Row& row : expected) {
        SCOPED_TRACE(row.id);
        const QString id = QString::number(row.id);
        EXPECT_EQ(text(QStringLiteral("SELECT app_name FROM activity WHERE id = ") + id), row.appName);
        EXPECT_EQ(text(QStringLiteral("SELECT kind FROM activity WHERE id = ") + id), row.kind);
        const std::int64_t project = count(QStringLiteral("SELECT IFNULL(MAX(project_id), -1) FROM assignment "
                                                          "WHERE activity_id = ") + id);
        EXPECT_EQ(project, row.project.value_or(-1));
        EXPECT_EQ(text(QStringLiteral("SELECT note FROM assignment WHERE activity_id = ") + id), row.note);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM assignment WHERE activity_id = ") + QString::number(missing)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity")), 3);
}

TEST_F(WorkspaceTest, countEventWorkedExample) {
    const std::int64_t work = insert(xcode(tuesday(9, 50), tuesday(10, 20)));
    const std::int64_t pause = insert(idle(tuesday(10, 20), tuesday(10, 40)));
    ASSERT_TRUE(ws.countEvent(tuesday(10), tuesday(11), QStringLiteral("Réunion"), lostec));
    const auto items = ws.day(tuesday(12));
    EXPECT_EQ(projectSeconds(items, lostec), 3600);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].activity.id, work);
    EXPECT_EQ(items[0].activity.end, tuesday(10));
    EXPECT_FALSE(items[0].project && items[0].project->id == lostec);
    EXPECT_EQ(items[1].activity.start, tuesday(10));
    EXPECT_EQ(items[1].activity.end, tuesday(10, 20));
    EXPECT_TRUE(items[1].manual);
    EXPECT_EQ(items[2].activity.id, pause);
    EXPECT_EQ(items[2].activity.kind, Activity::Kind::manual);
    EXPECT_EQ(items[2].activity.appName, QStringLiteral("Réunion"));
    EXPECT_EQ(items[3].activity.start, tuesday(10, 40));
    EXPECT_EQ(items[3].activity.appName, QStringLiteral("Réunion"));
    EXPECT_TRUE(items[3].manual);
}

TEST_F(WorkspaceTest, countEventFillsGapsLongerThanOneSecond) {
    insert(xcode(tuesday(10), tuesday(10, 30)));
    insert(xcode(tuesday(10, 30, 1), tuesday(10, 59, 58) + 0.5));
    ASSERT_TRUE(ws.countEvent(tuesday(10), tuesday(11), QStringLiteral("Appel"), lostec));
    const auto items = ws.day(tuesday(12));
    ASSERT_EQ(items.size(), 3u) << "the 1 s gap stays, the 1.5 s gap is filled";
    EXPECT_EQ(items[2].activity.start, tuesday(10, 59, 58) + 0.5);
    EXPECT_EQ(projectSeconds(items, lostec), 3600 - 1);
}

TEST_F(WorkspaceTest, partsOutsideTheEventKeepWhatTheOriginalCarried) {
    // One activity inside, one crossing the end only, one covering both bounds:
    // each with an "active" assignment, a note, a billing mark, a device and an import batch.
    const std::int64_t inside = insert(xcode(tuesday(10, 10), tuesday(10, 20)));
    const std::int64_t crossing = insert(xcode(tuesday(10, 50), tuesday(11, 20)));
    const std::int64_t covering = insert(xcode(tuesday(13, 0), tuesday(15, 0)));
    Project other;
    other.name = QStringLiteral("Refonte");
    const std::int64_t refonte = projects.save(other);
    for (std::int64_t id : {inside, crossing, covering}) {
        t.db().run(QStringLiteral("INSERT INTO assignment (activity_id, project_id, source, note) "
                                  "VALUES (?, ?, 'active', 'maquette')"),
                   {id, refonte});
        t.db().run(QStringLiteral("INSERT INTO billing (activity_id, status, invoice, at) VALUES (?, 'billed', "
                                  "'F-12', 0)"),
                   {id});
        t.db().run(QStringLiteral("UPDATE activity SET device = 'mac-b', import_batch = 'lot-1' WHERE id = ?"), {id});
    }
    ASSERT_TRUE(ws.countEvent(tuesday(10), tuesday(11), QStringLiteral("Réunion"), lostec));
    ASSERT_TRUE(ws.countEvent(tuesday(14), tuesday(14, 30), QStringLiteral("Appel"), lostec));

    const auto check = [&](double start, double end, bool outside) {
        const QString where = QStringLiteral(" WHERE id = (SELECT id FROM activity WHERE start = %1 AND end = %2)")
                                  .arg(start, 0, 'f', 3)
                                  .arg(end, 0, 'f', 3);
        SCOPED_TRACE(where.toStdString());
        EXPECT_EQ(text(QStringLiteral("SELECT device FROM activity") + where), QStringLiteral("mac-b"));
        EXPECT_EQ(text(QStringLiteral("SELECT import_batch FROM activity") + where), QStringLiteral("lot-1"));
        const QString byActivity = where;
        const QString assignment = QStringLiteral("SELECT source || '|' || project_id || '|' || COALESCE(note, '') FROM assignment "
                                                  "WHERE activity_id = (SELECT id FROM activity") +
                                   byActivity.mid(QStringLiteral(" WHERE id = (SELECT id FROM activity").size());
        if (outside) {
            EXPECT_EQ(text(assignment), QStringLiteral("active|%1|maquette").arg(refonte));
            EXPECT_EQ(text(QStringLiteral("SELECT status || invoice FROM billing WHERE activity_id = (SELECT id FROM "
                                          "activity WHERE start = %1 AND end = %2)")
                               .arg(start, 0, 'f', 3)
                               .arg(end, 0, 'f', 3)),
                      QStringLiteral("billedF-12"));
        } else {
            EXPECT_TRUE(text(assignment)->startsWith(QStringLiteral("manual|%1|").arg(lostec)));
        }
    };
    check(tuesday(10, 10), tuesday(10, 20), false);
    check(tuesday(10, 50), tuesday(11), false);
    check(tuesday(11), tuesday(11, 20), true);
    check(tuesday(13), tuesday(14), true);
    check(tuesday(14), tuesday(14, 30), false);
    check(tuesday(14, 30), tuesday(15), true);
    EXPECT_EQ(projectSeconds(ws.day(tuesday(12)), lostec), 3600 + 1800);
}

TEST_F(WorkspaceTest, aRefusedWriteChangesNothingAndIsPublished) {
    insert(xcode(tuesday(9, 50), tuesday(10, 20)));
    insert(idle(tuesday(10, 20), tuesday(10, 40)));
    const QString before = store.fingerprint(tuesday(0), tuesday(23));
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON assignment "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    int catalogChanges = 0;
    QObject::connect(&catalog, &Catalog::changed, [&] { ++catalogChanges; });
    EXPECT_FALSE(ws.countEvent(tuesday(10), tuesday(11), QStringLiteral("Réunion"), lostec));
    EXPECT_EQ(ws.writeError(), QStringLiteral("disque plein"));
    EXPECT_EQ(store.fingerprint(tuesday(0), tuesday(23)), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity")), 2);
    EXPECT_GE(changes, 1);
    EXPECT_EQ(catalogChanges, 1);
}

TEST_F(WorkspaceTest, timelinesOfSeveralMachinesAreMergedButDemonstrationDataIsNot) {
    const std::int64_t work = insert(xcode(tuesday(9), tuesday(10)));
    const std::int64_t away = insert(idle(tuesday(9), tuesday(10)));
    t.db().run(QStringLiteral("UPDATE activity SET device = 'mac-b' WHERE id = ?"), {away});
    store.refresh();
    ASSERT_TRUE(store.severalDevices());
    const auto items = ws.day(tuesday(12));
    ASSERT_EQ(items.size(), 1u) << "recorded work wins over the other machine's idle time";
    EXPECT_EQ(items.front().activity.id, work);

    ws.setDemo(std::vector<Activity>{xcode(tuesday(9), tuesday(10)), idle(tuesday(9), tuesday(10))});
    EXPECT_EQ(ws.day(tuesday(12)).size(), 2u);
}

TEST_F(WorkspaceTest, withoutStoreEverythingIsEmptyAndRefused) {
    Workspace none(nullptr, catalog, projects);
    EXPECT_TRUE(none.day(tuesday(12)).empty());
    EXPECT_FALSE(none.addManual(tuesday(9), tuesday(10), QStringLiteral("x"), std::nullopt));
    EXPECT_FALSE(none.countEvent(tuesday(9), tuesday(10), QStringLiteral("x"), std::nullopt));
    EXPECT_FALSE(none.writeError());
    none.setDemo(std::vector<Activity>{xcode(tuesday(9), tuesday(10), QStringLiteral("Karvel"))});
    EXPECT_EQ(none.day(tuesday(12)).size(), 1u);
    EXPECT_EQ(none.search(QStringLiteral("KARVEL"), tuesday(0), tuesday(23)).size(), 1u);
}

}  // namespace
