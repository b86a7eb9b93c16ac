#include "storage/Database.h"
#include "sync/CloudSync.h"
#include "sync/FakeCloud.h"
#include "sync/SyncStore.h"
#include "TempDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Runs the event loop until `done` or a generous deadline.
bool spin(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// One of the user's computers: its own database, its own engine over the shared cloud.
struct Computer {
    Computer(FakeCloud& cloud, const QString& name) : store(temp.db()), provider(cloud, name), sync(store, provider) {
        sync.setOnApplied([this] { ++appliedCalls; });
    }
    Database& db() { return temp.db(); }
    bool exchange() {
        bool finished = false;
        sync.syncNow([&] { finished = true; });
        return spin([&] { return finished; });
    }
    void turnOn() {
        store.enable();
        sync.start();
        settled();
    }
    // The first exchange of start() has fetched and sent (the zone is saved with the first send).
    bool settled() {
        return spin([&] {
            return sync.status().kind != CloudSync::Status::Kind::syncing && provider.engine && !provider.engine->zoneSavePending();
        });
    }
    QStringList clients() {
        QStringList out;
        for (const QString& n : db().query(QStringLiteral("SELECT name || '/' || COALESCE(color, '') FROM client ORDER BY name"), {},
                                           [](const Row& r) { return r.text(0, QString()); }))
            out << n;
        return out;
    }
    std::optional<QString> projectClient(const QString& name) {
        const auto rows = db().query(
            QStringLiteral("SELECT (SELECT name FROM client WHERE id = p.client_id) FROM project p WHERE p.name = ?"), {name},
            [](const Row& r) { return r.text(0); });
        return rows.empty() ? std::nullopt : rows.front();
    }

    TempDatabase temp;
    SyncStore store;
    FakeProvider provider;
    CloudSync sync;
    int appliedCalls = 0;
};

// Rows are stamped by the database's clock: a short pause orders two writes.
void settle() { QThread::msleep(15); }

using Kind = CloudSync::Status::Kind;

// Two of the user's computers over one server.
class TwoComputers : public ::testing::Test {
protected:
    FakeCloud cloud;
    Computer a{cloud, QStringLiteral("a")};
    Computer b{cloud, QStringLiteral("b")};
};

}  // namespace

TEST_F(TwoComputers, StartFollowsTheFlagAndTheAccount) {
    a.sync.start();
    EXPECT_EQ(a.sync.status(), CloudSync::Status::off());
    EXPECT_FALSE(a.sync.isRunning());

    a.store.enable();
    a.provider.entitled = false;
    a.sync.start();
    EXPECT_EQ(a.sync.status(), CloudSync::Status::unavailable(QStringLiteral("Choisissez d'abord un serveur de synchronisation.")));
    EXPECT_FALSE(a.sync.isRunning());

    a.provider.entitled = true;
    a.sync.start();
    ASSERT_TRUE(a.sync.isRunning());
    EXPECT_TRUE(a.provider.engine->zoneSavePending());  // no saved state: the zone is saved first
    a.sync.start();
    EXPECT_EQ(a.provider.enginesMade, 1);
    ASSERT_TRUE(a.settled());
    EXPECT_EQ(a.sync.status().kind, Kind::upToDate);
    EXPECT_TRUE(cloud.hasZone(QStringLiteral("Orvalie")));
    EXPECT_TRUE(a.store.meta(QStringLiteral("engine")));

    // With a saved state, no zone save; a flag that is not "1" stops the engine.
    a.sync.stop();
    a.sync.start();
    EXPECT_FALSE(a.provider.engine->zoneSavePending());
    a.store.setMeta(QStringLiteral("enabled"), QStringLiteral("true"));
    a.sync.start();
    EXPECT_FALSE(a.sync.isRunning());
    EXPECT_EQ(a.sync.status(), CloudSync::Status::off());
    // A bad saved state counts as none.
    a.store.setMeta(QStringLiteral("enabled"), QStringLiteral("1"));
    a.store.setMeta(QStringLiteral("engine"), QStringLiteral("pas du base64 !"));
    a.sync.start();
    EXPECT_TRUE(a.provider.engine->zoneSavePending());
}

