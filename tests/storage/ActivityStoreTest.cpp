#include "../support/TempDatabase.h"
#include "storage/ActivityStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

namespace {

constexpr double h = 3600;
constexpr double day = 1'800'000'000;  // a fixed origin, far from 0

Activity make(double start, double end, const QString& app, Activity::Kind kind = Activity::Kind::app) {
    Activity a;
    a.start = start;
    a.end = end;
    a.appName = app;
    a.kind = kind;
    return a;
}

class ActivityStoreTest : public ::testing::Test {
protected:
    TempDatabase temp;
    ActivityStore store{temp.db()};

    void SetUp() override { store.refresh(); }

    std::int64_t add(Activity a) { return store.insert(a); }

    std::vector<std::int64_t> ids(const std::vector<Activity>& list) {
        std::vector<std::int64_t> out;
        for (const Activity& a : list)
            out.push_back(a.id);
        return out;
    }

    void setDevice(std::int64_t id, const QString& device) {
        temp.db().run(QStringLiteral("UPDATE activity SET device = ? WHERE id = ?"), {SQLValue(device), SQLValue(id)});
    }
};

TEST_F(ActivityStoreTest, InsertAndReadBackEveryField) {
    Activity a = make(day, day + 60, QStringLiteral("Firefox"));
    a.bundleID = QStringLiteral("org.mozilla.firefox");
    a.title = QStringLiteral("Devis « été »");
    a.domain = QStringLiteral("exemple.fr");
    a.path = QStringLiteral("/home/moi/devis.odt");
    a.url = QStringLiteral("https://exemple.fr/a?b=1");
    a.id = add(a);
    const auto back = store.activitiesByID(a.id);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->device);  // filled by this machine's trigger
    a.device = back->device;
    EXPECT_EQ(*back, a);
    EXPECT_FALSE(store.activitiesByID(a.id + 100));
}

TEST_F(ActivityStoreTest, DecodesNullAndUnknownColumns) {
    temp.db().run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind) VALUES (?, ?, ?, ?)"),
                  {SQLValue(day), SQLValue(day + 5), SQLValue(QStringLiteral("X")), SQLValue(QStringLiteral("autre"))});
    const auto list = store.recent(10);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, Activity::Kind::app);
    EXPECT_FALSE(list[0].title);
    EXPECT_FALSE(list[0].bundleID);
}

TEST_F(ActivityStoreTest, LongestGrowsWithInsertAndUpdateEnd) {
    const std::int64_t id = add(make(day, day + 10 * h, QStringLiteral("Long")));
    EXPECT_EQ(store.longest(), 10 * h);
    // A one-minute span inside a ten-hour activity still finds it.
    EXPECT_EQ(store.activities(day + 8 * h, day + 8 * h + 60).size(), 1u);

    store.updateEnd(id, day + 12 * h);
    EXPECT_EQ(store.longest(), 12 * h);
    store.updateEnd(id + 50, day + 100 * h);  // no such row: nothing widens
    EXPECT_EQ(store.longest(), 12 * h);
}

TEST_F(ActivityStoreTest, RowsLengthenedBehindTheStoreCountAfterRefresh) {
    const std::int64_t id = add(make(day, day + 60, QStringLiteral("Court")));
    temp.db().run(QStringLiteral("UPDATE activity SET end = ? WHERE id = ?"), {SQLValue(day + 5 * h), SQLValue(id)});
    EXPECT_TRUE(store.activities(day + 3 * h, day + 4 * h).empty());
    store.refresh();
    EXPECT_EQ(store.activities(day + 3 * h, day + 4 * h).size(), 1u);
}

TEST_F(ActivityStoreTest, SpanEdges) {
    const std::int64_t before = add(make(day - h, day, QStringLiteral("Finit au début")));
    const std::int64_t straddling = add(make(day - h, day + 60, QStringLiteral("Chevauche")));
    const std::int64_t inside = add(make(day + 60, day + 120, QStringLiteral("Dedans")));
    const std::int64_t after = add(make(day + h, day + 2 * h, QStringLiteral("Commence à la fin")));
    const auto list = store.activities(day, day + h);
    EXPECT_EQ(ids(list), (std::vector<std::int64_t>{straddling, inside}));
    // Rows come back unclipped.
    EXPECT_EQ(list[0].start, day - h);
    (void)before;
    (void)after;
}

