#include "TrackerFixture.h"
#include "capture/HeldWrites.h"

#include <QFileInfo>
#include <functional>
#include <tuple>

// The recorder while the store refuses writes: nothing it holds is dropped, and
// once writing works again the rows cover the time as if nothing had failed.
namespace {

using Fault = DatabaseError::Fault;

FrontApp firefox() { return FrontApp{QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), 30, QStringLiteral("Doc"), std::nullopt}; }
FrontApp terminal() { return FrontApp{QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), 20, QStringLiteral("~"), std::nullopt}; }

// SQLite's page limit as a full disk: the limit is the current size, and tiny
// rows far in the past fill what room the pages still had.
void fillDisk(Database& db) {
    const std::int64_t pages = db.query(QStringLiteral("PRAGMA page_count"), {}, [](const Row& r) { return r.int64(0); }).at(0);
    db.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    try {
        for (int i = 0; i < 100000; ++i)
            db.run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind) VALUES (?, ?, 'x', 'idle')"),
                   {SQLValue(1000.0 + i), SQLValue(1000.0 + i)});
    } catch (const DatabaseError&) {
    }
}
void freeDisk(Database& db) { db.execute(QStringLiteral("PRAGMA max_page_count = 1073741823")); }

// Every write of the activity table refused, as a file gone read-only refuses them.
void refuseWrites(Database& db) {
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        db.execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON activity BEGIN SELECT RAISE(ABORT, 'refus'); END")
                       .arg(QLatin1String(event)));
}
void acceptWrites(Database& db) {
    db.execute(QStringLiteral("DROP TRIGGER refuse_INSERT; DROP TRIGGER refuse_UPDATE; DROP TRIGGER refuse_DELETE;"));
}

struct Failure {
    const char* name;
    std::function<void(Database&)> fail, heal;
    std::vector<Fault> told;  // what the database tells its owner, once
};

class WriteFailures : public TrackerFixture, public ::testing::WithParamInterface<Failure> {};

