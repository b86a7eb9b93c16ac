// Two and three computers over the server in memory: whatever each of them
// does to a client, a project, an activity, an assignment or a note (written
// once, or twice before anything went out), and in
// whichever order they exchange, every computer ends with the same rows.
#include "storage/Database.h"
#include "storage/SyncEntity.h"
#include "sync/CloudSync.h"
#include "sync/FakeCloud.h"
#include "sync/SyncStore.h"
#include "SyncRows.h"
#include "TempDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

bool spin(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// One computer: its database, its sync over the given server.
struct Computer {
    Computer(Database& database, FakeCloud& cloud, const QString& name)
        : db(database), store(db), provider(cloud, name), sync(store, provider) {}
    bool exchange() {
        bool finished = false;
        sync.syncNow([&] { finished = true; });
        return spin([&] { return finished; });
    }
    std::string rows() { return syncedRows(db); }

    Database& db;
    SyncStore store;
    FakeProvider provider;
    CloudSync sync;
};

// What a computer does before it exchanges; %1 is the computer's name, so that
// two computers doing the same thing still make different values.
struct Operation {
    const char* name;
    const char* sql;
};

const Operation operations[] = {
    {"client created", "INSERT INTO client (name, color) VALUES ('Sud', 'color %1')"},
    {"client edited", "UPDATE client SET color = 'color %1' WHERE name = 'Nord'"},
    {"client deleted", "DELETE FROM client WHERE name = 'Nord'"},
    {"project created", "INSERT INTO project (name, client_id) SELECT 'Refonte %1', id FROM client WHERE name = 'Nord'"},
    {"project edited", "UPDATE project SET name = 'Site %1' WHERE name = 'Site'"},
    {"project deleted", "DELETE FROM project WHERE name = 'Site'"},
    {"activity created", "INSERT INTO activity (start, end, app_name, title, kind) VALUES (9000, 9600, 'Éditeur', 'Nouveau %1', 'app')"},
    {"activity edited", "UPDATE activity SET title = 'Plan %1' WHERE title = 'Plan'"},
    {"activity deleted", "DELETE FROM activity WHERE title = 'Plan'"},
    {"assignment created", "INSERT INTO assignment (activity_id, project_id, source) SELECT a.id, p.id, 'manual %1' "
                           "FROM activity a, project p WHERE a.title = 'Devis' AND p.name = 'Site'"},
    {"assignment edited", "UPDATE assignment SET project_id = NULL, source = 'manual %1' "
                          "WHERE activity_id = (SELECT id FROM activity WHERE title = 'Plan')"},
    {"assignment deleted", "DELETE FROM assignment WHERE activity_id = (SELECT id FROM activity WHERE title = 'Plan')"},
    {"note created", "UPDATE assignment SET note = 'Relire %1' WHERE activity_id = (SELECT id FROM activity WHERE title = 'Bilan')"},
    {"note edited", "UPDATE assignment SET note = 'Audit %1' WHERE activity_id = (SELECT id FROM activity WHERE title = 'Plan')"},
    {"note deleted", "UPDATE assignment SET note = NULL WHERE activity_id = (SELECT id FROM activity WHERE title = 'Plan')"},
    // As a link and the agent write notes, and as filing does: twice while the first waits to go.
    {"note written twice",
     "INSERT INTO assignment (activity_id, source, note) SELECT id, 'note', 'Lien %1' FROM activity WHERE title = 'Plan' "
     "ON CONFLICT(activity_id) DO UPDATE SET note = excluded.note;"
     "INSERT INTO assignment (activity_id, source, note) SELECT id, 'note', 'Agent %1' FROM activity WHERE title = 'Plan' "
     "ON CONFLICT(activity_id) DO UPDATE SET note = excluded.note"},
    {"reassigned twice",
     "INSERT INTO assignment (activity_id, project_id, category_id, source) SELECT a.id, p.id, NULL, 'manual %1' "
     "FROM activity a, project p WHERE a.title = 'Devis' AND p.name = 'Site' ON CONFLICT(activity_id) DO UPDATE SET "
     "project_id = excluded.project_id, category_id = excluded.category_id, source = excluded.source, note = assignment.note;"
     "INSERT INTO assignment (activity_id, project_id, category_id, source) SELECT a.id, NULL, NULL, 'active %1' "
     "FROM activity a WHERE a.title = 'Devis' ON CONFLICT(activity_id) DO UPDATE SET "
     "project_id = excluded.project_id, category_id = excluded.category_id, source = excluded.source, note = assignment.note"},
};

// Three computers that already share a client, its project, three activities, two
// assignments and a note, kept as files and a server copied for every case.
class SharedStart {
public:
    SharedStart() {
        std::vector<std::unique_ptr<Computer>> computers;
        for (int i = 0; i < 3; ++i)
            computers.push_back(std::make_unique<Computer>(databases_[i].db(), cloud_, name(i)));
        Database& a = databases_[0].db();
        a.run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Nord', 'teal')"));
        a.run(QStringLiteral("INSERT INTO project (name, client_id) SELECT 'Site', id FROM client"));
        a.run(QStringLiteral("INSERT INTO activity (start, end, app_name, title, kind) VALUES "
                             "(1000, 1600, 'Éditeur', 'Plan', 'app'), (2000, 2600, 'Éditeur', 'Devis', 'app'), "
                             "(3000, 3600, 'Éditeur', 'Bilan', 'app')"));
        a.run(QStringLiteral("INSERT INTO assignment (activity_id, project_id, source, note) SELECT a.id, p.id, 'manual', "
                             "CASE a.title WHEN 'Plan' THEN 'Audit' END FROM activity a, project p WHERE a.title != 'Devis'"));
        for (auto& c : computers) {
            c->store.enable();
            c->sync.start();
        }
        for (int round = 0; round < 2; ++round)
            for (auto& c : computers)
                c->exchange();
        computers.clear();
        for (TempDatabase& d : databases_)
            d.reopen();  // everything written in the file itself
    }
    static QString name(int i) { return QString(QChar(u'A' + i)); }
    const FakeCloud& cloud() const { return cloud_; }
    QString file(int i) const { return databases_[i].path(); }

private:
    FakeCloud cloud_;
    TempDatabase databases_[3];
};

SharedStart& shared() {
    static SharedStart start;
    return start;
}

// One case: the shared start copied, each computer's operation, exchanges in the given order.
class World {
public:
    explicit World(int computers) : cloud_(shared().cloud().copy()) {
        for (int i = 0; i < computers; ++i) {
            QFile::copy(shared().file(i), folder_.filePath(SharedStart::name(i)));
            databases_.push_back(std::make_unique<Database>(folder_.filePath(SharedStart::name(i))));
        }
        for (int i = 0; i < computers; ++i) {
            computers_.push_back(std::make_unique<Computer>(*databases_[i], *cloud_, SharedStart::name(i)));
            computers_.back()->sync.start();
        }
        settled();
    }
    Computer& at(int i) { return *computers_[std::size_t(i)]; }
    void run(int i, const Operation& op) {
        at(i).db.execute(QString::fromUtf8(op.sql).replace(QStringLiteral("%1"), SharedStart::name(i)));
    }
    // Exchanges until nothing is left to send anywhere.
    void settled() {
        for (int round = 0; round < 4; ++round) {
            bool waiting = false;
            for (auto& c : computers_) {
                c->exchange();
                waiting = waiting || c->store.pendingCount() > 0 || !c->store.inbox().empty();
            }
            if (!waiting && round > 0)
                return;
        }
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<FakeCloud> cloud_;
    std::vector<std::unique_ptr<Database>> databases_;
    std::vector<std::unique_ptr<Computer>> computers_;
};

void expectSameRows(World& world, int computers, const std::string& trace) {
    const std::string first = world.at(0).rows();
    for (int i = 1; i < computers; ++i)
        EXPECT_EQ(world.at(i).rows(), first) << trace << ": computer " << i;
    for (int i = 0; i < computers; ++i) {
        EXPECT_EQ(world.at(i).store.pendingCount(), 0) << trace << ": computer " << i;
        EXPECT_TRUE(world.at(i).store.inbox().empty()) << trace << ": computer " << i;
    }
}

class Convergence : public ::testing::TestWithParam<int> {};

}  // namespace

// A and B each do one thing before either has exchanged; they exchange A first,
// or B first; a third computer exchanges between them. All end with the same rows.
TEST_P(Convergence, EveryPairOfConcurrentChangesEndsWithTheSameRows) {
    const Operation& first = operations[GetParam()];
    struct Order {
        const char* name;
        int computers;
        std::vector<int> turns;
    };
    const Order orders[] = {
        {"A then B", 2, {0, 1, 0}},
        {"B then A", 2, {1, 0, 1}},
        {"A, C, B, C", 3, {0, 2, 1, 2, 0}},
    };
    for (const Operation& second : operations)
        for (const Order& order : orders) {
            const std::string trace = std::string(first.name) + " on A, " + second.name + " on B, " + order.name;
            World world(order.computers);
            world.run(0, first);
            QThread::msleep(2);
            world.run(1, second);
            for (int turn : order.turns)
                world.at(turn).exchange();
            world.settled();
            expectSameRows(world, order.computers, trace);
        }
}

// The same change made at the same moment on two computers: the same winner on both.
TEST(ConvergenceTies, TheSameTimeOnTwoComputersPicksTheSameVersion) {
    for (const char* first : {"A then B", "B then A"}) {
        SCOPED_TRACE(first);
        World world(2);
        for (int i = 0; i < 2; ++i) {
            world.at(i).store.setMeta(QStringLiteral("applying"), QStringLiteral("1"));  // keeps the given time
            world.at(i).db.run(QStringLiteral("UPDATE client SET color = ?, modified = 4000000000 WHERE name = 'Nord'"),
                               {QStringLiteral("color %1").arg(SharedStart::name(i))});
            world.at(i).db.run(QStringLiteral("INSERT INTO sync_outbox (entity, uid, deleted) VALUES ('client', 'client:nord', 0)"));
            world.at(i).store.setMeta(QStringLiteral("applying"), std::nullopt);
        }
        world.at(first[0] == 'A' ? 0 : 1).exchange();
        world.at(first[0] == 'A' ? 1 : 0).exchange();
        world.settled();
        expectSameRows(world, 2, first);
    }
}

INSTANTIATE_TEST_SUITE_P(Sync, Convergence, ::testing::Range(0, int(std::size(operations))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = operations[info.param].name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A computer that joins after a client was deleted on the server receives a
// project that still names it: the project is written without the client, as on
// the others, instead of waiting for ever.
TEST(ConvergenceLate, AComputerJoiningLaterEndsWithTheSameRows) {
    FakeCloud cloud;
    TempDatabase da, db, dc;
    Computer a(da.db(), cloud, QStringLiteral("A"));
    Computer b(db.db(), cloud, QStringLiteral("B"));
    Computer c(dc.db(), cloud, QStringLiteral("C"));
    da.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    da.db().run(QStringLiteral("INSERT INTO project (name, client_id) SELECT 'Site', id FROM client"));
    for (Computer* x : {&a, &b}) {
        x->store.enable();
        x->sync.start();
        x->exchange();
    }
    // A renames the project while B deletes its client; A sends first.
    da.db().run(QStringLiteral("UPDATE project SET name = 'Site v2'"));
    QThread::msleep(2);
    db.db().run(QStringLiteral("DELETE FROM client"));
    for (Computer* x : {&a, &b, &a, &b})
        x->exchange();
    c.store.enable();
    c.sync.start();
    for (Computer* x : {&c, &a, &b, &c})
        x->exchange();
    EXPECT_EQ(c.rows(), a.rows());
    EXPECT_EQ(b.rows(), a.rows());
    EXPECT_TRUE(c.store.inbox().empty());
    EXPECT_EQ(c.store.pendingCount(), 0);
}

// Someone with write access to the server puts an older version of a project back
// as the newest: the computers holding the newer one send it again, and a computer
// joining later ends with it too.
TEST(ConvergenceLate, AnOlderVersionWrittenBackOnTheServerIsReplacedByTheNewest) {
    FakeCloud cloud;
    TempDatabase da, db, dc;
    Computer a(da.db(), cloud, QStringLiteral("A"));
    Computer b(db.db(), cloud, QStringLiteral("B"));
    Computer c(dc.db(), cloud, QStringLiteral("C"));
    da.db().run(QStringLiteral("INSERT INTO project (name) VALUES ('Refonte Zanbrelo Nord')"));
    for (Computer* x : {&a, &b}) {
        x->store.enable();
        x->sync.start();
    }
    for (Computer* x : {&a, &b})
        x->exchange();
    const QString name = SyncRecord::recordName(QStringLiteral("project"), QStringLiteral("project::refonte zanbrelo nord"));
    const auto old = cloud.record(CloudSync::zoneID().name, name);
    ASSERT_TRUE(old);
    QThread::msleep(2);
    db.db().run(QStringLiteral("UPDATE project SET name = 'Refonte Zanbrelo Est'"));
    for (Computer* x : {&b, &a})
        x->exchange();
    ASSERT_EQ(a.rows(), b.rows());

    cloud.put(CloudSync::zoneID().name, *old, QStringLiteral("quelqu'un"));
    for (Computer* x : {&a, &b, &a})
        x->exchange();
    c.store.enable();
    c.sync.start();
    c.exchange();
    const auto names = [](Computer& x) {
        std::string out;
        for (const QString& n : x.db.query(QStringLiteral("SELECT name FROM project"), {},
                                           [](const Row& r) { return r.text(0, QString()); }))
            out += n.toStdString() + ";";
        return out;
    };
    EXPECT_EQ(names(c), "Refonte Zanbrelo Est;");
    EXPECT_EQ(names(a), names(c));
    EXPECT_EQ(c.rows(), a.rows());
    EXPECT_EQ(b.rows(), a.rows());
}