// Overlap as the import asks it: strict, whatever the kind except idle time.
TEST_F(ActivityStoreTest, OccupiedSeesEveryKindButIdleTime) {
    add(make(day, day + h, QStringLiteral("Pause"), Activity::Kind::idle));
    EXPECT_FALSE(store.occupied(day + 60, day + 120));
    add(make(day + h, day + 2 * h, QStringLiteral("Saisie"), Activity::Kind::manual));
    EXPECT_TRUE(store.occupied(day + h - 60, day + h + 1));
    EXPECT_FALSE(store.occupied(day + 2 * h, day + 3 * h));  // touching ends
    EXPECT_FALSE(store.occupied(day, day + h));
    const std::int64_t imported = store.insert(make(day + 3 * h, day + 4 * h, QStringLiteral("Importé")),
                                               QStringLiteral("LOT"));
    EXPECT_TRUE(store.occupied(day + 3 * h, day + 3 * h + 1));
    std::optional<QString> batch;
    temp.db().forEachRow(QStringLiteral("SELECT import_batch FROM activity WHERE id = ?"), {SQLValue(imported)},
                         [&](const Row& r) { batch = r.text(0); });
    EXPECT_EQ(batch, QStringLiteral("LOT"));
}

TEST_F(ActivityStoreTest, SearchEscapesLikeWildcards) {
    struct Case {
        QString title;
        bool matches50Percent, matchesAUnderscoreB, matchesBackslash;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Remise de 50% ce mois"), true, false, false},
        {QStringLiteral("Facture 500"), false, false, false},
        {QStringLiteral("fichier a_b.txt"), false, true, false},
        {QStringLiteral("fichier axb.txt"), false, false, false},
        {QStringLiteral("C:\\dossier"), false, false, true},
        {QStringLiteral("C:dossier"), false, false, false},
    };
    std::vector<std::int64_t> rowIDs;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Activity a = make(day + 60.0 * i, day + 60.0 * i + 30, QStringLiteral("Éditeur"));
        a.title = cases[i].title;
        rowIDs.push_back(add(a));
    }
    auto found = [&](const QString& text) {
        std::vector<bool> hit;
        const auto list = ids(store.search(text, day, day + h, 100));
        for (std::int64_t id : rowIDs)
            hit.push_back(std::find(list.begin(), list.end(), id) != list.end());
        return hit;
    };
    const auto percent = found(QStringLiteral("50%"));
    const auto underscore = found(QStringLiteral("a_b"));
    const auto backslash = found(QStringLiteral(":\\d"));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(percent[i], cases[i].matches50Percent) << qPrintable(cases[i].title);
        EXPECT_EQ(underscore[i], cases[i].matchesAUnderscoreB) << qPrintable(cases[i].title);
        EXPECT_EQ(backslash[i], cases[i].matchesBackslash) << qPrintable(cases[i].title);
    }
}

TEST_F(ActivityStoreTest, SearchLooksInEveryTextColumnAndSkipsIdleTime) {
    Activity byDomain = make(day, day + 10, QStringLiteral("Firefox"));
    byDomain.domain = QStringLiteral("karvel.fr");
    Activity byPath = make(day + 20, day + 30, QStringLiteral("Écrit"));
    byPath.path = QStringLiteral("/docs/KARVEL/plan.odt");
    Activity byURL = make(day + 40, day + 50, QStringLiteral("Chromium"));
    byURL.url = QStringLiteral("https://x.fr/?client=karvel");
    const std::int64_t d = add(byDomain), p = add(byPath), u = add(byURL);
    add(make(day + 60, day + 70, QStringLiteral("Karvel"), Activity::Kind::idle));
    EXPECT_EQ(ids(store.search(QStringLiteral("karvel"), day, day + h, 10)), (std::vector<std::int64_t>{u, p, d}));
    EXPECT_EQ(ids(store.search(QStringLiteral("karvel"), day, day + h, 2)), (std::vector<std::int64_t>{u, p}));
    // recent() shows idle time; search never does.
    EXPECT_EQ(store.recent(1).front().kind, Activity::Kind::idle);
}

