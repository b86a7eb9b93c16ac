#include "platform/fake/FakeClock.h"
#include "storage/Database.h"
#include "sync/SyncStore.h"
#include "TempDatabase.h"

#include <QJsonDocument>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace {

SyncRecord client(const QString& uid, const QString& name, double modified, const QString& color = QStringLiteral("teal")) {
    return {QStringLiteral("client"), uid, modified,
            {{QStringLiteral("name"), SyncValue::text(name)}, {QStringLiteral("color"), SyncValue::text(color)}}, false};
}

SyncRecord project(const QString& uid, const QString& name, std::optional<QString> clientUID, double modified) {
    SyncRecord r{QStringLiteral("project"), uid, modified, {}, false};
    r.fields.emplace(QStringLiteral("client_id"), clientUID ? SyncValue::ref(*clientUID) : SyncValue::null());
    r.fields.emplace(QStringLiteral("name"), SyncValue::text(name));
    r.fields.emplace(QStringLiteral("billable"), SyncValue::integer(1));
    r.fields.emplace(QStringLiteral("rate_kind"), SyncValue::text(QStringLiteral("hour")));
    r.fields.emplace(QStringLiteral("rate_cents"), SyncValue::integer(7000));
    r.fields.emplace(QStringLiteral("day_hours"), SyncValue::real(7));
    r.fields.emplace(QStringLiteral("rounding"), SyncValue::text(QStringLiteral("none")));
    r.fields.emplace(QStringLiteral("archived"), SyncValue::integer(0));
    return r;
}

SyncRecord activity(const QString& uid, double start, double modified) {
    return {QStringLiteral("activity"), uid, modified,
            {{QStringLiteral("start"), SyncValue::real(start)},
             {QStringLiteral("end"), SyncValue::real(start + 60)},
             {QStringLiteral("app_name"), SyncValue::text(QStringLiteral("Terminal"))},
             {QStringLiteral("kind"), SyncValue::text(QStringLiteral("app"))},
             {QStringLiteral("device"), SyncValue::text(QStringLiteral("autre-poste"))}},
            false};
}

SyncRecord assignment(const QString& activityUID, const QString& projectUID, double modified) {
    return {QStringLiteral("assignment"), activityUID, modified,
            {{QStringLiteral("project_id"), SyncValue::ref(projectUID)},
             {QStringLiteral("source"), SyncValue::text(QStringLiteral("manual"))},
             {QStringLiteral("note"), SyncValue::text(QStringLiteral("Audit"))}},
            false};
}

