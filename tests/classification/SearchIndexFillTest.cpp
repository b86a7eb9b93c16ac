// The search index of a file written before it had one is filled on a worker
// with a connection of its own: the program's connection writes nothing for
// it, its own writes go through meanwhile and are indexed once, and a quit
// midway leaves what was filled for the next launch.
#include "FileWrites.h"
#include "TempDatabase.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr double firstDay = 1767225600;  // 2026-01-01 00:00 UTC
constexpr std::int64_t whole = std::numeric_limits<std::int64_t>::max();

std::int64_t number(Database& db, const QString& sql, const std::vector<SQLValue>& params = {}) {
    std::int64_t n = -1;
    db.forEachRow(sql, params, [&](const Row& r) { n = r.int64(0); });
    return n;
}

// `rows` one-minute rows, one in ten idle, each title naming its row, as a
// file of a version without the search index holds them.
void generate(Database& db, int rows) {
    db.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1)\n"
                          "INSERT INTO activity (start, end, bundle_id, app_name, title, kind)\n"
                          "SELECT ? + i * 60, ? + i * 60 + 59, 'org.gnome.TextEditor', 'Éditeur',\n"
                          "       'note ' || i || ' du carnet', CASE WHEN i % 10 = 9 THEN 'idle' ELSE 'app' END FROM n"),
           {SQLValue(std::int64_t(rows)), SQLValue(firstDay), SQLValue(firstDay)});
}

// The rows the index gives for a text (a phrase of three characters or more).
std::vector<std::int64_t> indexed(Database& db, const QString& text) {
    return db.query(QStringLiteral("SELECT rowid FROM activity_search WHERE activity_search MATCH ? ORDER BY rowid"),
                    {SQLValue(QLatin1Char('"') + text + QLatin1Char('"'))}, [](const Row& r) { return r.int64(0); });
}

// The program's stores over one file, as a launch makes them.
struct Launch {
    ActivityStore store;
    Catalog catalog;
    ProjectStore projects;
    std::unique_ptr<Workspace> workspace;
    explicit Launch(Database& db) : store(db), catalog(&db), projects(&db) {
        store.refresh();
        workspace = std::make_unique<Workspace>(&store, catalog, projects);
    }
    // Lets the clock and the event loop run until the index is whole, at most
    // three minutes; `meanwhile` runs at every turn.
    bool fill(FakeClock& clock, const std::function<void()>& meanwhile = {}) {
        QElapsedTimer waited;
        waited.start();
        while (!store.searchIndexed() && waited.elapsed() < 180000) {
            clock.advance(0.2);
            if (meanwhile)
                meanwhile();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return store.searchIndexed();
    }
};

class SearchIndexFill : public ::testing::Test {
protected:
    FileWrites writes;  // before every connection, gone after them
    TemporarySettings settings;
    FakeClock clock{firstDay + 400 * 86400.0};
    std::unique_ptr<TempDatabase> temp = std::make_unique<TempDatabase>();

    void SetUp() override { Clock::setShared(&clock); }
    void TearDown() override {
        Clock::setShared(nullptr);
        QThreadPool::globalInstance()->waitForDone();
        temp.reset();
        QThreadPool::globalInstance()->waitForDone();
    }
};

TEST_F(SearchIndexFill, theProgramsConnectionWritesNothingForIt) {
    generate(temp->db(), 20000);
    Launch launch(temp->db());
    ASSERT_FALSE(launch.store.searchIndexed());
    const Qt::HANDLE here = QThread::currentThreadId();
    writes.clear();
    ASSERT_TRUE(launch.fill(clock));
    EXPECT_EQ(writes.count(FileWrites::File::log, false, here), 0) << "the program's connection wrote for the fill";
    EXPECT_EQ(writes.count(FileWrites::File::database, false, here), 0);
    EXPECT_GT(writes.count(FileWrites::File::log, false, here, false), 0) << "written by another thread";
    // Every row is in the index once, and the search finds the oldest.
    EXPECT_EQ(indexed(temp->db(), QStringLiteral("du carnet")).size(), 20000u);
    const std::int64_t oldest = number(temp->db(), QStringLiteral("SELECT MIN(id) FROM activity"));
    EXPECT_EQ(indexed(temp->db(), QStringLiteral("note 0 du")), std::vector<std::int64_t>{oldest});
    const auto found = launch.workspace->search(QStringLiteral("note 0 du"), 0, clock.now());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().activity.id, oldest);
}