TEST_F(ActivityStoreTest, FingerprintAndFirstStart) {
    EXPECT_EQ(store.fingerprint(day, day + h), QStringLiteral("0-0.0-0"));
    EXPECT_FALSE(store.firstStart());

    Activity a = make(day + 10, day + 20, QStringLiteral("Mail"));  // 4 + 0 + 3
    a.title = QStringLiteral("Été");                                 // + 3
    const std::int64_t id = add(a);
    add(make(day - 100, day - 50, QStringLiteral("Avant")));
    const QString first = store.fingerprint(day, day + h);
    EXPECT_EQ(first, QStringLiteral("1-%1.0-10").arg(static_cast<qint64>(day + 20)));
    EXPECT_EQ(store.firstStart(), day - 100);

    store.updateEnd(id, day + 20.5);
    EXPECT_EQ(store.fingerprint(day, day + h), QStringLiteral("1-%1.5-10").arg(static_cast<qint64>(day + 20)));
}

TEST_F(ActivityStoreTest, ActiveSecondsAndAppTotalsOnOneMachine) {
    add(make(day - 600, day + 600, QStringLiteral("Xcode")));  // only 600 s inside
    Activity xcode = make(day + 1000, day + 2000, QStringLiteral("Xcode"));
    xcode.bundleID = QStringLiteral("com.a");
    add(xcode);
    xcode = make(day + 3000, day + 3500, QStringLiteral("Xcode"));
    xcode.bundleID = QStringLiteral("com.b");
    add(xcode);
    add(make(day + 4000, day + 4100, QStringLiteral("Saisie"), Activity::Kind::manual));
    add(make(day + 5000, day + 5200, QStringLiteral("Privé"), Activity::Kind::privateTime));
    add(make(day + 6000, day + 9000, QStringLiteral("Inactif"), Activity::Kind::idle));
    add(make(day + 9000, day + 9300, QStringLiteral("Mail")));

    EXPECT_DOUBLE_EQ(store.activeSeconds(day, day + h * 3), 600 + 1000 + 500 + 100 + 200 + 300);
    const auto totals = store.appTotals(day, day + 3 * h);
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0], (AppTotal{QStringLiteral("Xcode"), QStringLiteral("com.b"), 2100}));
    EXPECT_EQ(totals[1], (AppTotal{QStringLiteral("Mail"), std::nullopt, 300}));
}

TEST_F(ActivityStoreTest, SeveralMachinesAreMergedForTotals) {
    // Machine A works 0–3 h; machine B works 1–2 h and sits idle 2–4 h.
    Activity a = make(day, day + 3 * h, QStringLiteral("Xcode"));
    a.bundleID = QStringLiteral("com.x");
    const std::int64_t onA = add(a);
    const std::int64_t onB = add(make(day + h, day + 2 * h, QStringLiteral("Mail")));
    const std::int64_t idleB = add(make(day + 2 * h, day + 4 * h, QStringLiteral("Inactif"), Activity::Kind::idle));
    setDevice(onA, QStringLiteral("A"));
    setDevice(onB, QStringLiteral("B"));
    setDevice(idleB, QStringLiteral("B"));
    store.refresh();
    ASSERT_TRUE(store.severalDevices());

    EXPECT_DOUBLE_EQ(store.activeSeconds(day, day + 5 * h), 3 * h);
    const auto totals = store.appTotals(day, day + 5 * h);
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0], (AppTotal{QStringLiteral("Xcode"), QStringLiteral("com.x"), 2 * h}));
    EXPECT_EQ(totals[1], (AppTotal{QStringLiteral("Mail"), std::nullopt, h}));
    // Clipped to the span on the merged path too.
    EXPECT_DOUBLE_EQ(store.activeSeconds(day + 30 * 60, day + h), 30 * 60);
}

