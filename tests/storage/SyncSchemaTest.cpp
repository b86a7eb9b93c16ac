#include "TempDatabase.h"
#include "storage/SyncEntity.h"
#include "storage/SyncSchema.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::int64_t count(Database& db, const QString& sql, const std::vector<SQLValue>& params = {}) {
    std::int64_t n = -1;
    db.forEachRow(sql, params, [&](const Row& r) { n = r.int64(0); });
    return n;
}

QString text(Database& db, const QString& sql, const std::vector<SQLValue>& params = {}) {
    QString out;
    db.forEachRow(sql, params, [&](const Row& r) { out = r.text(0, QStringLiteral("<null>")); });
    return out;
}

struct Outbox {
    QString entity, uid;
    std::int64_t deleted;
};
std::vector<Outbox> outbox(Database& db) {
    return db.query(QStringLiteral("SELECT entity, uid, deleted FROM sync_outbox ORDER BY entity, uid"), {},
                    [](const Row& r) { return Outbox{r.text(0, {}), r.text(1, {}), r.int64(2)}; });
}

void setMeta(Database& db, const QString& key, bool on) {
    if (on)
        db.run(QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value) VALUES (?, '1')"), {key});
    else
        db.run(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), {key});
}

TEST(SyncSchema, backfillGivesNaturalIdentitiesLowerIdFirst) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o.sqlite"));
    {
        Database old(path, 8);
        old.run(QStringLiteral("INSERT INTO category (id, name) VALUES (1, 'Code'), (2, 'code'), (3, 'Design')"));
        old.run(QStringLiteral("INSERT INTO client (id, name) VALUES (1, 'Nord')"));
        old.run(QStringLiteral("INSERT INTO project (id, client_id, name) VALUES (1, 1, 'Site'), (2, NULL, 'Site')"));
        old.run(QStringLiteral("INSERT INTO rule (id, field, pattern, category_id) VALUES (1, 'app', 'Xcode', 1)"));
        old.run(QStringLiteral("INSERT INTO activity (id, start, end, app_name, kind) VALUES (1, 0, 10, 'A', 'app')"));
    }
    Database db(path);
    EXPECT_EQ(text(db, QStringLiteral("SELECT uid FROM category WHERE id = 1")), QStringLiteral("category:code"));
    const QString second = text(db, QStringLiteral("SELECT uid FROM category WHERE id = 2"));
    EXPECT_EQ(second.size(), 36);
    EXPECT_EQ(second, second.toLower());
    EXPECT_EQ(text(db, QStringLiteral("SELECT uid FROM category WHERE id = 3")), QStringLiteral("category:design"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT uid FROM project WHERE id = 1")), QStringLiteral("project:nord:site"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT uid FROM project WHERE id = 2")), QStringLiteral("project::site"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT uid FROM rule WHERE id = 1")), QStringLiteral("rule:app:xcode:code:"));
    // Every earlier activity belongs to this machine, and everything has a modification time.
    EXPECT_EQ(text(db, QStringLiteral("SELECT device FROM activity WHERE id = 1")),
              text(db, QStringLiteral("SELECT value FROM sync_meta WHERE key = 'device'")));
    EXPECT_EQ(text(db, QStringLiteral("SELECT uid FROM activity WHERE id = 1")).size(), 36);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM category WHERE modified IS NULL")), 0);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(DISTINCT uid) FROM category")), 3);
}

TEST(SyncSchema, newRowTakesNaturalIdentityUnlessTaken) {
    TempDatabase t;
    Database& db = t.db();
    db.run(QStringLiteral("INSERT INTO category (name) VALUES ('Code')"));
    db.run(QStringLiteral("INSERT INTO category (name) VALUES ('CODE')"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT uid FROM category WHERE name = 'Code'")), QStringLiteral("category:code"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT uid FROM category WHERE name = 'CODE'")).size(), 32);
    db.run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind) VALUES (0, 1, 'A', 'app')"));
    db.run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind, device) VALUES (0, 1, 'B', 'app', 'other')"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT device FROM activity WHERE app_name = 'A'")),
              text(db, QStringLiteral("SELECT value FROM sync_meta WHERE key = 'device'")));
    EXPECT_EQ(text(db, QStringLiteral("SELECT device FROM activity WHERE app_name = 'B'")), QStringLiteral("other"));
}