TEST_F(TwoComputers, TwoComputersShareOneTimeline) {
    a.db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Durand Conseil', 'teal')"));
    a.db().run(QStringLiteral("INSERT INTO project (name, client_id) SELECT 'Refonte', id FROM client"));
    a.turnOn();
    EXPECT_EQ(a.sync.status().kind, Kind::upToDate);
    EXPECT_EQ(a.store.pendingCount(), 0);
    EXPECT_TRUE(a.sync.inFlight().empty());

    b.turnOn();
    EXPECT_EQ(b.clients(), QStringList{QStringLiteral("Durand Conseil/teal")});
    EXPECT_EQ(b.projectClient(QStringLiteral("Refonte")), QStringLiteral("Durand Conseil"));
    EXPECT_GE(b.appliedCalls, 1);
    EXPECT_EQ(b.store.pendingCount(), 0);  // nothing received is sent back

    settle();
    a.db().run(QStringLiteral("UPDATE client SET color = 'peach'"));
    ASSERT_TRUE(a.exchange());
    ASSERT_TRUE(b.exchange());
    EXPECT_EQ(b.clients(), QStringList{QStringLiteral("Durand Conseil/peach")});

    // What the server holds names nothing of the data in clear.
    for (const Engine::Record& r : cloud.allRecords()) {
        EXPECT_FALSE(r.id.name.contains(QStringLiteral("durand"), Qt::CaseInsensitive));
        for (const auto& [key, value] : r.plain)
            if (const auto* text = std::get_if<QString>(&value)) {
                EXPECT_FALSE(text->contains(QStringLiteral("Durand"))) << key.toStdString();
                EXPECT_FALSE(text->contains(QStringLiteral("Refonte"))) << key.toStdString();
            }
    }
}

TEST_F(TwoComputers, BothEditTheSameRowAndTheLaterChangeWinsOnBoth) {
    a.db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Nord', 'teal')"));
    a.turnOn();
    b.turnOn();
    settle();
    a.db().run(QStringLiteral("UPDATE client SET color = 'green'"));
    settle();
    b.db().run(QStringLiteral("UPDATE client SET color = 'peach'"));  // the later change
    ASSERT_TRUE(a.exchange());
    // B only sends: its change tag is stale, the server answers with its copy.
    bool flushed = false;
    b.sync.flush(4.0, [&] { flushed = true; });
    ASSERT_TRUE(spin([&] { return flushed; }));
    EXPECT_EQ(b.clients(), QStringList{QStringLiteral("Nord/peach")});  // the older server copy is not written
    EXPECT_EQ(b.store.pendingCount(), 1);
    ASSERT_TRUE(b.exchange());  // saved again over the server's version
    ASSERT_TRUE(a.exchange());
    EXPECT_EQ(a.clients(), QStringList{QStringLiteral("Nord/peach")});
    EXPECT_EQ(b.clients(), QStringList{QStringLiteral("Nord/peach")});
    EXPECT_EQ(b.store.pendingCount(), 0);
}

TEST_F(TwoComputers, ADeletionIsNotUndoneByAnOlderSave) {
    a.db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Nord', 'teal')"));
    a.turnOn();
    b.turnOn();
    ASSERT_EQ(b.clients().size(), 1);
    const std::optional<Engine::Record> before = cloud.record(QStringLiteral("Orvalie"), cloud.allRecords().front().id.name);
    ASSERT_TRUE(before);
    settle();
    a.db().run(QStringLiteral("DELETE FROM client"));
    ASSERT_TRUE(a.exchange());
    EXPECT_EQ(cloud.recordCount(QStringLiteral("Orvalie")), 0u);
    ASSERT_TRUE(b.exchange());
    EXPECT_EQ(b.clients(), QStringList());

    // A third computer, late, saves the old version again.
    cloud.put(QStringLiteral("Orvalie"), *before, QStringLiteral("c"));
    ASSERT_TRUE(a.exchange());
    ASSERT_TRUE(b.exchange());
    EXPECT_EQ(a.clients(), QStringList());
    EXPECT_EQ(b.clients(), QStringList());
    // And the deletion went out again.
    EXPECT_EQ(cloud.recordCount(QStringLiteral("Orvalie")), 0u);
}

TEST_F(TwoComputers, AProjectBeforeItsClientIsLinkedWhenTheClientComes) {
    a.turnOn();
    b.turnOn();
    a.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    a.db().run(QStringLiteral("INSERT INTO project (name, client_id) SELECT 'Site', id FROM client"));
    a.db().run(QStringLiteral("DELETE FROM sync_outbox WHERE entity = 'client'"));  // B sees the project alone first
    ASSERT_TRUE(a.exchange());
    ASSERT_TRUE(b.exchange());
    EXPECT_EQ(b.projectClient(QStringLiteral("Site")), std::nullopt);
    EXPECT_EQ(b.store.inbox().size(), 1u);
    settle();
    a.db().run(QStringLiteral("UPDATE client SET color = 'peach'"));
    ASSERT_TRUE(a.exchange());
    ASSERT_TRUE(b.exchange());
    EXPECT_EQ(b.projectClient(QStringLiteral("Site")), QStringLiteral("Nord"));
    EXPECT_TRUE(b.store.inbox().empty());
}