class SyncStoreTest : public ::testing::Test {
protected:
    SyncStoreTest() : clock(1'800'000'000), store(temp.db()) { Clock::setShared(&clock); }
    ~SyncStoreTest() override { Clock::setShared(nullptr); }

    Database& db() { return temp.db(); }
    QStringList clientNames() {
        QStringList names;
        for (const QString& n : db().query(QStringLiteral("SELECT name || '/' || COALESCE(color, '') FROM client ORDER BY name"),
                                           {}, [](const Row& r) { return r.text(0, QString()); }))
            names << n;
        return names;
    }
    std::optional<QString> projectClient(const QString& uid) {
        const auto rows = db().query(
            QStringLiteral("SELECT (SELECT uid FROM client WHERE id = p.client_id) FROM project p WHERE p.uid = ?"), {uid},
            [](const Row& r) { return r.text(0); });
        return rows.empty() ? std::nullopt : rows.front();
    }

    TempDatabase temp;
    FakeClock clock;
    SyncStore store;
};

TEST_F(SyncStoreTest, MetaKeysAndSwitchingOnAndOff) {
    EXPECT_TRUE(store.meta(QStringLiteral("device")).has_value());
    EXPECT_FALSE(store.meta(QStringLiteral("enabled")));
    db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    // A default row seeded untouched, as the catalog does at first start.
    store.setMeta(QStringLiteral("applying"), QStringLiteral("1"));
    db().run(QStringLiteral("INSERT INTO client (name, uid, modified) VALUES ('Défaut', 'client:défaut', 0)"));
    store.setMeta(QStringLiteral("applying"), std::nullopt);
    EXPECT_EQ(store.pendingCount(), 0);  // nothing is queued while sync is off

    store.enable();
    EXPECT_EQ(store.meta(QStringLiteral("enabled")), QStringLiteral("1"));
    EXPECT_EQ(store.outbox(), (std::vector<SyncStore::OutboxEntry>{{QStringLiteral("client"), QStringLiteral("client:nord"), false}}));

    db().run(QStringLiteral("DELETE FROM client WHERE name = 'Nord'"));
    EXPECT_EQ(store.outbox(), (std::vector<SyncStore::OutboxEntry>{{QStringLiteral("client"), QStringLiteral("client:nord"), true}}));
    store.enable();  // starts afresh: the row is gone, so only its deletion goes out again
    EXPECT_EQ(store.outbox(), (std::vector<SyncStore::OutboxEntry>{{QStringLiteral("client"), QStringLiteral("client:nord"), true}}));
    db().run(QStringLiteral("DELETE FROM sync_outbox"));

    db().run(QStringLiteral("INSERT INTO sync_record (name, entity, uid) VALUES ('n1', 'client', 'client:défaut')"));
    store.disable();
    EXPECT_FALSE(store.meta(QStringLiteral("enabled")));
    EXPECT_FALSE(store.lookup(QStringLiteral("n1")));
    EXPECT_TRUE(store.meta(QStringLiteral("device")).has_value());
    EXPECT_EQ(clientNames(), QStringList{QStringLiteral("Défaut/")});
}

TEST_F(SyncStoreTest, RowsReadAsRecordsCarryReferencesAsUids) {
    db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    db().run(QStringLiteral("INSERT INTO project (client_id, name) VALUES ((SELECT id FROM client), 'Site')"));
    const SyncEntity projectEntity = *SyncEntity::named(QStringLiteral("project"));
    const auto read = store.record(projectEntity, QStringLiteral("project:nord:site"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fields.at(QStringLiteral("client_id")), SyncValue::ref(QStringLiteral("client:nord")));
    EXPECT_EQ(read->fields.at(QStringLiteral("budget_minutes")), SyncValue::null());
    EXPECT_EQ(read->fields.size(), projectEntity.columns.size());
    db().run(QStringLiteral("DELETE FROM client"));
    EXPECT_EQ(store.record(projectEntity, QStringLiteral("project:nord:site"))->fields.at(QStringLiteral("client_id")),
              SyncValue::null());
    EXPECT_FALSE(store.record(projectEntity, QStringLiteral("nobody")));

    store.setMeta(QStringLiteral("applying"), QStringLiteral("1"));  // keeps the given modified
    db().run(QStringLiteral("UPDATE project SET modified = NULL"));
    store.setMeta(QStringLiteral("applying"), std::nullopt);
    EXPECT_EQ(store.record(projectEntity, QStringLiteral("project:nord:site"))->modified, 0);
    const auto local = store.localModified(projectEntity, QStringLiteral("project:nord:site"));
    EXPECT_TRUE(local.exists);
    EXPECT_FALSE(local.modified);
}

TEST_F(SyncStoreTest, RecordsSurviveTheirJsonForm) {
    SyncRecord r = project(QStringLiteral("p"), QString(), std::nullopt, 12.25);
    r.fields.emplace(QStringLiteral("budget_minutes"), SyncValue::integer(std::numeric_limits<std::int64_t>::min()));
    r.fields.emplace(QStringLiteral("other"), SyncValue::integer(std::numeric_limits<std::int64_t>::max()));
    const SyncRecord gone{QStringLiteral("client"), QStringLiteral("c"), 3, {}, true};
    const auto back = SyncRecord::decode(SyncRecord::encode({r, gone}));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (std::vector<SyncRecord>{r, gone}));

    const char* unreadable[] = {
        R"([{"entity":"client","uid":"c","modified":1,"deleted":false,"fields":{"name":{"text":{"_0":"a"},"int":{"_0":1}}}}])",
        R"([{"entity":"client","uid":"c","modified":1,"deleted":false,"fields":{"name":{}}}])",
        R"([{"entity":"client","uid":"c","modified":1,"deleted":false,"fields":{"n":{"int":{"_0":1.5}}}}])",
        R"([{"entity":"client","uid":"c","modified":1,"fields":{}}])",
        R"({"entity":"client"})",
        "not json",
    };
    for (const char* text : unreadable)
        EXPECT_FALSE(SyncRecord::decode(QByteArray(text))) << text;

    SyncRecord infinite = client(QStringLiteral("c"), QStringLiteral("x"), 1);
    infinite.fields.emplace(QStringLiteral("at"), SyncValue::real(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(SyncRecord::encode({infinite}).isEmpty());
}

TEST_F(SyncStoreTest, TheLaterChangeWins) {
    EXPECT_EQ(store.receive({}), 0);
    EXPECT_EQ(store.receive({client(QStringLiteral("client:nord"), QStringLiteral("Nord"), 100, QStringLiteral("teal")),
                             client(QStringLiteral("client:nord"), QStringLiteral("Nord"), 100, QStringLiteral("peach"))}),
              1);
    EXPECT_EQ(clientNames(), QStringList{QStringLiteral("Nord/peach")});  // equal times: the later one in line

    store.enable();
    db().run(QStringLiteral("UPDATE client SET color = 'green'"));  // stamped with now, far later
    EXPECT_EQ(store.receive({client(QStringLiteral("client:nord"), QStringLiteral("Nord"), 200, QStringLiteral("vospel"))}), 0);
    EXPECT_EQ(clientNames(), QStringList{QStringLiteral("Nord/green")});
    EXPECT_EQ(store.pendingCount(), 1);  // the local change still goes out

    const double local = store.localModified(*SyncEntity::named(QStringLiteral("client")), QStringLiteral("client:nord")).modified.value();
    EXPECT_EQ(store.receive({client(QStringLiteral("client:nord"), QStringLiteral("Nord"), local, QStringLiteral("lavender"))}), 1);
    EXPECT_EQ(clientNames(), QStringList{QStringLiteral("Nord/lavender")});
    EXPECT_EQ(store.pendingCount(), 0);  // nothing received is sent back
}

// The server serves a version older than the one this computer holds and sent
// already: the row goes out again, so that the server ends with the newest.
TEST_F(SyncStoreTest, AnOlderVersionReceivedSendsTheLocalOneAgain) {
    store.enable();
    db().run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Nord', 'green'), ('Sud', 'teal')"));
    store.markSent(store.pending(10));
    ASSERT_EQ(store.pendingCount(), 0);

    EXPECT_EQ(store.receive({client(QStringLiteral("client:nord"), QStringLiteral("Nord"), 100, QStringLiteral("vospel")),
                             SyncRecord{QStringLiteral("client"), QStringLiteral("client:sud"), 100, {}, true}}),
              0);
    EXPECT_EQ(clientNames(), (QStringList{QStringLiteral("Nord/green"), QStringLiteral("Sud/teal")}));
    EXPECT_EQ(store.outbox(), (std::vector<SyncStore::OutboxEntry>{{QStringLiteral("client"), QStringLiteral("client:nord"), false},
                                                                   {QStringLiteral("client"), QStringLiteral("client:sud"), false}}));

    // A deletion waiting to go stays what it is; with sync off nothing is queued.
    db().run(QStringLiteral("DELETE FROM client WHERE name = 'Sud'"));
    store.receive({client(QStringLiteral("client:nord"), QStringLiteral("Nord"), 100, QStringLiteral("vospel"))});
    EXPECT_EQ(store.outbox().size(), 2u);
    store.disable();
    store.receive({client(QStringLiteral("client:nord"), QStringLiteral("Nord"), 100, QStringLiteral("vospel"))});
    EXPECT_EQ(store.pendingCount(), 0);
}

// A server brought back from an older copy may lack anything sent since: every
// row goes out again, and a deletion still waiting stays a deletion.
TEST_F(SyncStoreTest, QueueAgainSendsEveryRowAndKeepsWaitingDeletions) {
    store.enable();
    db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord'), ('Sud'), ('Est')"));
    store.markSent(store.pending(10));
    db().run(QStringLiteral("DELETE FROM client WHERE name = 'Est'"));
    store.queueAgain();
    auto entries = store.outbox();
    std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x.uid < y.uid; });
    EXPECT_EQ(entries, (std::vector<SyncStore::OutboxEntry>{{QStringLiteral("client"), QStringLiteral("client:est"), true},
                                                            {QStringLiteral("client"), QStringLiteral("client:nord"), false},
                                                            {QStringLiteral("client"), QStringLiteral("client:sud"), false}}));
}

TEST_F(SyncStoreTest, AProjectBeforeItsClientWaitsAndIsLinkedWhenItComes) {
    EXPECT_EQ(store.receive({project(QStringLiteral("project:nord:site"), QStringLiteral("Site"), QStringLiteral("client:nord"), 10)}), 0);
    EXPECT_FALSE(projectClient(QStringLiteral("project:nord:site")));  // not written with a missing link
    EXPECT_EQ(store.inbox().size(), 1u);

    EXPECT_EQ(store.receive({client(QStringLiteral("client:nord"), QStringLiteral("Nord"), 11)}), 2);
    EXPECT_EQ(projectClient(QStringLiteral("project:nord:site")), QStringLiteral("client:nord"));
    EXPECT_TRUE(store.inbox().empty());
    EXPECT_FALSE(store.meta(QStringLiteral("inbox")));
}

TEST_F(SyncStoreTest, AnAssignmentBeforeItsActivityWaitsToo) {
    const QString act = QStringLiteral("act-1");
    store.receive({project(QStringLiteral("p1"), QStringLiteral("Site"), std::nullopt, 5), assignment(act, QStringLiteral("p1"), 6)});
    EXPECT_EQ(store.inbox().size(), 1u);
    EXPECT_EQ(store.receive({activity(act, 1000, 4)}), 2);
    const auto notes = db().query(QStringLiteral("SELECT note FROM assignment"), {}, [](const Row& r) { return r.text(0); });
    EXPECT_EQ(notes, (std::vector<std::optional<QString>>{QStringLiteral("Audit")}));
    const auto devices = db().query(QStringLiteral("SELECT device FROM activity"), {}, [](const Row& r) { return r.text(0); });
    EXPECT_EQ(devices, (std::vector<std::optional<QString>>{QStringLiteral("autre-poste")}));
}

TEST_F(SyncStoreTest, ABadRecordIsKeptAndTheOthersAreWritten) {
    SyncRecord broken = client(QStringLiteral("client:vide"), QString(), 5);
    broken.fields.erase(QStringLiteral("name"));  // NOT NULL column without a value
    EXPECT_EQ(store.receive({broken, client(QStringLiteral("client:nord"), QStringLiteral("Nord"), 5)}), 1);
    ASSERT_EQ(store.inbox().size(), 1u);
    EXPECT_EQ(store.inbox().front().uid, QStringLiteral("client:vide"));
    // Another store on the same file, as after a restart: still kept, then written once it can be.
    SyncStore later(temp.reopen());
    EXPECT_EQ(later.inbox().size(), 1u);
    EXPECT_EQ(later.receive({client(QStringLiteral("client:vide"), QStringLiteral("Vide"), 6)}), 1);
    EXPECT_FALSE(later.meta(QStringLiteral("inbox")));
}

TEST_F(SyncStoreTest, DeletionsAndUnknownEntities) {
    store.receive({client(QStringLiteral("client:nord"), QStringLiteral("Nord"), 5),
                   project(QStringLiteral("project:nord:site"), QStringLiteral("Site"), QStringLiteral("client:nord"), 5)});
    store.enable();
    const SyncRecord unknown{QStringLiteral("planet"), QStringLiteral("x"), 1, {}, false};
    EXPECT_EQ(store.receive({SyncRecord{QStringLiteral("client"), QStringLiteral("client:nord"), 9e9, {}, true}, unknown}), 1);
    EXPECT_EQ(clientNames(), QStringList());
    EXPECT_EQ(projectClient(QStringLiteral("project:nord:site")), std::nullopt);
    // Only the project's own earlier entry: the deletion and the link it cleared queue nothing.
    EXPECT_EQ(store.outbox(), (std::vector<SyncStore::OutboxEntry>{{QStringLiteral("project"), QStringLiteral("project:nord:site"), false}}));
    EXPECT_TRUE(store.inbox().empty());
    // Deleting what is not here counts nothing.
    EXPECT_EQ(store.receive({SyncRecord{QStringLiteral("client"), QStringLiteral("client:sud"), 1, {}, true}}), 0);
}

TEST_F(SyncStoreTest, MarkSentKeepsWhatChangedSince) {
    store.enable();
    db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord'), ('Sud')"));
    std::vector<SyncRecord> sent = store.pending(10);
    ASSERT_EQ(sent.size(), 2u);
    clock.set(1'800'000'100);
    QThread::msleep(15);  // rows are stamped by the database's own clock, to the millisecond
    db().run(QStringLiteral("UPDATE client SET color = 'green' WHERE name = 'Sud'"));
    store.markSent(sent);
    EXPECT_EQ(store.outbox(), (std::vector<SyncStore::OutboxEntry>{{QStringLiteral("client"), QStringLiteral("client:sud"), false}}));

    const std::vector<SyncRecord> second = store.pending(10);
    db().run(QStringLiteral("DELETE FROM client WHERE name = 'Sud'"));
    store.markSent(second);  // the entry is now a deletion: it stays
    EXPECT_EQ(store.outbox().front().deleted, true);
    EXPECT_EQ(store.pending(1).front().deleted, true);
    EXPECT_TRUE(store.pending(0).empty());
}

// A save found without its row leaves the outbox, unless the row is there again
// when that is written (it was read on another connection a moment before).
TEST_F(SyncStoreTest, AVanishedSaveIsForgottenOnlyWhileItsRowIsGone) {
    store.enable();
    db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    db().run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind) VALUES (1767225600, 1767225660, 'Terminal', 'app')"));
    const QString activityUID = db().query(QStringLiteral("SELECT uid FROM activity"), {}, [](const Row& r) {
        return r.text(0, QString());
    }).front();
    db().run(QStringLiteral("INSERT INTO sync_outbox (entity, uid, deleted) VALUES ('client', 'client:ailleurs', 0), "
                            "('activity', 'activite-partie', 0)"));
    struct Case {
        QString entity;
        QString uid;
        bool kept;
    };
    for (const Case& c : {Case{QStringLiteral("client"), QStringLiteral("client:nord"), true},
                          Case{QStringLiteral("activity"), activityUID, true},
                          Case{QStringLiteral("client"), QStringLiteral("client:ailleurs"), false},
                          Case{QStringLiteral("activity"), QStringLiteral("activite-partie"), false}}) {
        store.forgetVanishedSave(c.entity, c.uid);
        const std::vector<SyncStore::OutboxEntry> outbox = store.outbox();
        EXPECT_EQ(std::count(outbox.begin(), outbox.end(), SyncStore::OutboxEntry{c.entity, c.uid, false}), c.kept ? 1 : 0)
            << c.entity.toStdString() << " " << c.uid.toStdString();
    }
}

TEST_F(SyncStoreTest, OtherDevicesAreCountedOnce) {
    EXPECT_EQ(store.otherDeviceCount(), 0);
    db().run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind) VALUES (0, 1, 'A', 'app')"));
    EXPECT_EQ(store.otherDeviceCount(), 0);
    db().run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind, device) VALUES (0, 1, 'B', 'app', 'x'), "
                            "(2, 3, 'C', 'app', 'x'), (4, 5, 'D', 'app', 'y')"));
    EXPECT_EQ(store.otherDeviceCount(), 2);
}