struct OutboxCase {
    bool enabled;
    bool applying;
};

class OutboxTriggers : public ::testing::TestWithParam<OutboxCase> {};

TEST_P(OutboxTriggers, queueOnlyWhenEnabledAndNotApplying) {
    const auto [enabled, applying] = GetParam();
    const bool queues = enabled && !applying;
    TempDatabase t;
    Database& db = t.db();
    setMeta(db, QStringLiteral("enabled"), enabled);
    setMeta(db, QStringLiteral("applying"), applying);

    // Insert: a client keyed by its own uid, and an assignment keyed by its activity.
    db.run(QStringLiteral("INSERT INTO client (name, uid, modified) VALUES ('Nord', 'given-uid', 12.5)"));
    db.run(QStringLiteral("INSERT INTO activity (id, start, end, app_name, kind, uid) VALUES (1, 0, 1, 'A', 'app', 'act-1')"));
    db.run(QStringLiteral("INSERT INTO assignment (activity_id, source) VALUES (1, 'manual')"));
    auto rows = outbox(db);
    if (queues) {
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].entity + rows[0].uid, QStringLiteral("activityact-1"));
        EXPECT_EQ(rows[1].entity + rows[1].uid, QStringLiteral("assignmentact-1"));
        EXPECT_EQ(rows[2].entity + rows[2].uid, QStringLiteral("clientgiven-uid"));
        for (const auto& r : rows)
            EXPECT_EQ(r.deleted, 0);
    } else {
        EXPECT_TRUE(rows.empty());
    }
    // While applying, given identities and times are kept.
    EXPECT_EQ(text(db, QStringLiteral("SELECT uid FROM client")), QStringLiteral("given-uid"));
    if (applying) {
        EXPECT_EQ(text(db, QStringLiteral("SELECT modified FROM client")), QStringLiteral("12.5"));
    }

    // Update replaces the pending row instead of adding one; applying leaves `modified` alone.
    db.run(QStringLiteral("UPDATE client SET color = 'teal'"));
    EXPECT_EQ(outbox(db).size(), queues ? 3u : 0u);
    if (applying) {
        EXPECT_EQ(text(db, QStringLiteral("SELECT modified FROM client")), QStringLiteral("12.5"));
    }

    // Delete turns the pending change into a deletion.
    db.run(QStringLiteral("DELETE FROM client"));
    rows = outbox(db);
    if (queues) {
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2].entity, QStringLiteral("client"));
        EXPECT_EQ(rows[2].deleted, 1);
    } else {
        EXPECT_TRUE(rows.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(EnabledApplying, OutboxTriggers,
                         ::testing::Values(OutboxCase{false, false}, OutboxCase{false, true}, OutboxCase{true, false},
                                           OutboxCase{true, true}),
                         [](const ::testing::TestParamInfo<OutboxCase>& info) {
                             return std::string(info.param.enabled ? "enabled" : "disabled") +
                                    (info.param.applying ? "Applying" : "Local");
                         });

TEST(SyncSchema, insertWithoutIdentityFillsUidAndModified) {
    TempDatabase t;
    Database& db = t.db();
    setMeta(db, QStringLiteral("enabled"), true);
    db.run(QStringLiteral("INSERT INTO pause (start) VALUES (5)"));
    const QString uid = text(db, QStringLiteral("SELECT uid FROM pause"));
    EXPECT_EQ(uid.size(), 32);
    EXPECT_GT(count(db, QStringLiteral("SELECT CAST(modified AS INTEGER) FROM pause")), 1700000000);
    auto rows = outbox(db);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].uid, uid);
}