TEST_F(TwoComputers, OfflineFailsAndTheNextExchangeSucceeds) {
    a.turnOn();
    cloud.offline = true;
    a.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    ASSERT_TRUE(a.exchange());
    EXPECT_EQ(a.sync.status(), CloudSync::Status::failed(QStringLiteral("Hors ligne\u202f: la synchro reprendra toute seule.")));
    EXPECT_EQ(a.store.pendingCount(), 1);
    cloud.offline = false;
    ASSERT_TRUE(a.exchange());
    EXPECT_EQ(a.sync.status().kind, Kind::upToDate);
    EXPECT_EQ(a.store.pendingCount(), 0);
}

TEST_F(TwoComputers, FlushIsBoundedByItsTimeout) {
    a.turnOn();
    cloud.sendDelayMs = 60'000;
    a.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    bool flushed = false;
    a.sync.flush(0.1, [&] { flushed = true; });
    EXPECT_TRUE(spin([&] { return flushed; }, 10'000));
    // Without an engine it answers at once.
    a.sync.stop();
    bool immediate = false;
    a.sync.flush(4.0, [&] { immediate = true; });
    EXPECT_TRUE(immediate);
}

TEST(CloudSync, RefusedSavesAreRepairedOrKept) {
    struct Case {
        const char* name;
        int code;
        bool sentOnRetry;  // whether the next exchange delivers it
    };
    const Case cases[] = {
        {"unknown item", Engine::Error::unknownItem, true},
        {"zone not found", Engine::Error::zoneNotFound, true},
        {"network", Engine::Error::networkFailure, true},
        {"any other", Engine::Error::general, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCloud cloud;
        Computer a(cloud, QStringLiteral("a"));
        a.turnOn();
        a.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
        const QString name = CloudSync::recordID(QStringLiteral("client"), QStringLiteral("client:nord")).name;
        cloud.refuseNextSave[name] = c.code;
        ASSERT_TRUE(a.exchange());
        EXPECT_EQ(a.store.pendingCount(), 1);  // the outbox keeps what the server refused
        EXPECT_TRUE(a.sync.inFlight().empty());
        ASSERT_TRUE(a.exchange());
        EXPECT_EQ(cloud.record(QStringLiteral("Orvalie"), name).has_value(), c.sentOnRetry);
        EXPECT_EQ(a.store.pendingCount(), c.sentOnRetry ? 0 : 1);
    }
}

TEST_F(TwoComputers, AnAccountChangeTurnsSyncOffAndSaysWhy) {
    a.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    a.turnOn();
    cloud.changeAccount(Engine::AccountChange::Kind::signIn);
    EXPECT_TRUE(a.sync.isRunning());
    cloud.changeAccount(Engine::AccountChange::Kind::switchAccounts);
    EXPECT_FALSE(a.sync.isRunning());
    EXPECT_EQ(a.sync.status(), CloudSync::Status::off(QStringLiteral(
                                   "Compte de synchronisation changé ou déconnecté\u202f: la synchronisation a été désactivée.")));
    EXPECT_FALSE(a.store.meta(QStringLiteral("enabled")));
    EXPECT_FALSE(a.store.meta(QStringLiteral("engine")));
    // Nothing goes to the new account until the user turns sync on again.
    a.db().run(QStringLiteral("UPDATE client SET color = 'peach'"));
    a.sync.start();
    EXPECT_FALSE(a.sync.isRunning());
    EXPECT_EQ(a.clients(), QStringList{QStringLiteral("Nord/peach")});
}

TEST_F(TwoComputers, DeletingTheServerCopyTurnsTheOtherComputerOff) {
    a.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    a.turnOn();
    b.turnOn();

    cloud.offline = true;
    std::optional<std::optional<QString>> answer;
    a.sync.deleteFromServer([&](std::optional<QString> error) { answer = error; });
    ASSERT_TRUE(spin([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->has_value());  // refused: sync keeps running
    EXPECT_TRUE(a.sync.isRunning());
    EXPECT_EQ(a.store.meta(QStringLiteral("enabled")), QStringLiteral("1"));

    cloud.offline = false;
    answer.reset();
    a.sync.deleteFromServer([&](std::optional<QString> error) { answer = error; });
    ASSERT_TRUE(spin([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->has_value());
    EXPECT_EQ(a.sync.status(), CloudSync::Status::off());
    EXPECT_FALSE(cloud.hasZone(QStringLiteral("Orvalie")));

    ASSERT_TRUE(b.exchange());
    EXPECT_EQ(b.sync.status(), CloudSync::Status::off(QStringLiteral(
                                   "Les données du serveur ont été supprimées ou recréées\u202f: la synchronisation a été "
                                   "désactivée sur cet ordinateur.")));
    EXPECT_FALSE(b.sync.isRunning());
    EXPECT_FALSE(b.store.meta(QStringLiteral("enabled")));
    EXPECT_EQ(b.clients(), QStringList{QStringLiteral("Nord/")});  // local rows stay
}

TEST(CloudSync, ErrorTexts) {
    struct Case {
        Engine::Error error;
        const char* text;
    };
    const Case cases[] = {
        {{Engine::Error::networkUnavailable, {}, true, {}}, "Hors ligne\u202f: la synchro reprendra toute seule."},
        {{Engine::Error::networkFailure, {}, true, {}}, "Hors ligne\u202f: la synchro reprendra toute seule."},
        {{Engine::Error::notAuthenticated, {}, true, {}}, "Le serveur de synchronisation a refusé vos identifiants."},
        {{Engine::Error::quotaExceeded, {}, true, {}}, "L'espace du serveur de synchronisation est plein."},
        {{Engine::Error::wrongPassphrase, {}, true, {}}, "Phrase de passe incorrecte."},
        {{Engine::Error::zoneBusy, {}, true, {}}, "La synchronisation a échoué. Elle sera retentée."},
        {{Engine::Error::networkFailure, {}, false, {}}, "La synchronisation a échoué. Elle sera retentée."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CloudSync::message(c.error), QString::fromUtf8(c.text)) << c.error.code;
}

TEST(CloudSync, StatusesCompareByCaseAndPayload) {
    EXPECT_EQ(CloudSync::Status::upToDate(5), CloudSync::Status::upToDate(5));
    EXPECT_NE(CloudSync::Status::upToDate(5), CloudSync::Status::upToDate(6));
    EXPECT_NE(CloudSync::Status::failed(QStringLiteral("a")), CloudSync::Status::unavailable(QStringLiteral("a")));
    EXPECT_NE(CloudSync::Status::failed(QStringLiteral("a")), CloudSync::Status::failed(QStringLiteral("b")));
    EXPECT_EQ(CloudSync::Status::syncing(), CloudSync::Status::syncing());
}

// Events handed straight to the driver, as an engine would.
TEST_F(TwoComputers, EventsMoveTheStatusOnlyFromSyncing) {
    a.turnOn();
    const CloudSync::Status earlier = a.sync.status();
    ASSERT_EQ(earlier.kind, Kind::upToDate);
    settle();
    a.sync.handle(Engine::DidFetchChanges{});
    a.sync.handle(Engine::DidSendChanges{});
    EXPECT_EQ(a.sync.status(), earlier);  // keeps its date
    a.sync.handle(Engine::OtherEvent{});
    a.sync.handle(Engine::FetchedDatabaseChanges{{{QStringLiteral("Autre")}}});  // another zone
    EXPECT_TRUE(a.sync.isRunning());
    EXPECT_EQ(a.store.meta(QStringLiteral("enabled")), QStringLiteral("1"));
}

TEST_F(TwoComputers, FetchedChangesAreReceived) {
    a.turnOn();
    const int before = a.appliedCalls;
    // Nothing fetched still writes what the inbox held back.
    a.store.setInbox({SyncRecord{QStringLiteral("client"), QStringLiteral("client:nord"), 5,
                                 {{QStringLiteral("name"), SyncValue::text(QStringLiteral("Nord"))}}, false}});
    a.sync.handle(Engine::FetchedRecordZoneChanges{});
    EXPECT_EQ(a.clients(), QStringList{QStringLiteral("Nord/")});
    EXPECT_EQ(a.appliedCalls, before + 1);
    // A deletion of a name this computer never knew changes nothing.
    a.sync.handle(Engine::FetchedRecordZoneChanges{{}, {Engine::RecordID{QStringLiteral("client-inconnu"), CloudSync::zoneID()}}});
    EXPECT_EQ(a.appliedCalls, before + 1);
    // An unreadable record is skipped, its system fields kept.
    Engine::Record odd{QStringLiteral("planet"), {QStringLiteral("planet-1"), CloudSync::zoneID()}, {}, {}, "tag-9"};
    odd.encrypted[QStringLiteral("uid")] = QStringLiteral("p1");
    a.sync.handle(Engine::FetchedRecordZoneChanges{{odd}, {}});
    EXPECT_EQ(a.store.systemFields(QStringLiteral("planet-1")), QByteArray("tag-9"));
    EXPECT_EQ(a.appliedCalls, before + 1);
}

TEST_F(TwoComputers, AConflictWonByTheServerWritesItsVersionAndSendsNothing) {
    a.db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Nord', 'teal')"));
    a.turnOn();
    a.db().run(QStringLiteral("UPDATE client SET color = 'green'"));
    const Engine::RecordID id = CloudSync::recordID(QStringLiteral("client"), QStringLiteral("client:nord"));
    const auto local = a.sync.records({id});
    ASSERT_EQ(local.size(), 1u);
    Engine::Record server = local.at(id);
    server.encrypted[QStringLiteral("name")] = QStringLiteral("Nord");
    server.plain[QStringLiteral("color")] = QStringLiteral("peach");
    server.plain[QStringLiteral("modified")] = 4e9;  // later than any local change
    server.systemFields = "tag-server";
    Engine::SentRecordZoneChanges sent;
    sent.failedSaves.push_back({local.at(id), Engine::Error{Engine::Error::serverRecordChanged, {}, true, server}});
    const int before = a.appliedCalls;
    a.sync.handle(sent);
    EXPECT_EQ(a.clients(), QStringList{QStringLiteral("Nord/peach")});
    EXPECT_EQ(a.appliedCalls, before + 1);
    EXPECT_EQ(a.store.pendingCount(), 0);
    EXPECT_EQ(a.store.systemFields(id.name), QByteArray("tag-server"));
    EXPECT_TRUE(a.sync.inFlight().empty());
    for (const Engine::RecordChange& c : a.provider.engine->pendingRecordZoneChanges())
        EXPECT_NE(c.id, id);  // nothing sent again
}

TEST_F(TwoComputers, ASavedRecordNotInFlightKeepsItsOutboxEntry) {
    a.turnOn();
    a.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    Engine::Record r{QStringLiteral("client"), CloudSync::recordID(QStringLiteral("client"), QStringLiteral("client:nord")), {}, {}, "t"};
    r.encrypted[QStringLiteral("uid")] = QStringLiteral("client:nord");
    a.sync.handle(Engine::SentRecordZoneChanges{{r}, {}, {}, {}});
    EXPECT_EQ(a.store.pendingCount(), 1);
}

TEST_F(TwoComputers, QueueingAddsOnlyWhatTheEngineDoesNotHold) {
    a.turnOn();
    a.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    a.sync.queuePending();
    a.sync.queuePending();
    const Engine::RecordID id = CloudSync::recordID(QStringLiteral("client"), QStringLiteral("client:nord"));
    EXPECT_EQ(a.provider.engine->pendingRecordZoneChanges(),
              (std::vector<Engine::RecordChange>{{Engine::RecordChange::Kind::save, id}}));
    EXPECT_EQ(a.store.lookup(id.name), std::pair(QStringLiteral("client"), QStringLiteral("client:nord")));
    // A deletion of a record whose save is pending is added; the row is gone, so no record is built.
    a.db().run(QStringLiteral("DELETE FROM client"));
    a.sync.queuePending();
    EXPECT_EQ(a.provider.engine->pendingRecordZoneChanges(),
              (std::vector<Engine::RecordChange>{{Engine::RecordChange::Kind::save, id}, {Engine::RecordChange::Kind::remove, id}}));
    EXPECT_TRUE(a.sync.records({id}).empty());
    // An entry without uid is handed over but names nothing.
    a.db().run(QStringLiteral("INSERT INTO sync_outbox (entity, uid, deleted) VALUES ('pause', '', 0)"));
    a.sync.queuePending();
    EXPECT_EQ(a.provider.engine->pendingRecordZoneChanges().size(), 3u);
    EXPECT_FALSE(a.store.lookup(CloudSync::recordID(QStringLiteral("pause"), QString()).name));
}

TEST_F(TwoComputers, AMissingZoneIsSavedAgainOnlyWhileTheEngineRuns) {
    a.turnOn();
    a.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    const Engine::RecordID id = CloudSync::recordID(QStringLiteral("client"), QStringLiteral("client:nord"));
    a.sync.queuePending();
    const Engine::Record record = a.sync.records({id}).at(id);
    Engine::SentRecordZoneChanges refused;
    refused.failedSaves.push_back({record, Engine::Error{Engine::Error::zoneNotFound, {}, true, {}}});
    a.sync.handle(refused);
    EXPECT_TRUE(a.provider.engine->zoneSavePending());
    a.sync.stop();
    a.sync.handle(refused);  // nothing to queue into: dropped without harm
    EXPECT_FALSE(a.sync.isRunning());
    EXPECT_EQ(a.store.pendingCount(), 1);
}

TEST_F(TwoComputers, WithoutAnAccountDeletingOnlyTurnsSyncOff) {
    a.turnOn();
    a.provider.entitled = false;
    cloud.offline = true;  // the server is not asked: offline would refuse
    std::optional<std::optional<QString>> answer;
    a.sync.deleteFromServer([&](std::optional<QString> error) { answer = error; });
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->has_value());
    EXPECT_EQ(a.sync.status(), CloudSync::Status::off());
    EXPECT_TRUE(cloud.hasZone(QStringLiteral("Orvalie")));
}

// What a failed write held back is written by the next exchange, even when the
// server has nothing new: no need to wait for a restart or another change.
TEST_F(TwoComputers, AnExchangeThatBringsNothingStillWritesWhatWasHeldBack) {
    a.turnOn();
    a.store.setInbox({SyncRecord{QStringLiteral("client"), QStringLiteral("client:nord"), 5,
                                 {{QStringLiteral("name"), SyncValue::text(QStringLiteral("Nord"))}}, false}});
    const int before = a.appliedCalls;
    ASSERT_TRUE(a.exchange());
    EXPECT_EQ(a.clients(), QStringList{QStringLiteral("Nord/")});
    EXPECT_TRUE(a.store.inbox().empty());
    EXPECT_EQ(a.appliedCalls, before + 1);
}

// A deletion the server names by record name alone (as earlier versions wrote
// them) still frees what waited for the deleted row.
TEST_F(TwoComputers, ADeletionKnownOnlyByItsNameFreesWhatWaitedForIt) {
    a.turnOn();
    Engine::Record project{QStringLiteral("project"), CloudSync::recordID(QStringLiteral("project"), QStringLiteral("project:nord:site")),
                           {}, {}, "tag-1"};
    CloudSync::fill(project,
                    SyncRecord{QStringLiteral("project"), QStringLiteral("project:nord:site"), 10,
                               {{QStringLiteral("client_id"), SyncValue::ref(QStringLiteral("client:nord"))},
                                {QStringLiteral("name"), SyncValue::text(QStringLiteral("Site"))},
                                {QStringLiteral("billable"), SyncValue::integer(1)},
                                {QStringLiteral("rate_kind"), SyncValue::text(QStringLiteral("hour"))},
                                {QStringLiteral("rate_cents"), SyncValue::integer(7000)},
                                {QStringLiteral("day_hours"), SyncValue::real(7)},
                                {QStringLiteral("rounding"), SyncValue::text(QStringLiteral("none"))},
                                {QStringLiteral("archived"), SyncValue::integer(0)}},
                               false},
                    *SyncEntity::named(QStringLiteral("project")));
    a.sync.handle(Engine::FetchedRecordZoneChanges{{project}, {}});
    ASSERT_EQ(a.store.inbox().size(), 1u);  // its client has not come
    a.sync.handle(Engine::FetchedRecordZoneChanges{
        {}, {Engine::RecordID{CloudSync::recordID(QStringLiteral("client"), QStringLiteral("client:nord")).name, CloudSync::zoneID()}}});
    EXPECT_TRUE(a.store.inbox().empty());
    EXPECT_EQ(a.projectClient(QStringLiteral("Site")), std::nullopt);
    EXPECT_EQ(a.db().query(QStringLiteral("SELECT COUNT(*) FROM project"), {}, [](const Row& r) { return r.int64(0); }).front(), 1);
}

// Sync that went off by itself says why until the user acts, also after a restart.
TEST_F(TwoComputers, SyncThatWentOffSaysWhyUntilTheUserActs) {
    a.turnOn();
    b.turnOn();
    cloud.deleteZone(QStringLiteral("Orvalie"));
    ASSERT_TRUE(b.exchange());
    const CloudSync::Status off = b.sync.status();
    EXPECT_EQ(off.kind, Kind::off);
    EXPECT_TRUE(off.text.contains(QStringLiteral("supprimées ou recréées"))) << off.text.toStdString();
    // The next launch.
    FakeProvider provider(cloud, QStringLiteral("b"));
    CloudSync later(b.store, provider);
    later.start();
    EXPECT_EQ(later.status(), off);
    // Turned on again by the user: the reason goes.
    b.store.enable();
    b.store.disable();
    later.start();
    EXPECT_EQ(later.status(), CloudSync::Status::off());
}

namespace {
// An engine whose fetches and sends wait until the test answers them, and that
// counts how many of them run at once.
struct HeldEngine : Engine::SyncEngine {
    std::vector<Engine::Done> fetches, sends;
    int running = 0, mostAtOnce = 0;
    std::vector<Engine::RecordChange> pendingRecordZoneChanges() const override { return {}; }
    void addPendingRecordZoneChanges(const std::vector<Engine::RecordChange>&) override {}
    void addPendingZoneSave(const Engine::ZoneID&) override {}
    void fetchChanges(Engine::Done done) override { hold(fetches, std::move(done)); }
    void sendChanges(Engine::Done done) override { hold(sends, std::move(done)); }
    void cancel() override {}
    void hold(std::vector<Engine::Done>& into, Engine::Done done) {
        into.push_back([this, done = std::move(done)](std::optional<Engine::Error> e) {
            --running;
            done(e);
        });
        mostAtOnce = std::max(mostAtOnce, ++running);
    }
    static void answer(std::vector<Engine::Done>& from, std::optional<Engine::Error> e = std::nullopt) {
        ASSERT_FALSE(from.empty());
        Engine::Done done = std::move(from.front());
        from.erase(from.begin());
        done(e);
    }
};
struct HeldProvider : Engine::Provider {
    HeldEngine* engine = nullptr;
    bool isEntitled() const override { return true; }
    std::unique_ptr<Engine::SyncEngine> makeEngine(const std::optional<QByteArray>&, Engine::Delegate&) override {
        auto made = std::make_unique<HeldEngine>();
        engine = made.get();
        return made;
    }
    void deleteZone(const Engine::ZoneID&, Engine::Done done) override { done(std::nullopt); }
};
// A driver over a held engine, started: its first fetch waits for the test.
class CloudSyncExchanges : public ::testing::Test {
protected:
    void SetUp() override {
        store.enable();
        sync.start();
        ASSERT_TRUE(spin([&] { return provider.engine && provider.engine->fetches.size() == 1; }));
    }
    TempDatabase temp;
    SyncStore store{temp.db()};
    HeldProvider provider;
    CloudSync sync{store, provider};
};
}

// "Synchroniser maintenant" pressed while an automatic exchange runs: the second
// waits for the first (two at once would share the engine's position and
// batches), then runs whole, and only then says it is done; a failure of the
// first is what the card shows until the second starts.
TEST_F(CloudSyncExchanges, OneAskedWhileAnotherRunsFollowsIt) {
    HeldEngine& engine = *provider.engine;

    int asked = 0;
    sync.syncNow([&] { ++asked; });
    sync.syncNow([&] { ++asked; });
    QCoreApplication::processEvents();
    EXPECT_EQ(engine.fetches.size(), 1u);

    HeldEngine::answer(engine.fetches, Engine::Error{Engine::Error::networkFailure, QStringLiteral("Connection refused"), false,
                                                     std::nullopt});
    // The next one starts at once and shows it.
    EXPECT_EQ(sync.status().kind, CloudSync::Status::Kind::syncing);
    ASSERT_EQ(engine.fetches.size(), 1u);
    EXPECT_EQ(asked, 0);
    HeldEngine::answer(engine.fetches);
    HeldEngine::answer(engine.sends);
    EXPECT_EQ(asked, 2) << "both answered by the one exchange that followed";
    EXPECT_EQ(sync.status().kind, CloudSync::Status::Kind::upToDate);
    EXPECT_EQ(engine.mostAtOnce, 1);

    // Stopped while one waits: it is answered all the same.
    sync.syncNow();
    sync.syncNow([&] { ++asked; });
    sync.stop();
    EXPECT_TRUE(spin([&] { return asked == 3; }));
}

// The engine's wait on the server fails between exchanges: the card says so at
// once, with the failure's text; "À jour" comes back only with an exchange that
// answered. A failure while an exchange runs is that exchange's to tell.
TEST_F(CloudSyncExchanges, AFailedWaitShowsAtOnceAndUpToDateNeedsAnAnswer) {
    HeldEngine& engine = *provider.engine;
    const Engine::Error offline{Engine::Error::networkUnavailable, QStringLiteral("Connection refused"), true, std::nullopt};
    sync.handle(Engine::WaitFailed{offline});
    EXPECT_EQ(sync.status().kind, Kind::syncing);
    HeldEngine::answer(engine.fetches);
    HeldEngine::answer(engine.sends);
    ASSERT_EQ(sync.status().kind, Kind::upToDate);

    sync.handle(Engine::WaitFailed{offline});
    const CloudSync::Status shown = CloudSync::Status::failed(QStringLiteral("Hors ligne\u202f: la synchro reprendra toute seule."));
    EXPECT_EQ(sync.status(), shown);
    // Ends of exchanges the driver did not start bring nothing back.
    sync.handle(Engine::DidFetchChanges{});
    sync.handle(Engine::DidSendChanges{});
    EXPECT_EQ(sync.status(), shown);
    // The engine's next try, still offline, then answered.
    sync.changesWaiting();
    EXPECT_EQ(sync.status().kind, Kind::syncing);
    HeldEngine::answer(engine.fetches, offline);
    EXPECT_EQ(sync.status(), shown);
    sync.changesWaiting();
    HeldEngine::answer(engine.fetches);
    EXPECT_EQ(sync.status().kind, Kind::syncing);
    HeldEngine::answer(engine.sends);
    EXPECT_EQ(sync.status().kind, Kind::upToDate);
}

// A first upload: once fetched, the card says how much is left and follows the
// server as it takes batches; "À jour" only once a send is answered with nothing
// left. The engine sends a part at a time, and a row written during the send goes
// with it. A send that fails after a good fetch never shows "À jour" on the way.
TEST_F(CloudSyncExchanges, UpToDateOnlyOnceTheSendIsAnsweredWithNothingLeft) {
    HeldEngine& engine = *provider.engine;
    std::vector<CloudSync::Status> statuses;
    QObject::connect(&sync, &CloudSync::statusChanged, [&] { statuses.push_back(sync.status()); });
    temp.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord'), ('Sud'), ('Est')"));
    // The server takes these clients, as an engine reports it.
    auto take = [&](const QStringList& names) {
        std::vector<Engine::RecordID> ids;
        for (const QString& n : names)
            ids.push_back(CloudSync::recordID(QStringLiteral("client"), QStringLiteral("client:") + n));
        Engine::SentRecordZoneChanges sent;
        for (const auto& [id, record] : sync.records(ids))
            sent.saved.push_back(record);
        ASSERT_EQ(sent.saved.size(), ids.size());
        sync.handle(sent);
    };

    sync.handle(Engine::DidFetchChanges{});
    HeldEngine::answer(engine.fetches);
    EXPECT_EQ(sync.status(), CloudSync::Status::sending(3));
    take({QStringLiteral("nord")});
    EXPECT_EQ(sync.status(), CloudSync::Status::sending(2));
    take({QStringLiteral("sud")});
    temp.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Ouest')"));
    sync.handle(Engine::DidSendChanges{});
    HeldEngine::answer(engine.sends);
    // Two left: the rest of the outbox goes in the same exchange.
    EXPECT_EQ(sync.status(), CloudSync::Status::sending(2));
    take({QStringLiteral("est"), QStringLiteral("ouest")});
    HeldEngine::answer(engine.sends);
    EXPECT_EQ(sync.status().kind, Kind::upToDate);
    EXPECT_EQ(store.pendingCount(), 0);
    EXPECT_EQ(statuses, (std::vector<CloudSync::Status>{CloudSync::Status::sending(3), CloudSync::Status::sending(2),
                                                         CloudSync::Status::sending(1), CloudSync::Status::sending(2),
                                                         CloudSync::Status::sending(0), sync.status()}));

    // The next exchange: fetched, then the send fails.
    statuses.clear();
    temp.db().run(QStringLiteral("UPDATE client SET color = 'peach' WHERE name = 'Nord'"));
    sync.syncNow();
    sync.handle(Engine::DidFetchChanges{});
    HeldEngine::answer(engine.fetches);
    HeldEngine::answer(engine.sends, Engine::Error{Engine::Error::networkFailure, QStringLiteral("proxy"), true, std::nullopt});
    EXPECT_EQ(statuses, (std::vector<CloudSync::Status>{CloudSync::Status::syncing(), CloudSync::Status::sending(1),
                                                         CloudSync::Status::failed(CloudSync::message(
                                                             Engine::Error{Engine::Error::networkFailure, {}, true, {}}))}));
}
