#include "storage/SyncSchema.h"

#include "storage/Database.h"

#include <QSet>
#include <QUuid>

namespace {
const QString nowSQL = QStringLiteral("((julianday('now') - 2440587.5) * 86400.0)");
const QString randomUID = QStringLiteral("lower(hex(randomblob(16)))");
const QString gate = QStringLiteral(
    "(SELECT value FROM sync_meta WHERE key = 'enabled') = '1' AND "
    "COALESCE((SELECT value FROM sync_meta WHERE key = 'applying'), '0') != '1'");
const QString notApplying =
    QStringLiteral("COALESCE((SELECT value FROM sync_meta WHERE key = 'applying'), '0') != '1'");

QString newUUID() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(); }

// A trigger's INSERT OR REPLACE takes the conflict handling of the statement that
// fired it (an upsert or INSERT OR ABORT aborts, INSERT OR IGNORE drops the entry),
// while its own ON CONFLICT clause holds whatever the outer statement says.
QString keepLatest(const QString& table, const QString& rows) {
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (entity, uid, deleted) ") + rows +
           QStringLiteral("\n        ON CONFLICT(entity, uid) DO UPDATE SET deleted = excluded.deleted;");
}

// Queues (table, uid, deleted) when sync is on and the row has an identity.
QString queue(const QString& table, const QString& uid, const char* deleted, const QString& also = QString()) {
    return keepLatest(QStringLiteral("sync_outbox"), QStringLiteral("\n        SELECT '") + table + QStringLiteral("', ") +
                                                         uid + QStringLiteral(", ") + QLatin1String(deleted) +
                                                         QStringLiteral(" WHERE ") + gate + QStringLiteral(" AND ") +
                                                         (also.isEmpty() ? uid + QStringLiteral(" IS NOT NULL") : also));
}
}  // namespace