TEST_P(WriteFailures, everythingIsWrittenWhenWritingWorksAgain) {
    const Failure& f = GetParam();
    std::vector<Fault> told;
    temp.db().onFault = [&](const DatabaseError& e) { told.push_back(e.fault()); };
    startWith(editor());
    tickAt(5);
    at(8);
    f.fail(temp.db());
    tickAt(10);
    at(12);
    platform.front.activate(firefox());
    EXPECT_EQ(tracker->current()->appName, QStringLiteral("Firefox"));
    for (double t = 15; t <= 60; t += 5)
        tickAt(t);
    EXPECT_DOUBLE_EQ(tracker->current()->end, base + 60);  // the open row lives on in memory
    at(62);
    platform.front.activate(terminal());
    at(62.5);
    platform.front.activate(editor());  // a stretch under a second is dropped, as at a close
    tickAt(65);
    tickAt(70);
    recorded.clear();

    at(72);
    f.heal(temp.db());
    tickAt(75);

    struct Span {
        double start, end;
        QString app;
        bool operator==(const Span&) const = default;
    };
    std::vector<Span> spans;
    for (const Activity& a : rows())
        spans.push_back({a.start - base, a.end - base, a.appName});
    const std::vector<Span> expected = {{0, 12, QStringLiteral("Éditeur")},
                                        {12, 62, QStringLiteral("Firefox")},
                                        {62.5, 75, QStringLiteral("Éditeur")}};
    EXPECT_EQ(spans.size(), expected.size());
    for (std::size_t i = 0; i < std::min(spans.size(), expected.size()); ++i) {
        EXPECT_DOUBLE_EQ(spans[i].start, expected[i].start) << i;
        EXPECT_DOUBLE_EQ(spans[i].end, expected[i].end) << i;
        EXPECT_EQ(spans[i].app, expected[i].app) << i;
    }
    ASSERT_TRUE(tracker->current());
    EXPECT_NE(tracker->current()->id, 0);
    EXPECT_EQ(recorded.size(), 2u);  // the late rows are announced as recorded
    EXPECT_EQ(told, f.told);

    // Nothing is written twice afterwards.
    tickAt(80);
    EXPECT_EQ(rows().size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Tracker, WriteFailures,
    ::testing::Values(Failure{"FullDisk", fillDisk, freeDisk, {Fault::full}},
                      Failure{"RefusedWrites", refuseWrites, acceptWrites, {}}),
    [](const ::testing::TestParamInfo<Failure>& info) { return info.param.name; });

// Quitting while the store still refuses: what is held waits in the file beside
// the database, and the next start writes it before anything else.
TEST_P(WriteFailures, whatIsHeldAtQuitIsWrittenAtTheNextStart) {
    const Failure& f = GetParam();
    const QString file = HeldWritesFile::pathFor(temp.path());
    platform.front.front = editor();
    makeTracker();
    tracker->setHeldWritesFile(file);
    tracker->start();
    tickAt(5);
    at(8);
    f.fail(temp.db());
    tickAt(10);
    at(12);
    platform.front.activate(firefox());  // a row the store never took
    for (double t = 15; t <= 60; t += 5)
        tickAt(t);
    at(61);
    tracker->close(base + 61);  // as the program does at quit
    tracker->keepHeldWrites();
    tracker.reset();
    EXPECT_GT(QFileInfo(file).size(), 0);

    f.heal(temp.db());
    at(70);
    platform.front.front = terminal();
    makeTracker();
    tracker->setHeldWritesFile(file);
    tracker->start();

    std::vector<std::tuple<double, double, QString>> spans;
    for (const Activity& a : rows())
        spans.emplace_back(a.start - base, a.end - base, a.appName);
    const std::vector<std::tuple<double, double, QString>> expected = {
        {0, 12, QStringLiteral("Éditeur")}, {12, 61, QStringLiteral("Firefox")}, {70, 70, QStringLiteral("Terminal")}};
    EXPECT_EQ(spans, expected);
    EXPECT_EQ(QFileInfo(file).size(), 0) << "written once: the file is emptied";

    // A later start finds nothing to write again.
    tracker->close(base + 75);
    tracker.reset();
    at(80);
    makeTracker();
    tracker->setHeldWritesFile(file);
    tracker->start();
    const auto all = rows();
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const Activity& a) { return a.appName == QStringLiteral("Firefox"); }), 1);
    EXPECT_EQ(all.size(), expected.size() + 1);  // and the new start's own row
}

class LeftOpen : public TrackerFixture, public ::testing::WithParamInterface<std::pair<double, bool>> {};

// A killed run leaves its open row ended at the last checkpoint; the next start
// treats it as a close would.
TEST_P(LeftOpen, nextStartEndsItAsACloseWould) {
    const auto [length, kept] = GetParam();
    Activity earlier;
    earlier.start = base - 600;
    earlier.end = base - 300;
    earlier.appName = QStringLiteral("Terminal");
    store.insert(earlier);
    Activity open = earlier;
    open.start = base - 200;
    open.end = open.start + length;
    open.appName = QStringLiteral("Firefox");
    store.insert(open);

    startWith(editor());
    std::vector<Activity> left;
    for (const Activity& a : rows())
        if (a.appName == QStringLiteral("Firefox"))
            left.push_back(a);
    ASSERT_EQ(left.size(), kept ? 1u : 0u);
    if (kept) {
        EXPECT_DOUBLE_EQ(left[0].end, open.end);
    }
    EXPECT_EQ(rows().size(), kept ? 3u : 2u);  // the earlier row and the new one stay
}

INSTANTIATE_TEST_SUITE_P(Tracker, LeftOpen,
                         ::testing::Values(std::pair{0.0, false}, std::pair{0.5, false}, std::pair{1.0, true},
                                           std::pair{45.0, true}));

}  // namespace
