#pragma once

class Database;

// The schema ladder: brings any older file up to the current version, one
// transaction per step, each step recording its version inside its own
// transaction so a failed step leaves the file at the version before it.
namespace Schema {
void migrate(Database& db, long long target);
// Runs one step (1 … 9) inside the caller's transaction.
void runStep(Database& db, int step);
}