// A row inserted with its stamps is written once while nothing is sent, still
// queued while something is, and gets the stamps the trigger would have given.
TEST(SyncSchema, stampedInsertSkipsTheTriggerOnlyWhileNothingIsSent) {
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "sync on" : "sync off");
        TempDatabase t;
        Database& db = t.db();
        setMeta(db, QStringLiteral("enabled"), enabled);
        db.execute(QStringLiteral("CREATE TEMP TABLE rewrites (n INTEGER);"
                                  "CREATE TEMP TRIGGER count_rewrites AFTER UPDATE ON activity "
                                  "BEGIN INSERT INTO rewrites VALUES (1); END;"));
        const auto activity = *SyncEntity::named(QStringLiteral("activity"));
        db.run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind, ") + SyncSchema::stampColumns(activity) +
               QStringLiteral(") VALUES (0, 1, 'A', 'manual', ") + SyncSchema::stampValues(activity) +
               QStringLiteral(")"));
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM rewrites")) > 0, enabled);
        const QString uid = text(db, QStringLiteral("SELECT uid FROM activity"));
        EXPECT_EQ(uid.size(), 32);
        EXPECT_EQ(text(db, QStringLiteral("SELECT device FROM activity")),
                  text(db, QStringLiteral("SELECT value FROM sync_meta WHERE key = 'device'")));
        EXPECT_GT(count(db, QStringLiteral("SELECT CAST(modified AS INTEGER) FROM activity")), 1700000000);
        EXPECT_EQ(outbox(db).size(), enabled ? 1u : 0u);
        // Without its stamps a row is still stamped by the trigger.
        db.run(QStringLiteral("INSERT INTO activity (start, end, app_name, kind) VALUES (2, 3, 'B', 'app')"));
        EXPECT_EQ(text(db, QStringLiteral("SELECT length(uid) FROM activity WHERE app_name = 'B'")), QStringLiteral("32"));
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM activity WHERE modified IS NULL OR device IS NULL")), 0);
    }
}

// A file whose insert triggers stamp every row gets the guarded ones at its next opening.
TEST(SyncSchema, olderInsertTriggersAreGuardedAtOpening) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o.sqlite"));
    {
        Database db(path);
        for (const SyncEntity& e : SyncEntity::all()) {
            const QString name = QStringLiteral("sync_") + e.name + QStringLiteral("_insert");
            QString sql = text(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {name});
            sql.replace(QRegularExpression(QStringLiteral(" WHEN .* BEGIN\n"),
                                           QRegularExpression::DotMatchesEverythingOption),
                        QStringLiteral(" BEGIN\n"));
            db.execute(QStringLiteral("DROP TRIGGER ") + name + QStringLiteral(";\n") + sql);
        }
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                                           "'sync_%_insert' AND instr(sql, ' WHEN ') BETWEEN 1 AND instr(sql, ' BEGIN')")),
                  0);
    }
    Database db(path);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                                       "'sync_%_insert' AND instr(sql, ' WHEN ') BETWEEN 1 AND instr(sql, ' BEGIN')")),
              10);
    db.run(QStringLiteral("INSERT INTO pause (start) VALUES (5)"));
    EXPECT_EQ(text(db, QStringLiteral("SELECT length(uid) FROM pause")), QStringLiteral("32"));
}

TEST(SyncEntity, descriptions) {
    ASSERT_EQ(SyncEntity::all().size(), 10u);
    QStringList order;
    for (const auto& e : SyncEntity::all())
        order << e.name;
    EXPECT_EQ(order, (QStringList{"category", "client", "project", "rule", "import_batch", "activity", "assignment",
                                  "billing", "focus_session", "pause"}));
    const auto billing = SyncEntity::named(QStringLiteral("billing"));
    ASSERT_TRUE(billing);
    EXPECT_EQ(billing->key, SyncEntity::Key::activity);
    EXPECT_EQ(billing->sensitive, QSet<QString>{QStringLiteral("invoice")});
    EXPECT_FALSE(SyncEntity::named(QStringLiteral("sync_meta")));
    EXPECT_EQ(SyncEntity::Kind::ref(QStringLiteral("client")), SyncEntity::Kind::ref(QStringLiteral("client")));
    EXPECT_FALSE(SyncEntity::Kind::ref(QStringLiteral("client")) == SyncEntity::Kind::ref(QStringLiteral("project")));
}

}  // namespace
