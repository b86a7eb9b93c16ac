#pragma once
#include "storage/SyncEntity.h"

#include <QString>

class Database;

// Schema step 9: the sync tables, identity and modification columns, unique
// indexes and the triggers that queue every local change in the outbox.
namespace SyncSchema {
// Runs inside the ladder's transaction; issues no BEGIN or COMMIT.
void migrate(Database& db);
QString triggers(const SyncEntity& entity);
// The stamps a writer may give a new row itself (the change time, a random
// identity, this machine), as columns and SQL values to append to its INSERT:
// the insert trigger then has nothing left to write while nothing is sent.
QString stampColumns(const SyncEntity& entity);
QString stampValues(const SyncEntity& entity);
QString uidSQL(const SyncEntity& entity, const QString& alias);
void backfill(const SyncEntity& entity, Database& db);
// Outside the numbered steps: the deletions kept whatever the sync state
// (entity, uid, time of deletion), so that an older save received later never
// brings a deleted row back. A row made again under the same identity is newer
// than its tombstone, which is then only read while the row is absent. The rows
// keyed by an activity that go with it are kept (and queued) as deleted too.
// Idempotent; run at every opening once step 9 is in.
void ensureTombstones(Database& db);
// Outside the numbered steps: insert triggers of older files that stamp and
// queue every row are replaced by ones that skip rows already stamped while
// nothing is sent. Idempotent; run at every opening once step 9 is in.
void ensureInsertGuards(Database& db);
// Outside the numbered steps: triggers of older files that queue with INSERT OR
// REPLACE, which fails or drops the entry under an upsert or another conflict
// clause of the writing statement, are replaced by ones that keep the latest
// entry whatever that statement says. Idempotent; run at every opening once
// step 9 is in, before the two above.
void ensureQueueWrites(Database& db);
}
