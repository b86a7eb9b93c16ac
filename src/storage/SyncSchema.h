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
QString uidSQL(const SyncEntity& entity, const QString& alias);
void backfill(const SyncEntity& entity, Database& db);
}
