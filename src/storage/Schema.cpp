#include "storage/Schema.h"

#include "platform/AppIdentity.h"
#include "storage/Database.h"
#include "storage/SyncSchema.h"

namespace {

const char* const step1 = R"SQL(
CREATE TABLE activity (
    id INTEGER PRIMARY KEY,
    start REAL NOT NULL,
    end REAL NOT NULL,
    bundle_id TEXT,
    app_name TEXT NOT NULL,
    title TEXT,
    domain TEXT,
    kind TEXT NOT NULL
);
CREATE INDEX activity_start ON activity(start);
CREATE TABLE client (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    color TEXT
);
CREATE TABLE project (
    id INTEGER PRIMARY KEY,
    client_id INTEGER REFERENCES client(id) ON DELETE SET NULL,
    name TEXT NOT NULL,
    color TEXT,
    billable INTEGER NOT NULL DEFAULT 1,
    rate_kind TEXT NOT NULL DEFAULT 'hour',
    rate_cents INTEGER NOT NULL DEFAULT 0,
    day_hours REAL NOT NULL DEFAULT 7,
    rounding TEXT NOT NULL DEFAULT 'none',
    budget_minutes INTEGER,
    archived INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE category (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    color TEXT,
    is_distraction INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE rule (
    id INTEGER PRIMARY KEY,
    field TEXT NOT NULL,
    pattern TEXT NOT NULL,
    category_id INTEGER REFERENCES category(id) ON DELETE CASCADE,
    project_id INTEGER REFERENCES project(id) ON DELETE CASCADE,
    priority INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE assignment (
    activity_id INTEGER PRIMARY KEY REFERENCES activity(id) ON DELETE CASCADE,
    project_id INTEGER REFERENCES project(id) ON DELETE SET NULL,
    category_id INTEGER REFERENCES category(id) ON DELETE SET NULL,
    source TEXT NOT NULL
);
CREATE TABLE focus_session (
    id INTEGER PRIMARY KEY,
    start REAL NOT NULL,
    planned_end REAL NOT NULL,
    end REAL,
    project_id INTEGER REFERENCES project(id) ON DELETE SET NULL,
    outcome TEXT
);
CREATE TABLE pause (
    id INTEGER PRIMARY KEY,
    start REAL NOT NULL,
    end REAL,
    taken INTEGER NOT NULL DEFAULT 0
);
)SQL";

const char* const step2 = R"SQL(
ALTER TABLE category ADD COLUMN symbol TEXT;
CREATE INDEX rule_field ON rule(field);
)SQL";

const char* const step4 = R"SQL(
ALTER TABLE activity ADD COLUMN path TEXT;
ALTER TABLE activity ADD COLUMN url TEXT;
ALTER TABLE assignment ADD COLUMN note TEXT;
)SQL";

const char* const step5 = R"SQL(
CREATE TABLE billing (
    activity_id INTEGER PRIMARY KEY REFERENCES activity(id) ON DELETE CASCADE,
    status TEXT NOT NULL,
    invoice TEXT,
    at REAL
);
)SQL";

const char* const step6 = R"SQL(
ALTER TABLE rule ADD COLUMN operator TEXT;
ALTER TABLE rule ADD COLUMN conditions TEXT;
ALTER TABLE rule ADD COLUMN hours TEXT;
ALTER TABLE rule ADD COLUMN weekdays TEXT;
)SQL";

const char* const step8 = R"SQL(
ALTER TABLE activity ADD COLUMN import_batch TEXT;
CREATE INDEX activity_import ON activity(import_batch);
CREATE TABLE import_batch (
    id TEXT PRIMARY KEY,
    source TEXT NOT NULL,
    file TEXT,
    at REAL NOT NULL,
    count INTEGER NOT NULL DEFAULT 0
);
)SQL";

QString own() { return QString::fromLatin1(AppIdentity::ownId); }

}  // namespace

namespace Schema {

void runStep(Database& db, int step) {
    switch (step) {
    case 1:
        db.execute(QString::fromUtf8(step1));
        break;
    case 2:
        db.execute(QString::fromUtf8(step2));
        break;
    case 3:
        // The program's own category, only in a catalog that was already seeded
        // (an empty one gets it with the default catalog), and its rule.
        db.run(QStringLiteral(
            "INSERT INTO category (name, color, symbol, is_distraction) "
            "SELECT 'Orvalie', 'vospel', 'timer', 0 "
            "WHERE EXISTS (SELECT 1 FROM category) "
            "AND NOT EXISTS (SELECT 1 FROM category WHERE name = 'Orvalie')"));
        db.run(QStringLiteral(
                   "INSERT INTO rule (field, pattern, category_id) "
                   "SELECT 'app', ?1, id FROM category WHERE name = 'Orvalie' "
                   "AND NOT EXISTS (SELECT 1 FROM rule WHERE pattern = ?1)"),
               {own()});
        break;
    case 4:
        db.execute(QString::fromUtf8(step4));
        break;
    case 5:
        db.execute(QString::fromUtf8(step5));
        break;
    case 6:
        db.execute(QString::fromUtf8(step6));
        break;
    case 7:
        db.run(QStringLiteral("UPDATE category SET name = 'Orvalie' WHERE name = 'Palmeo'"));
        db.run(QStringLiteral("UPDATE rule SET pattern = ? WHERE pattern = ?"),
               {own(), QString::fromLatin1(AppIdentity::legacyId)});
        break;
    case 8:
        db.execute(QString::fromUtf8(step8));
        break;
    case 9:
        SyncSchema::migrate(db);
        break;
    default:
        break;
    }
    db.execute(QStringLiteral("PRAGMA user_version = %1").arg(step));
}

void migrate(Database& db, long long target) {
    std::int64_t version = db.userVersion();
    if (version < 0)
        version = 0;
    for (int step = static_cast<int>(version) + 1; step <= target && step <= Database::schemaVersion; ++step)
        db.transaction([&] { runStep(db, step); });
    if (db.userVersion() >= 9) {
        SyncSchema::ensureQueueWrites(db);
        SyncSchema::ensureTombstones(db);
        SyncSchema::ensureInsertGuards(db);
    }
}

}  // namespace Schema