TEST_F(ActivityStoreTest, ManualTimeCoversTheRecordedTimeUnderItOnOneMachine) {
    // An hour entered by hand over nine minutes recorded is one hour, not 1 h 09;
    // the application keeps only what lies outside it.
    add(make(day + 3000, day + 3540, QStringLiteral("Xcode")));
    add(make(day + 3540, day + 3600 + 300, QStringLiteral("Mail")));
    add(make(day, day + h, QStringLiteral("Appel client"), Activity::Kind::manual));
    ASSERT_FALSE(store.severalDevices());
    EXPECT_DOUBLE_EQ(store.activeSeconds(day, day + 2 * h), h + 300);
    const auto totals = store.appTotals(day, day + 2 * h);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0], (AppTotal{QStringLiteral("Mail"), std::nullopt, 300}));
    // Idle time under recorded work changes nothing: the plain sums still hold.
    add(make(day + 5 * h, day + 6 * h, QStringLiteral("Xcode")));
    add(make(day + 5 * h, day + 7 * h, QStringLiteral("Inactif"), Activity::Kind::idle));
    EXPECT_DOUBLE_EQ(store.activeSeconds(day + 4 * h, day + 8 * h), h);
}

TEST_F(ActivityStoreTest, UpdateDetailsKeepsTimesAndBundle) {
    Activity a = make(day, day + 60, QStringLiteral("Firefox"));
    a.bundleID = QStringLiteral("org.mozilla.firefox");
    a.id = add(a);
    Activity changed = a;
    changed.start = 0;  // ignored
    changed.bundleID = QStringLiteral("autre");
    changed.appName = QStringLiteral("Navigateur");
    changed.title = QStringLiteral("Privé");
    changed.kind = Activity::Kind::privateTime;
    changed.domain = QStringLiteral("exemple.fr");
    store.updateDetails(changed);
    const auto back = store.activitiesByID(a.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->start, day);
    EXPECT_EQ(back->bundleID, a.bundleID);
    EXPECT_EQ(back->appName, QStringLiteral("Navigateur"));
    EXPECT_EQ(back->kind, Activity::Kind::privateTime);
    EXPECT_EQ(back->domain, QStringLiteral("exemple.fr"));
}

TEST_F(ActivityStoreTest, RemoveTakesTheAssignmentAndBillingMarkAlong) {
    const std::int64_t id = add(make(day, day + 60, QStringLiteral("Mail")));
    temp.db().run(QStringLiteral("INSERT INTO assignment (activity_id, source) VALUES (?, 'manual')"), {SQLValue(id)});
    temp.db().run(QStringLiteral("INSERT INTO billing (activity_id, status) VALUES (?, 'billed')"), {SQLValue(id)});
    store.remove(id);
    std::int64_t left = -1;
    temp.db().forEachRow(QStringLiteral("SELECT (SELECT COUNT(*) FROM assignment) + (SELECT COUNT(*) FROM billing)"), {},
                         [&](const Row& r) { left = r.int64(0); });
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(store.activitiesByID(id));
}

TEST_F(ActivityStoreTest, FailuresAreThrownToTheCaller) {
    temp.db().execute(QStringLiteral("DROP TABLE activity"));
    EXPECT_THROW(store.activities(day, day + h), DatabaseError);
    EXPECT_THROW(store.insert(make(day, day + 5 * h, QStringLiteral("X"))), DatabaseError);
    // The failed insert still widened the span.
    EXPECT_EQ(store.longest(), 5 * h);
    store.refresh();  // swallows its failures
    EXPECT_EQ(store.longest(), 0);
    EXPECT_FALSE(store.severalDevices());
}

}