TEST_F(SyncStoreTest, SortedPutsParentsFirstAndSavesBeforeDeletions) {
    const std::vector<SyncRecord> in{
        SyncRecord{QStringLiteral("planet"), QStringLiteral("a"), 1, {}, false},
        SyncRecord{QStringLiteral("project"), QStringLiteral("b"), 1, {}, true},
        SyncRecord{QStringLiteral("project"), QStringLiteral("c"), 1, {}, false},
        SyncRecord{QStringLiteral("category"), QStringLiteral("d"), 1, {}, false},
    };
    QStringList order;
    for (const SyncRecord& r : SyncStore::sorted(in))
        order << r.uid;
    EXPECT_EQ(order, (QStringList{QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
}

}

// Deletions are remembered whatever the sync state, so that an older save
// arriving later never brings a deleted row back.
TEST_F(SyncStoreTest, DeletionsMadeWhileOffGoOutWhenSyncIsTurnedOn) {
    db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord'), ('Sud')"));
    db().run(QStringLiteral("DELETE FROM client WHERE name = 'Nord'"));
    EXPECT_EQ(store.pendingCount(), 0);
    const std::optional<double> deleted = store.tombstone(QStringLiteral("client"), QStringLiteral("client:nord"));
    ASSERT_TRUE(deleted);
    store.enable();
    auto outbox = store.outbox();
    std::sort(outbox.begin(), outbox.end(), [](const auto& a, const auto& b) { return a.uid < b.uid; });
    EXPECT_EQ(outbox, (std::vector<SyncStore::OutboxEntry>{{QStringLiteral("client"), QStringLiteral("client:nord"), true},
                                                          {QStringLiteral("client"), QStringLiteral("client:sud"), false}}));
    // The deletion carries the time it was made, not the time it is sent.
    const auto pending = store.pending(10);
    const auto gone = std::find_if(pending.begin(), pending.end(), [](const SyncRecord& r) { return r.deleted; });
    ASSERT_NE(gone, pending.end());
    EXPECT_EQ(gone->modified, *deleted);

    // A row made again under the same identity lives: enabling again queues its save, not the old deletion.
    db().run(QStringLiteral("INSERT INTO client (name, uid) VALUES ('Nord', 'client:nord')"));
    store.enable();
    EXPECT_EQ(store.outbox().size(), 2u);
    for (const auto& entry : store.outbox())
        EXPECT_FALSE(entry.deleted) << entry.uid.toStdString();
}

TEST_F(SyncStoreTest, AnOlderSaveNeverBringsADeletedRowBack) {
    struct Case {
        const char* name;
        bool deletedHere;     // deleted by the user here, or by a received deletion
        double saveOffset;    // time of the late save against the deletion
        bool comesBack;
    };
    const Case cases[] = {
        {"local deletion, older save", true, -50, false},
        {"local deletion, save at the same time", true, 0, false},
        {"local deletion, newer save", true, 50, true},
        {"received deletion, older save", false, -50, false},
        {"received deletion, newer save", false, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().run(QStringLiteral("DELETE FROM client"));
        db().run(QStringLiteral("DELETE FROM sync_tombstone"));
        store.setMeta(QStringLiteral("enabled"), QStringLiteral("1"));
        db().run(QStringLiteral("DELETE FROM sync_outbox"));
        double deletedAt = 0;
        if (c.deletedHere) {
            ASSERT_EQ(store.receive({client(QStringLiteral("client:nord"), QStringLiteral("Nord"), 5)}), 1);
            db().run(QStringLiteral("DELETE FROM client"));
            db().run(QStringLiteral("DELETE FROM sync_outbox"));
            deletedAt = store.tombstone(QStringLiteral("client"), QStringLiteral("client:nord")).value();
        } else {
            deletedAt = 1'000'000;
            // The deletion may arrive before the row ever did.
            store.receive({SyncRecord{QStringLiteral("client"), QStringLiteral("client:nord"), deletedAt, {}, true}});
            EXPECT_EQ(store.tombstone(QStringLiteral("client"), QStringLiteral("client:nord")), deletedAt);
        }
        const auto written =
            store.receive({client(QStringLiteral("client:nord"), QStringLiteral("Nord"), deletedAt + c.saveOffset)});
        EXPECT_EQ(written, c.comesBack ? 1 : 0);
        EXPECT_EQ(clientNames(), c.comesBack ? QStringList{QStringLiteral("Nord/teal")} : QStringList());
        // Skipped saves send the deletion again, so the other computer drops its copy too.
        const std::vector<SyncStore::OutboxEntry> resent{{QStringLiteral("client"), QStringLiteral("client:nord"), true}};
        EXPECT_EQ(store.outbox(), c.comesBack ? std::vector<SyncStore::OutboxEntry>{} : resent);
        EXPECT_TRUE(store.inbox().empty());
    }
}

TEST_F(SyncStoreTest, AnAssignmentOfADeletedActivityDoesNotWaitForever) {
    const QString act = QStringLiteral("act-1");
    ASSERT_EQ(store.receive({activity(act, 1000, 4), project(QStringLiteral("p1"), QStringLiteral("Site"), std::nullopt, 5)}), 2);
    db().run(QStringLiteral("DELETE FROM activity"));
    EXPECT_EQ(store.receive({assignment(act, QStringLiteral("p1"), 6)}), 0);
    EXPECT_TRUE(store.inbox().empty());
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM assignment"), {}, [](const Row& r) { return r.int64(0); }).front(), 0);
}

TEST_F(SyncStoreTest, TombstonesOutliveReopening) {
    db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    db().run(QStringLiteral("DELETE FROM client"));
    SyncStore later(temp.reopen());
    EXPECT_TRUE(later.tombstone(QStringLiteral("client"), QStringLiteral("client:nord")));
    // Reopening again keeps one trigger per table, not two.
    Database& again = temp.reopen();
    again.run(QStringLiteral("INSERT INTO client (name) VALUES ('Est')"));
    again.run(QStringLiteral("DELETE FROM client WHERE name = 'Est'"));
    EXPECT_EQ(again.query(QStringLiteral("SELECT COUNT(*) FROM sync_tombstone"), {}, [](const Row& r) { return r.int64(0); }).front(), 2);
}

// A row pointing to one that was deleted here does not wait for it: the other
// computers cleared the same link when the deletion reached them.
TEST_F(SyncStoreTest, ARowPointingToADeletedRowIsWrittenWithoutTheLink) {
    struct Case {
        const char* name;
        std::function<void(SyncStore&, Database&)> deleteClient;
    };
    const Case cases[] = {
        {"deleted by the user here", [](SyncStore& s, Database& d) {
             ASSERT_EQ(s.receive({client(QStringLiteral("client:nord"), QStringLiteral("Nord"), 5)}), 1);
             d.run(QStringLiteral("DELETE FROM client"));
         }},
        {"deleted by a received deletion, in the same batch", [](SyncStore&, Database&) {}},
        {"deleted by a received deletion, before it ever came", [](SyncStore& s, Database&) {
             s.receive({SyncRecord{QStringLiteral("client"), QStringLiteral("client:nord"), 50, {}, true}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute(QStringLiteral("DELETE FROM project; DELETE FROM client; DELETE FROM sync_tombstone"));
        store.setInbox({});
        c.deleteClient(store, db());
        std::vector<SyncRecord> batch{project(QStringLiteral("project:nord:site"), QStringLiteral("Site v2"),
                                              QStringLiteral("client:nord"), 60)};
        if (std::string(c.name).find("same batch") != std::string::npos)
            batch.push_back(SyncRecord{QStringLiteral("client"), QStringLiteral("client:nord"), 50, {}, true});
        EXPECT_EQ(store.receive(batch), 1);
        EXPECT_TRUE(store.inbox().empty());
        const auto names = db().query(QStringLiteral("SELECT name FROM project WHERE client_id IS NULL"), {},
                                      [](const Row& r) { return r.text(0, QString()); });
        EXPECT_EQ(names, std::vector<QString>{QStringLiteral("Site v2")});
    }
    // One merely late still waits, and is linked when it comes.
    db().execute(QStringLiteral("DELETE FROM project; DELETE FROM sync_tombstone"));
    EXPECT_EQ(store.receive({project(QStringLiteral("project:sud:x"), QStringLiteral("X"), QStringLiteral("client:sud"), 60)}), 0);
    EXPECT_EQ(store.inbox().size(), 1u);
    EXPECT_EQ(store.receive({client(QStringLiteral("client:sud"), QStringLiteral("Sud"), 61)}), 2);
    EXPECT_EQ(projectClient(QStringLiteral("project:sud:x")), QStringLiteral("client:sud"));
}

// A note waiting to be sent on an activity another computer deleted: the note went
// with the activity here too, so nothing is left waiting that will never be sent.
TEST_F(SyncStoreTest, ALocalChangeThatWentWithAReceivedDeletionLeavesTheQueue) {
    const QString act = QStringLiteral("act-1");
    ASSERT_EQ(store.receive({activity(act, 1000, 4), project(QStringLiteral("p1"), QStringLiteral("Site"), std::nullopt, 5),
                             assignment(act, QStringLiteral("p1"), 6)}),
              3);
    store.enable();
    db().run(QStringLiteral("DELETE FROM sync_outbox"));
    db().run(QStringLiteral("UPDATE assignment SET note = 'Relire le contrat'"));
    ASSERT_EQ(store.pendingCount(), 1);
    EXPECT_EQ(store.receive({SyncRecord{QStringLiteral("activity"), act, 9e9, {}, true}}), 1);
    EXPECT_EQ(store.pendingCount(), 0);
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM assignment"), {}, [](const Row& r) { return r.int64(0); }).front(), 0);
}

// An activity deleted here takes its assignment and billing mark with it, and
// their deletions are kept and sent like the activity's.
TEST_F(SyncStoreTest, WhatGoesWithAnActivityIsKeptAsDeletedToo) {
    const QString act = QStringLiteral("act-1");
    ASSERT_EQ(store.receive({activity(act, 1000, 4), project(QStringLiteral("p1"), QStringLiteral("Site"), std::nullopt, 5),
                             assignment(act, QStringLiteral("p1"), 6)}),
              3);
    store.enable();
    db().run(QStringLiteral("DELETE FROM sync_outbox"));
    db().run(QStringLiteral("DELETE FROM activity"));
    auto outbox = store.outbox();
    std::sort(outbox.begin(), outbox.end(), [](const auto& a, const auto& b) { return a.entity < b.entity; });
    EXPECT_EQ(outbox, (std::vector<SyncStore::OutboxEntry>{{QStringLiteral("activity"), act, true},
                                                          {QStringLiteral("assignment"), act, true}}));
    EXPECT_TRUE(store.tombstone(QStringLiteral("assignment"), act));
    EXPECT_FALSE(store.tombstone(QStringLiteral("billing"), act));  // it had none
}
