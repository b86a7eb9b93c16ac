#pragma once
#include "classification/Rule.h"
#include "storage/Category.h"
#include "storage/Project.h"

#include <QByteArray>
#include <vector>

class Database;

// The day digests kept in the database file across launches. Like the indexes,
// they live outside the numbered schema steps: the table and its triggers are
// made again whenever missing, and they are never part of a dump or an export.
// The triggers are in the file, so whatever connection writes an activity, an
// assignment or a billing mark (this program, another process, a sync, an
// import) drops the digests of the days that row covers, in the same
// transaction. What the triggers cannot see, the categories, rules and
// projects that classify and the time zone that cuts the days, makes the
// basis stored with each digest: a digest of another basis is never read.
namespace DigestStore {

// Makes the table and its triggers when missing; a table found without one of
// its triggers is emptied, since writes may have gone by unseen. Throws
// DatabaseError (a file that cannot be written).
// Beside it, the count of writes: every write of an activity, an assignment
// or a billing mark moves it, whatever connection makes it (table
// day_digest_writes, column n). A connection that counts its own writes tells
// from it whether another one wrote there, which PRAGMA data_version does not
// tell apart from a commit that wrote only elsewhere (the search index's fill).
void ensure(Database& db);

// A fingerprint of what classifies the days and where they are cut (hexadecimal).
QByteArray basis(const std::vector<Category>& categories, const std::vector<Rule>& rules,
                 const std::vector<Project>& projects);

struct Kept {
    double day = 0;   // the start of the day
    double next = 0;  // the start of the following day
    QByteArray body;  // DayDigest::encode()
};
// The digests of this basis. Throws DatabaseError.
std::vector<Kept> load(Database& db, const QByteArray& basis);
// Stores digests of this basis, replacing any of the same days; inside the
// caller's transaction when there is one, else in one of its own. Throws DatabaseError.
void save(Database& db, const QByteArray& basis, const std::vector<Kept>& digests);

}  // namespace DigestStore