namespace {

struct DeviceCase {
    const char* name;
    std::vector<std::optional<QString>> devices;  // one row each
    bool several;
};

class StartFigures : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(StartFigures, severalDevicesCountsDistinctNamedDevices) {
    TempDatabase temp;
    ActivityStore store(temp.db());
    double start = day;
    for (const auto& device : GetParam().devices) {
        const std::int64_t id = store.insert(make(start, start + 60, QStringLiteral("Code")));
        temp.db().run(QStringLiteral("UPDATE activity SET device = ? WHERE id = ?"),
                      {SQLValue::optional(device), SQLValue(id)});
        start += 60;
    }
    store.refresh();
    EXPECT_EQ(store.severalDevices(), GetParam().several);
}

const auto A = std::optional<QString>(QStringLiteral("A"));
const auto B = std::optional<QString>(QStringLiteral("B"));
const auto none = std::optional<QString>();

INSTANTIATE_TEST_SUITE_P(Devices, StartFigures,
                         ::testing::Values(DeviceCase{"empty", {}, false}, DeviceCase{"unnamed", {none, none}, false},
                                           DeviceCase{"one", {A, A, A}, false}, DeviceCase{"oneAndUnnamed", {none, A}, false},
                                           DeviceCase{"two", {A, B}, true}, DeviceCase{"twoAndUnnamed", {B, none, A}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartFiguresIndexes, longestComesFromItsIndexWhichIsMadeAgainAndNeverDumped) {
    TempDatabase temp;
    {
        ActivityStore store(temp.db());
        store.insert(make(day, day + 90, QStringLiteral("Code")));
        store.insert(make(day + 100, day + 7300, QStringLiteral("Mail")));
        store.insert(make(day + 8000, day + 8010, QStringLiteral("Notes")));
    }
    temp.db().execute(QStringLiteral("DROP INDEX IF EXISTS activity_length; DROP INDEX IF EXISTS activity_device;"));
    ActivityStore store(temp.db());
    store.refresh();
    EXPECT_DOUBLE_EQ(store.longest(), 7200);
    std::int64_t indexes = 0;
    temp.db().forEachRow(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                        "('activity_length', 'activity_device')"),
                         {}, [&](const Row& r) { indexes = r.int64(0); });
    EXPECT_EQ(indexes, 2);
    // The figure is read through the index, not by a walk over the table.
    QString plan;
    temp.db().forEachRow(QStringLiteral("EXPLAIN QUERY PLAN SELECT COALESCE(MAX(end - start), 0) FROM activity"), {},
                         [&](const Row& r) { plan += r.text(3, QString()); });
    EXPECT_TRUE(plan.contains(QLatin1String("activity_length"))) << plan.toStdString();
    EXPECT_FALSE(Database::tableNames().contains(QStringLiteral("activity_length")));
    EXPECT_EQ(temp.db().userVersion(), Database::schemaVersion);
}

}  // namespace

namespace {

struct SearchCase {
    const char* name;
    const char* text;
    std::vector<int> rows;  // indexes into the titles below, newest first
};

// One row per title, a minute apart; the last one is idle time.
const char* const searchTitles[] = {"Re: Facture 12", "FACTURE client", "Été indien", "été chaud",
                                    "remise 50% _nette_", "citation \"exacte\" ici", "Re", "facture oubliée"};

class SearchIndex : public ::testing::TestWithParam<SearchCase> {
protected:
    TempDatabase temp;
    ActivityStore store{temp.db()};
    std::vector<std::int64_t> ids;