namespace SyncSchema {

QString uidSQL(const SyncEntity& e, const QString& alias) {
    switch (e.key) {
    case SyncEntity::Key::uid:
        return alias + QStringLiteral(".uid");
    case SyncEntity::Key::textID:
        return alias + QStringLiteral(".id");
    case SyncEntity::Key::activity:
        return QStringLiteral("(SELECT uid FROM activity WHERE id = ") + alias + QStringLiteral(".activity_id)");
    }
    return {};
}

namespace {

// The stamps a row gets on insertion: its identity (for tables keyed by a
// random one), the time of the change and, for activities, this machine.
struct Stamps {
    QString missing;  // a condition true when the inserted row lacks one
    QString columns;  // for a writer that gives them itself
    QString values;
};

Stamps stampsOf(const SyncEntity& e) {
    Stamps s{QStringLiteral("NEW.modified IS NULL"), QStringLiteral("modified"), nowSQL};
    if (e.key == SyncEntity::Key::uid) {
        s.missing += QStringLiteral(" OR NEW.uid IS NULL");
        if (!e.naturalUID) {
            s.columns += QStringLiteral(", uid");
            s.values += QStringLiteral(", ") + randomUID;
        }
    }
    if (e.name == QLatin1String("activity")) {
        s.missing += QStringLiteral(" OR NEW.device IS NULL");
        s.columns += QStringLiteral(", device");
        s.values += QStringLiteral(", (SELECT value FROM sync_meta WHERE key = 'device')");
    }
    return s;
}

// Stamps the new row and queues it. A row inserted with its stamps and while
// nothing is sent skips the trigger altogether: an import of many rows then
// writes each once.
QString insertTrigger(const SyncEntity& e) {
    const QString& t = e.name;
    const QString rowMatch =
        e.key == SyncEntity::Key::activity ? QStringLiteral("activity_id = NEW.activity_id") : QStringLiteral("id = NEW.id");
    QString uidPart;
    if (e.key == SyncEntity::Key::uid) {
        QString x = randomUID;
        if (e.naturalUID)
            x = QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM ") + t + QStringLiteral(" WHERE uid = ") + *e.naturalUID +
                QStringLiteral(") THEN ") + randomUID + QStringLiteral(" ELSE ") + *e.naturalUID + QStringLiteral(" END");
        uidPart = QStringLiteral("uid = COALESCE(NEW.uid, ") + x + QStringLiteral("), ");
    }
    const QString devicePart =
        t == QLatin1String("activity")
            ? QStringLiteral(", device = COALESCE(NEW.device, (SELECT value FROM sync_meta WHERE key = 'device'))")
            : QString();
    const QString uNew = uidSQL(e, QStringLiteral("NEW"));
    return QStringLiteral("CREATE TRIGGER sync_") + t + QStringLiteral("_insert AFTER INSERT ON ") + t +
           QStringLiteral(" WHEN ") + stampsOf(e).missing + QStringLiteral(" OR (") + gate + QStringLiteral(" AND ") +
           uNew + QStringLiteral(" IS NOT NULL)") + QStringLiteral(" BEGIN\n    UPDATE ") + t + QStringLiteral(" SET ") +
           uidPart + QStringLiteral("modified = COALESCE(NEW.modified, ") + nowSQL + QStringLiteral(")") + devicePart +
           QStringLiteral(" WHERE ") + rowMatch + QStringLiteral(";\n    ") + queue(t, uNew, "0") +
           QStringLiteral("\nEND;\n");
}

QString updateTrigger(const SyncEntity& e) {
    const QString& t = e.name;
    const QString rowMatch =
        e.key == SyncEntity::Key::activity ? QStringLiteral("activity_id = NEW.activity_id") : QStringLiteral("id = NEW.id");
    return QStringLiteral("CREATE TRIGGER sync_") + t + QStringLiteral("_update AFTER UPDATE ON ") + t +
           QStringLiteral(" WHEN ") + notApplying + QStringLiteral(" BEGIN\n    UPDATE ") + t +
           QStringLiteral(" SET modified = ") + nowSQL + QStringLiteral(" WHERE ") + rowMatch + QStringLiteral(";\n    ") +
           queue(t, uidSQL(e, QStringLiteral("NEW")), "0") + QStringLiteral("\nEND;\n");
}

QString deleteTrigger(const SyncEntity& e) {
    const QString& t = e.name;
    return QStringLiteral("CREATE TRIGGER sync_") + t + QStringLiteral("_delete AFTER DELETE ON ") + t +
           QStringLiteral(" BEGIN\n    ") + queue(t, uidSQL(e, QStringLiteral("OLD")), "1") + QStringLiteral("\nEND;\n");
}

}  // namespace

QString stampColumns(const SyncEntity& entity) { return stampsOf(entity).columns; }
QString stampValues(const SyncEntity& entity) { return stampsOf(entity).values; }

QString triggers(const SyncEntity& e) { return insertTrigger(e) + updateTrigger(e) + deleteTrigger(e); }

void backfill(const SyncEntity& e, Database& db) {
    const QString& t = e.name;
    struct Item {
        std::int64_t id;
        std::optional<QString> natural;
    };
    std::vector<Item> items;
    if (e.naturalUID) {
        QString expr = *e.naturalUID;
        expr.replace(QStringLiteral("NEW."), QStringLiteral("t."));
        items = db.query(QStringLiteral("SELECT t.id, ") + expr + QStringLiteral(" FROM ") + t +
                             QStringLiteral(" t ORDER BY t.id"),
                         {}, [](const Row& r) { return Item{r.int64(0), r.text(1)}; });
    } else {
        items = db.query(QStringLiteral("SELECT id FROM ") + t + QStringLiteral(" ORDER BY id"), {},
                         [](const Row& r) { return Item{r.int64(0), std::nullopt}; });
    }
    QSet<QString> given;
    for (const Item& item : items) {
        QString uid;
        if (item.natural && !given.contains(*item.natural))
            uid = *item.natural;
        else
            uid = newUUID();
        given.insert(uid);
        db.run(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET uid = ? WHERE id = ?"), {uid, item.id});
    }
}

void migrate(Database& db) {
    db.execute(QStringLiteral(
        "CREATE TABLE sync_meta (key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE sync_outbox (entity TEXT NOT NULL, uid TEXT NOT NULL, deleted INTEGER NOT NULL DEFAULT 0, "
        "PRIMARY KEY (entity, uid));"
        "CREATE TABLE sync_record (name TEXT PRIMARY KEY, entity TEXT NOT NULL, uid TEXT NOT NULL, system TEXT);"
        "ALTER TABLE activity ADD COLUMN device TEXT;"));
    db.run(QStringLiteral("INSERT INTO sync_meta (key, value) VALUES ('device', ?)"), {newUUID()});
    db.run(QStringLiteral("UPDATE activity SET device = (SELECT value FROM sync_meta WHERE key = 'device')"));
    for (const SyncEntity& e : SyncEntity::all()) {
        const QString& t = e.name;
        if (e.key == SyncEntity::Key::uid)
            db.execute(QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD COLUMN uid TEXT"));
        db.execute(QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD COLUMN modified REAL"));
        db.execute(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET modified = ") + nowSQL);
        if (e.key == SyncEntity::Key::uid) {
            backfill(e, db);
            db.execute(QStringLiteral("CREATE UNIQUE INDEX ") + t + QStringLiteral("_uid ON ") + t +
                       QStringLiteral("(uid)"));
        }
        db.execute(triggers(e));
    }
}

void ensureInsertGuards(Database& db) {
    db.transaction([&] {
        for (const SyncEntity& e : SyncEntity::all()) {
            const QString name = QStringLiteral("sync_") + e.name + QStringLiteral("_insert");
            std::optional<QString> sql;
            db.forEachRow(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"), {name},
                          [&](const Row& r) { sql = r.text(0); });
            // Guarded when its head, before the body, holds a condition.
            if (sql && !sql->left(sql->indexOf(QStringLiteral(" BEGIN"))).contains(QStringLiteral(" WHEN ")))
                db.execute(QStringLiteral("DROP TRIGGER ") + name + QStringLiteral(";\n") + insertTrigger(e));
        }
    });
}

void ensureTombstones(Database& db) {
    QString sql = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS sync_tombstone (entity TEXT NOT NULL, uid TEXT NOT NULL, deleted REAL NOT NULL, "
        "PRIMARY KEY (entity, uid));\n");
    for (const SyncEntity& e : SyncEntity::all()) {
        const QString& t = e.name;
        const QString uOld = uidSQL(e, QStringLiteral("OLD"));
        sql += QStringLiteral("CREATE TRIGGER IF NOT EXISTS sync_") + t + QStringLiteral("_tombstone AFTER DELETE ON ") + t +
               QStringLiteral(" WHEN ") + uOld + QStringLiteral(" IS NOT NULL BEGIN\n    ") +
               keepLatest(QStringLiteral("sync_tombstone"),
                          QStringLiteral("VALUES ('") + t + QStringLiteral("', ") + uOld + QStringLiteral(", ") + nowSQL +
                              QStringLiteral(")")) +
               QStringLiteral("\nEND;\n");
    }
    // The rows keyed by an activity go with it (foreign-key cascade), when their own
    // triggers can no longer name it: the activity names them just before it goes,
    // so that their deletion is kept and sent like any other.
    for (const SyncEntity& e : SyncEntity::all()) {
        if (e.key != SyncEntity::Key::activity)
            continue;
        const QString& t = e.name;
        const QString present = QStringLiteral("OLD.uid IS NOT NULL AND EXISTS (SELECT 1 FROM ") + t +
                                QStringLiteral(" WHERE activity_id = OLD.id)");
        sql += QStringLiteral("CREATE TRIGGER IF NOT EXISTS sync_activity_") + t +
               QStringLiteral("_goes BEFORE DELETE ON activity BEGIN\n    ") +
               keepLatest(QStringLiteral("sync_tombstone"), QStringLiteral("SELECT '") + t + QStringLiteral("', OLD.uid, ") +
                                                                nowSQL + QStringLiteral(" WHERE ") + present) +
               QStringLiteral("\n    ") + queue(t, QStringLiteral("OLD.uid"), "1", present) + QStringLiteral("\nEND;\n");
    }
    db.execute(sql);
}

void ensureQueueWrites(Database& db) {
    db.transaction([&] {
        const auto old = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                                 "AND name LIKE 'sync%' AND sql LIKE '%OR REPLACE INTO sync%'"),
                                  {}, [](const Row& r) { return r.text(0, QString()); });
        if (old.empty())
            return;
        const QSet<QString> dropped(old.begin(), old.end());
        for (QString name : old)
            db.execute(QStringLiteral("DROP TRIGGER \"") + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                       QStringLiteral("\""));
        for (const SyncEntity& e : SyncEntity::all()) {
            const QString head = QStringLiteral("sync_") + e.name;
            if (dropped.contains(head + QStringLiteral("_insert")))
                db.execute(insertTrigger(e));
            if (dropped.contains(head + QStringLiteral("_update")))
                db.execute(updateTrigger(e));
            if (dropped.contains(head + QStringLiteral("_delete")))
                db.execute(deleteTrigger(e));
        }
        // The ones that keep deletions are made again by their own step.
        ensureTombstones(db);
    });
}

}  // namespace SyncSchema