// The program's own writes while the worker fills: the recorder's rows and an
// edit that reads before it writes all go through, and each row is indexed
// once, whether the fill or a trigger indexed it.
TEST_F(SearchIndexFill, writesMeanwhileGoThroughAndAreIndexedOnce) {
    generate(temp->db(), 60000);
    Launch launch(temp->db());
    // Each row written, with the turn its text names.
    std::vector<std::pair<int, std::int64_t>> recorded, qualified;
    int refused = 0, turn = 0;
    const bool filled = launch.fill(clock, [&] {
        const int n = turn++;
        try {
            Activity a;
            a.start = clock.now() + n;
            a.end = a.start + 1;
            a.appName = QStringLiteral("Firefox");
            a.title = QStringLiteral("zanzibar %1 ouvert").arg(n);
            recorded.emplace_back(n, launch.store.insert(a));
        } catch (const DatabaseError& e) {
            ++refused;
            ADD_FAILURE() << qPrintable(e.description());
        }
        // An idle row, spread over the whole history, turned into a meeting.
        const std::int64_t idle = number(temp->db(),
                                         QStringLiteral("SELECT id FROM activity WHERE kind = 'idle' "
                                                        "ORDER BY (id * 7919) % 60000 LIMIT 1 OFFSET ?"),
                                         {SQLValue(std::int64_t(n))});
        if (launch.workspace->qualifyIdle({idle}, QStringLiteral("tombouctou %1 réunion").arg(n), std::nullopt))
            qualified.emplace_back(n, idle);
        else
            ++refused;
    });
    ASSERT_TRUE(filled);
    EXPECT_EQ(refused, 0) << (launch.workspace->writeError() ? qPrintable(*launch.workspace->writeError()) : "");
    ASSERT_GT(turn, 2);
    for (const auto& [n, id] : recorded)
        EXPECT_EQ(indexed(temp->db(), QStringLiteral("zanzibar %1 ouvert").arg(n)), std::vector<std::int64_t>{id});
    for (const auto& [n, id] : qualified)
        EXPECT_EQ(indexed(temp->db(), QStringLiteral("tombouctou %1 réunion").arg(n)), std::vector<std::int64_t>{id});
    // Each row once: what the index holds for a text every generated title has.
    EXPECT_EQ(indexed(temp->db(), QStringLiteral("du carnet")).size(), 60000u);
    EXPECT_EQ(number(temp->db(), QStringLiteral("SELECT COUNT(*) FROM activity_search WHERE activity_search MATCH "
                                                "'\"diteur\"'")),
              60000 - std::int64_t(qualified.size()))
        << "the qualified rows lost their former name";
}

// Run in a second process by the test below: starts the fill, then quits
// once it has gone part of the way.
TEST(SearchIndexFillQuit, partWayInASecondProcess) {
    const QString path = qEnvironmentVariable("ORVALIE_TEST_FILL_DB");
    if (path.isEmpty())
        GTEST_SKIP() << "started by SearchIndexFill.aQuitMidwayIsTakenUpAtTheNextLaunch";
    TemporarySettings settings;
    FakeClock clock(firstDay + 400 * 86400.0);
    Clock::setShared(&clock);
    std::int64_t frontier = 0;
    {
        Database db(path);
        Launch launch(db);
        QElapsedTimer waited;
        waited.start();
        while (frontier == 0 && waited.elapsed() < 60000) {
            clock.advance(0.2);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            frontier = number(db, QStringLiteral("SELECT frontier FROM activity_search_state"));
        }
        // The quit: the stores go, the worker with them.
    }
    Clock::setShared(nullptr);
    std::_Exit(frontier > 0 && frontier != whole ? 0 : 3);
}

TEST_F(SearchIndexFill, aQuitMidwayIsTakenUpAtTheNextLaunch) {
    generate(temp->db(), 60000);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVALIE_TEST_FILL_DB"), temp->path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SearchIndexFillQuit.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    const std::int64_t stopped = number(temp->db(), QStringLiteral("SELECT frontier FROM activity_search_state"));
    ASSERT_GT(stopped, 0);
    ASSERT_NE(stopped, whole);
    // What was filled stays and is not filled again: as many entries as rows up to there.
    EXPECT_EQ(std::int64_t(indexed(temp->db(), QStringLiteral("du carnet")).size()),
              number(temp->db(), QStringLiteral("SELECT COUNT(*) FROM activity WHERE id <= ?"), {SQLValue(stopped)}));

    Launch next(temp->db());
    ASSERT_TRUE(next.fill(clock));
    EXPECT_EQ(indexed(temp->db(), QStringLiteral("du carnet")).size(), 60000u);
    EXPECT_EQ(number(temp->db(), QStringLiteral("SELECT frontier FROM activity_search_state")), whole);
}

}  // namespace