    void SetUp() override {
        store.refresh();
        double start = day;
        for (const char* title : searchTitles) {
            Activity a = make(start, start + 60, QStringLiteral("Notes"));
            a.title = QString::fromUtf8(title);
            if (ids.size() == 7)
                a.kind = Activity::Kind::idle;
            ids.push_back(store.insert(a));
            start += 60;
        }
    }
    std::vector<std::int64_t> expected() const {
        std::vector<std::int64_t> out;
        for (int i : GetParam().rows)
            out.push_back(ids[std::size_t(i)]);
        return out;
    }
    std::vector<std::int64_t> found() {
        std::vector<std::int64_t> out;
        for (const Activity& a : store.search(QString::fromUtf8(GetParam().text), day - 10, day + 3600, 100))
            out.push_back(a.id);
        return out;
    }
};

// Rows written before the index was filled, rows written after it, and the
// walk over the rows all give the same answer: LIKE's (ASCII letters without case).
TEST_P(SearchIndex, theIndexGivesWhatTheWalkGives) {
    ASSERT_FALSE(store.searchIndexed());
    EXPECT_EQ(found(), expected()) << "walk";
    while (!store.fillSearchIndex(3)) {
    }
    ASSERT_TRUE(store.searchIndexed());
    EXPECT_EQ(found(), expected()) << "index";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SearchIndex,
    ::testing::Values(SearchCase{"asciiCase", "facture", {1, 0}}, SearchCase{"upper", "FACTURE", {1, 0}},
                      SearchCase{"accentedCaseCounts", "été", {3}}, SearchCase{"accentedUpper", "Été", {2}},
                      SearchCase{"percentAndUnderscoreAreLiteral", "50% _nette_", {4}},
                      SearchCase{"quotes", "\"exacte\"", {5}}, SearchCase{"shortText", "Re", {6, 4, 1, 0}},
                      SearchCase{"idleIsLeftOut", "oubliée", {}}, SearchCase{"nothing", "zanzibar", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchIndexUpkeep, writesAfterTheFillKeepTheIndexTrue) {
    TempDatabase temp;
    ActivityStore store(temp.db());
    store.refresh();
    ASSERT_TRUE(store.fillSearchIndex(100));
    Activity a = make(day, day + 60, QStringLiteral("Notes"));
    a.title = QStringLiteral("brouillon zanzibar");
    a.id = store.insert(a);
    const auto titles = [&](const char* text) {
        std::vector<std::int64_t> out;
        for (const Activity& x : store.search(QString::fromUtf8(text), day - 10, day + 3600, 10))
            out.push_back(x.id);
        return out;
    };
    EXPECT_EQ(titles("zanzibar"), std::vector<std::int64_t>{a.id});
    a.title = QStringLiteral("version finale");
    store.updateDetails(a);
    EXPECT_TRUE(titles("zanzibar").empty());
    EXPECT_EQ(titles("finale"), std::vector<std::int64_t>{a.id});
    store.remove(a.id);
    EXPECT_TRUE(titles("finale").empty());
    // The index is no table of the program: dumps and exports never see it.
    EXPECT_FALSE(Database::tableNames().contains(QStringLiteral("activity_search")));
    EXPECT_EQ(temp.db().userVersion(), Database::schemaVersion);
}

// Rows written while the index is held are indexed together when it is
// released; a rollback takes the rows and the hold away alike.
TEST(SearchIndexUpkeep, heldIndexTakesTheRowsAtOnceAndRollsBackWithThem) {
    TempDatabase temp;
    ActivityStore store(temp.db());
    store.refresh();
    ASSERT_TRUE(store.fillSearchIndex(100));
    const auto found = [&](const char* text) {
        return store.search(QString::fromUtf8(text), day - 10, day + 7200, 10).size();
    };
    const auto write = [&](const char* title, bool keep) {
        temp.db().execute(QStringLiteral("BEGIN"));
        const auto held = store.holdSearchIndex();
        EXPECT_TRUE(held);
        Activity a = make(day, day + 60, QStringLiteral("Notes"));
        a.title = QString::fromUtf8(title);
        store.insert(a, QStringLiteral("LOT"));
        store.releaseSearchIndex(held);
        temp.db().execute(keep ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    };
    write("brouillon zanzibar", true);
    EXPECT_EQ(found("zanzibar"), 1u);
    write("brouillon tombouctou", false);
    EXPECT_EQ(found("tombouctou"), 0u);
    // Still whole: the next row is indexed by its trigger as before.
    Activity later = make(day + 120, day + 180, QStringLiteral("Notes"));
    later.title = QStringLiteral("ouagadougou");
    store.insert(later);
    EXPECT_EQ(found("ouagadougou"), 1u);
    EXPECT_TRUE(store.searchIndexed());
}

}  // namespace

namespace {

// A history larger than the search's first slices and than what it walks before
// asking the trigram index: rows written out of start order, pairs sharing a
// start, idle rows, a long row reaching into the span from before it, a common
// word and a rare one spread over the whole history.
class SearchOrderAndLimit : public ::testing::Test {
protected:
    TempDatabase temp;
    ActivityStore store{temp.db()};
    std::vector<Activity> rows;

    void SetUp() override {
        store.refresh();
        constexpr int count = 24000;
        temp.db().transaction([&] {
            for (int n = 0; n < count; ++n) {
                // A fixed permutation of the rows' places in time (7919 is prime).
                const int place = int((std::int64_t(n) * 7919) % count);
                const double start = day + (place / 2) * 60.0;  // two rows per start
                Activity a = make(start, start + 50, place % 5 == 0 ? QStringLiteral("Thunderbird")
                                                                    : QStringLiteral("Notes"));
                if (place % 12 == 3)
                    a.title = QStringLiteral("Re: facture %1").arg(place);
                else if (place % 2999 == 7 || place < 3)
                    a.title = QStringLiteral("Voyage Zanzibar %1").arg(place);
                else if (place % 3 == 0)
                    a.title = QStringLiteral("Document %1").arg(place);
                if (place % 17 == 0)
                    a.kind = Activity::Kind::idle;
                a.id = store.insert(a);
                rows.push_back(a);
            }
            Activity longRow = make(day - 5 * h, day + 600 * 60.0, QStringLiteral("Notes"));
            longRow.title = QStringLiteral("facture longue zanzibar");
            longRow.id = store.insert(longRow);
            rows.push_back(longRow);
        });
        store.refresh();
    }

    // What the search must answer without a limit, worked out row by row.
    std::vector<std::int64_t> expected(const QString& text, double from, double to) const {
        std::vector<Activity> kept;
        for (const Activity& a : rows)
            if (a.kind != Activity::Kind::idle && a.end > from && a.start < to &&
                (a.appName.contains(text, Qt::CaseInsensitive) ||
                 (a.title && a.title->contains(text, Qt::CaseInsensitive))))
                kept.push_back(a);
        std::sort(kept.begin(), kept.end(), [](const Activity& x, const Activity& y) {
            return x.start != y.start ? x.start > y.start : x.id > y.id;
        });
        std::vector<std::int64_t> out;
        for (const Activity& a : kept)
            out.push_back(a.id);
        return out;
    }

    void check(const char* how) {
        const double all = day + 12000 * 60.0;
        const struct {
            double from, to;
        } spans[] = {{day - 10 * h, all}, {day + 100 * 60.0, day + 9000 * 60.0}, {day + 5000 * 60.0, day + 5001 * 60.0}};
        for (const char* word : {"facture", "zanzibar", "ZA", "re", "thunder", "introuvable", "e"})
            for (const auto& s : spans) {
                const QString text = QString::fromUtf8(word);
                const std::vector<std::int64_t> every = expected(text, s.from, s.to);
                for (int limit : {0, 1, 2, 999, 1000, 1001, 2000, 2001, 50000, -1}) {
                    std::vector<std::int64_t> found;
                    for (const Activity& a : store.search(text, s.from, s.to, limit))
                        found.push_back(a.id);
                    std::vector<std::int64_t> wanted = every;
                    if (limit >= 0 && std::size_t(limit) < wanted.size())
                        wanted.resize(std::size_t(limit));
                    EXPECT_EQ(found, wanted)
                        << how << " « " << word << " » " << s.from - day << ".." << s.to - day << " limit " << limit;
                }
            }
    }
};

TEST_F(SearchOrderAndLimit, newestFirstAndAtMostTheLimitWhicheverWay) {
    ASSERT_FALSE(store.searchIndexed());
    check("walk");
    while (!store.fillSearchIndex(50000)) {
    }
    ASSERT_TRUE(store.searchIndexed());
    check("index");
}

}  // namespace

namespace {

// The bounds of the history after each kind of write, against what a walk over
// every row says: the first start exact, no end past the last bound, which is
// the latest start plus longest(), and longest() never below any row's length.
struct BoundsCase {
    const char* name;
    // Base rows: 0 [day, day+1h], 1 [day+2h, day+7h] (the longest), 2 [day+8h, day+8h+60] (the latest).
    std::function<void(TempDatabase&, ActivityStore&, const std::vector<std::int64_t>&)> write;
    bool exact;  // longest() is the longest row's length again
};

class StoredBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(StoredBounds, followEveryWrite) {
    TempDatabase temp;
    ActivityStore store(temp.db());
    store.refresh();
    const std::vector<std::int64_t> ids{store.insert(make(day, day + h, QStringLiteral("Code"))),
                                        store.insert(make(day + 2 * h, day + 7 * h, QStringLiteral("Mail"))),
                                        store.insert(make(day + 8 * h, day + 8 * h + 60, QStringLiteral("Notes")))};
    GetParam().write(temp, store, ids);

    std::optional<double> first, latestStart, latestEnd, longest;
    temp.db().forEachRow(QStringLiteral("SELECT MIN(start), MAX(start), MAX(end), MAX(end - start) FROM activity"), {},
                         [&](const Row& r) {
                             first = r.optionalReal(0);
                             latestStart = r.optionalReal(1);
                             latestEnd = r.optionalReal(2);
                             longest = r.optionalReal(3);
                         });
    const auto bounds = store.stored();
    ASSERT_EQ(bounds.has_value(), first.has_value());
    if (!bounds)
        return;
    EXPECT_DOUBLE_EQ(bounds->first, *first);
    EXPECT_GE(bounds->last, *latestEnd);
    EXPECT_DOUBLE_EQ(bounds->last, *latestStart + store.longest());
    EXPECT_GE(store.longest(), *longest);
    if (GetParam().exact) {
        EXPECT_DOUBLE_EQ(store.longest(), *longest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, StoredBounds,
    ::testing::Values(
        BoundsCase{"recorded",
                   [](TempDatabase&, ActivityStore& s, const auto&) {
                       s.insert(make(day + 9 * h, day + 9 * h + 30, QStringLiteral("Code")));
                   },
                   true},
        BoundsCase{"endMoved", [](TempDatabase&, ActivityStore& s, const auto& ids) { s.updateEnd(ids[2], day + 17 * h); },
                   true},
        BoundsCase{"imported",
                   [](TempDatabase&, ActivityStore& s, const auto&) {
                       s.insertMany({make(day - 30 * 24 * h, day - 30 * 24 * h + 60, QStringLiteral("Ancien")),
                                     make(day + 3 * h, day + 23 * h, QStringLiteral("Nuit"))},
                                    QStringLiteral("lot"),
                                    {QStringLiteral("00000000000000000000000000000001"),
                                     QStringLiteral("00000000000000000000000000000002")});
                   },
                   true},
        // As a sync or another process writes, then the program reads its figures again.
        BoundsCase{"writtenBehindThenRefreshed",
                   [](TempDatabase& t, ActivityStore& s, const auto& ids) {
                       Database other(t.path());
                       other.run(QStringLiteral("UPDATE activity SET start = ? WHERE id = ?"),
                                 {SQLValue(day - 6 * h), SQLValue(ids[0])});
                       other.run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind) VALUES (?, ?, 'Ailleurs', 'app')"),
                                 {SQLValue(day + 20 * h), SQLValue(day + 32 * h)});
                       s.refresh();
                   },
                   true},
        BoundsCase{"latestRemoved", [](TempDatabase&, ActivityStore& s, const auto& ids) { s.remove(ids[2]); }, true},
        BoundsCase{"firstRemoved", [](TempDatabase&, ActivityStore& s, const auto& ids) { s.remove(ids[0]); }, true},
        // The bound stays wide until the next refresh: too wide costs a few empty days, never a row.
        BoundsCase{"longestRemoved", [](TempDatabase&, ActivityStore& s, const auto& ids) { s.remove(ids[1]); }, false},
        BoundsCase{"allRemoved",
                   [](TempDatabase&, ActivityStore& s, const auto& ids) {
                       for (std::int64_t id : ids)
                           s.remove(id);
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The bounds are read on the main thread at every refresh of the pages: two ends
// of an index, whatever the length of the history. A read that runs a thousand
// steps of SQLite's machine (a walk over rows) is stopped and throws.
TEST(StoredBoundsCost, readsTwoEndsOfAnIndexNotTheRows) {
    TempDatabase temp;
    ActivityStore store(temp.db());
    store.refresh();
    temp.db().run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999)\n"
                                 "INSERT INTO activity (start, end, app_name, kind) SELECT ? + i * 100, ? + i * 100 + 90, 'Code', 'app' FROM n"),
                  {SQLValue(day), SQLValue(day)});
    store.refresh();
    const std::atomic<bool> stop{true};
    temp.db().stopWhen(&stop);
    std::optional<ActivityStore::Stored> bounds;
    EXPECT_NO_THROW(bounds = store.stored());
    temp.db().stopWhen(nullptr);
    ASSERT_TRUE(bounds);
    EXPECT_DOUBLE_EQ(bounds->first, day);
    EXPECT_DOUBLE_EQ(bounds->last, day + 4999 * 100 + 90);
}

}
