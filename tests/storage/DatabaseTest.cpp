#include "FileWrites.h"
#include "TempDatabase.h"
#include "platform/AppIdentity.h"
#include "storage/Database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace {

QByteArray digest(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST(Database, createsFolderChainAndMigrates) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/c/orvalie.sqlite"));
    Database db(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(db.userVersion(), 9);
    auto journal = db.query(QStringLiteral("PRAGMA journal_mode"), {}, [](const Row& r) { return r.text(0, {}); });
    EXPECT_EQ(journal.at(0), QStringLiteral("wal"));
    auto fk = db.query(QStringLiteral("PRAGMA foreign_keys"), {}, [](const Row& r) { return r.int64(0); });
    EXPECT_EQ(fk.at(0), 1);
}

TEST(Database, folderThatCannotBeCreatedIsAnError) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(Database(dir.filePath(QStringLiteral("file/sub/o.sqlite"))), DatabaseError);
}

TEST(Database, newerFileIsRefusedAndLeftUntouched) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("newer.sqlite"));
    {
        TempDatabase seed;  // a real file, then marked as written by a newer program
        seed.db().execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE;"));
        seed.db().execute(QStringLiteral("PRAGMA user_version = 10"));
        ASSERT_TRUE(QFile::copy(seed.path(), path));
    }
    const QByteArray before = digest(path);
    try {
        Database db(path);
        FAIL() << "opened a newer file";
    } catch (const NewerDatabaseError& e) {
        EXPECT_EQ(e.version(), 10);
        EXPECT_EQ(e.description(), QStringLiteral("schema 10 > 9"));
    }
    EXPECT_EQ(digest(path), before);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")) && QFile(path + QStringLiteral("-wal")).size() > 0);
}

TEST(Database, currentFileIsOpenedWithoutWrites) {
    TempDatabase t;
    t.db().execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const auto changesBefore = t.db().query(QStringLiteral("SELECT total_changes()"), {}, [](const Row& r) { return r.int64(0); });
    Database& again = t.reopen();
    const auto changes = again.query(QStringLiteral("SELECT total_changes()"), {}, [](const Row& r) { return r.int64(0); });
    EXPECT_EQ(changes.at(0), 0);
    EXPECT_EQ(again.userVersion(), 9);
    (void)changesBefore;
}

TEST(Database, operations) {
    TempDatabase t;
    Database& db = t.db();
    const std::int64_t id = db.run(QStringLiteral("INSERT INTO client (name, color) VALUES (?, ?)"),
                                   {QStringLiteral("Nord"), QStringLiteral("teal")});
    EXPECT_GT(id, 0);

    // A statement that yields a row is not a write.
    EXPECT_THROW(db.run(QStringLiteral("SELECT 1")), DatabaseError);

    // Unbound placeholders read as NULL; surplus parameters are refused.
    auto nulls = db.query(QStringLiteral("SELECT ? IS NULL, ? IS NULL"), {SQLValue(1)},
                          [](const Row& r) { return std::pair(r.int64(0), r.int64(1)); });
    EXPECT_EQ(nulls.at(0).first, 0);
    EXPECT_EQ(nulls.at(0).second, 1);
    EXPECT_THROW(db.query(QStringLiteral("SELECT ?"), {SQLValue(1), SQLValue(2)}, [](const Row&) { return 0; }),
                 DatabaseError);

    // Texts travel unchanged, quotes and accents included.
    const QString odd = QStringLiteral("l'été \"chaud\"; DROP TABLE client; --");
    db.run(QStringLiteral("INSERT INTO client (name) VALUES (?)"), {odd});
    auto names = db.query(QStringLiteral("SELECT name FROM client WHERE name = ?"), {odd},
                          [](const Row& r) { return r.text(0, {}); });
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], odd);

    EXPECT_THROW(db.execute(QStringLiteral("SELEKT")), DatabaseError);
    db.execute(QStringLiteral("BEGIN"));
    try {
        db.execute(QStringLiteral("BEGIN"));
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("within a transaction"))) << e.what();
    }
    db.execute(QStringLiteral("ROLLBACK"));
}

// Compiled statements are kept by their text: each must behave as a freshly
// compiled one, whatever the previous use left behind.
TEST(Database, keptStatementsBehaveAsFreshOnes) {
    TempDatabase t;
    Database& db = t.db();
    const QString insert = QStringLiteral("INSERT INTO client (name, color) VALUES (?, ?)");
    const QString names = QStringLiteral("SELECT name FROM client ORDER BY id");
    const auto readNames = [&](Database& on) {
        return on.query(names, {}, [](const Row& r) { return r.text(0, {}); });
    };

    db.run(insert, {QStringLiteral("A"), QStringLiteral("teal")});
    const std::int64_t compiled = db.compiledStatements();
    db.run(insert, {QStringLiteral("B"), QStringLiteral("teal")});
    EXPECT_EQ(db.compiledStatements(), compiled) << "the same text compiled again";

    // Bindings of the previous use never leak into the next one.
    const auto nulls = [&](std::vector<SQLValue> params) {
        return db.query(QStringLiteral("SELECT ? IS NULL, ? IS NULL"), params,
                        [](const Row& r) { return std::pair(r.int64(0), r.int64(1)); })
            .at(0);
    };
    using Nulls = std::pair<std::int64_t, std::int64_t>;
    EXPECT_EQ(nulls({SQLValue(1), SQLValue(2)}), Nulls(0, 0));
    EXPECT_EQ(nulls({SQLValue(1)}), Nulls(0, 1));

    // A step that failed leaves the statement usable.
    db.run(QStringLiteral("CREATE UNIQUE INDEX test_client_name ON client(name)"));
    EXPECT_THROW(db.run(insert, {QStringLiteral("A"), QStringLiteral("teal")}), DatabaseError);
    db.run(insert, {QStringLiteral("C"), QStringLiteral("teal")});

    // The same text read again from inside its own rows, and a read stopped by
    // an exception from its visitor.
    QStringList nested;
    db.forEachRow(names, {}, [&](const Row& outer) {
        for (const QString& inner : readNames(db))
            nested << outer.text(0, {}) + inner;
    });
    EXPECT_EQ(nested.size(), 9);
    EXPECT_THROW(db.forEachRow(names, {}, [](const Row&) { throw std::runtime_error("stop"); }), std::runtime_error);
    EXPECT_EQ(readNames(db), (std::vector<QString>{"A", "B", "C"}));

    // A kept read holds no snapshot: another connection's write is seen.
    {
        Database other(t.path());
        other.run(insert, {QStringLiteral("D"), QStringLiteral("teal")});
    }
    EXPECT_EQ(readNames(db).size(), 4u);

    // A schema change reaches a kept statement.
    db.run(QStringLiteral("INSERT INTO pause (start) VALUES (1)"));
    const auto columns = [&] {
        int n = 0;
        db.forEachRow(QStringLiteral("SELECT * FROM pause"), {}, [&](const Row& r) { n = r.columnCount(); });
        return n;
    };
    const int before = columns();
    db.run(QStringLiteral("ALTER TABLE pause ADD COLUMN test_extra TEXT"));
    EXPECT_EQ(columns(), before + 1);
}

// Kept statements never keep the file open: a clean close removes the journal.
TEST(Database, closingWithKeptStatementsClosesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvalie.sqlite"));
    {
        Database db(path);
        db.run(QStringLiteral("INSERT INTO client (name) VALUES (?)"), {QStringLiteral("A")});
        (void)db.query(QStringLiteral("SELECT name FROM client"), {}, [](const Row& r) { return r.text(0, {}); });
        ASSERT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
    }
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
}

TEST(Database, transactionRollsBackOnFirstError) {
    TempDatabase t;
    Database& db = t.db();
    EXPECT_THROW(db.transaction([&] {
        db.run(QStringLiteral("INSERT INTO client (name) VALUES ('A')"));
        db.run(QStringLiteral("INSERT INTO nowhere VALUES (1)"));
    }),
                 DatabaseError);
    auto count = db.query(QStringLiteral("SELECT COUNT(*) FROM client"), {}, [](const Row& r) { return r.int64(0); });
    EXPECT_EQ(count.at(0), 0);
}

// A long write in slices holds back the copies of the log its commits ask for and its
// waits for the disk; another connection copies the log into the file
// meanwhile; the holds nest and their end takes both settings back.
TEST(Database, slicedWritesHoldCheckpointsAndSync) {
    TempDatabase t;
    Database& db = t.db();
    const auto pragma = [&](const char* name) {
        return db.query(QStringLiteral("PRAGMA ") + QLatin1String(name), {}, [](const Row& r) { return r.int64(0); }).at(0);
    };
    const std::int64_t sync = pragma("synchronous"), autoCheckpoint = db.autoCheckpoint();
    ASSERT_GT(autoCheckpoint, 0);
    for (int i = 0; i < 2; ++i) {
        db.holdCheckpoints();
        db.holdSync();
    }
    EXPECT_EQ(db.autoCheckpoint(), 0);
    EXPECT_EQ(pragma("synchronous"), std::min<std::int64_t>(sync, 1));
    const qint64 before = QFileInfo(t.path()).size();
    // Twice the pages after which the connection would copy the log itself.
    db.execute(QStringLiteral("CREATE TABLE big (x BLOB)"));
    for (int i = 0; i < 20; ++i)
        db.transaction([&] {
            db.run(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < ? - 1) "
                                  "INSERT INTO big SELECT randomblob(4000) FROM k"),
                   {autoCheckpoint / 10});
        });
    EXPECT_LT(QFileInfo(t.path()).size(), before + 1024 * 1024) << "copied into the file while held";

    db.releaseCheckpoints();
    db.releaseSync();
    EXPECT_EQ(db.autoCheckpoint(), 0) << "one hold is left";
    ASSERT_TRUE(Database::checkpoint(t.path()));
    EXPECT_GT(QFileInfo(t.path()).size(), before + autoCheckpoint * 4000 * 3 / 2);
    db.releaseCheckpoints();
    db.releaseSync();
    EXPECT_EQ(db.autoCheckpoint(), autoCheckpoint);
    EXPECT_EQ(pragma("synchronous"), sync);
    // More releases than holds change nothing.
    db.releaseCheckpoints();
    db.releaseSync();
    EXPECT_EQ(db.autoCheckpoint(), autoCheckpoint);

    EXPECT_FALSE(Database::checkpoint(t.folder() + QStringLiteral("/missing.sqlite")));
}

// The program's connection never copies its log into the file itself, not
// even the long log a worker's read kept from being copied: a thread of the
// pool does, beside it.
TEST(Database, theProgramsConnectionLeavesTheLogToAnotherThread) {
    FileWrites writes;
    {
        TempDatabase t;
        Database& db = t.db();
        db.execute(QStringLiteral("CREATE TABLE big (x BLOB)"));
        // A long read on a worker's connection, begun before the writes.
        Database reader(t.path(), Database::ReadOnly{});
        reader.execute(QStringLiteral("BEGIN"));
        reader.forEachRow(QStringLiteral("SELECT COUNT(*) FROM big"), {}, [](const Row&) {});
        const Qt::HANDLE here = QThread::currentThreadId();
        writes.clear();
        // Twice the pages after which SQLite copies the log itself.
        for (int i = 0; i < 20; ++i)
            db.transaction([&] {
                db.run(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 99) "
                                      "INSERT INTO big SELECT randomblob(4000) FROM k"));
            });
        QThreadPool::globalInstance()->waitForDone();
        reader.execute(QStringLiteral("COMMIT"));
        // The next commit here, with the whole log still to copy.
        db.run(QStringLiteral("INSERT INTO big VALUES (randomblob(10))"));
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_EQ(writes.count(FileWrites::File::database, false, here), 0) << "the log was copied on this thread";
        EXPECT_EQ(writes.count(FileWrites::File::database, true, here), 0);
        EXPECT_GT(writes.count(FileWrites::File::database, false, here, false), 0) << "nothing was copied aside";
        const std::optional<Database::Checkpoint> left = Database::checkpoint(t.path());
        ASSERT_TRUE(left);
        EXPECT_EQ(left->copiedFrames, left->logFrames) << "left in the log";
    }
}

// A copy of the log asked for while another connection's checkpoint runs is
// made once that one ends: SQLite refuses a second checkpoint at once, and the
// frames written since the first began would otherwise stay in the log until
// the next commit, or for good after the last.
TEST(Database, aCopyAskedDuringAnotherCheckpointIsMadeAfterIt) {
    FileWrites writes;
    {
        TempDatabase t;
        Database& db = t.db();
        db.execute(QStringLiteral("CREATE TABLE big (x BLOB)"));
        // More pages than a commit leaves before it asks for a copy, none asked yet.
        db.holdCheckpoints();
        for (int i = 0; i < 20; ++i)
            db.transaction([&] {
                db.run(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 99) "
                                      "INSERT INTO big SELECT randomblob(4000) FROM k"));
            });
        db.releaseCheckpoints();
        // Another connection's checkpoint, held midway through its copy.
        writes.hold(QByteArrayLiteral("orvalie.sqlite"));
        Qt::HANDLE other = nullptr;
        std::unique_ptr<QThread> checkpointing(QThread::create([&] {
            other = QThread::currentThreadId();
            Database::checkpoint(t.path());
        }));
        checkpointing->start();
        EXPECT_TRUE(writes.waitHeld(120000));
        // The next commit here asks for a copy, which meets the one held.
        db.run(QStringLiteral("INSERT INTO big VALUES (randomblob(10))"));
        EXPECT_TRUE(writes.waitCheckpointRefused(120000));
        writes.release();
        checkpointing->wait();
        QThreadPool::globalInstance()->waitForDone();
        const Qt::HANDLE here = QThread::currentThreadId();
        EXPECT_GT(writes.count(FileWrites::File::database, false, here, false) -
                      writes.count(FileWrites::File::database, false, other),
                  0)
            << "what the other checkpoint left was not copied";
    }
}

TEST(Database, dumpKeepsColumnOrderAndTypes) {
    TempDatabase t;
    Database& db = t.db();
    EXPECT_TRUE(db.dump(QStringLiteral("client")).empty());
    db.run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Nord', NULL)"));
    db.run(QStringLiteral("INSERT INTO sync_record (name, entity, uid, system) VALUES ('n', 'client', 'u', x'00ff')"));
    const auto rows = db.dump(QStringLiteral("client"));
    ASSERT_EQ(rows.size(), 1u);
    QStringList columns;
    for (const auto& [name, value] : rows[0])
        columns << name;
    EXPECT_EQ(columns, (QStringList{"id", "name", "color", "uid", "modified"}));
    EXPECT_EQ(rows[0][1].second.toString(), QStringLiteral("Nord"));
    EXPECT_FALSE(rows[0][2].second.isValid());
    EXPECT_EQ(rows[0][4].second.typeId(), QMetaType::Double);
    const auto blob = db.dump(QStringLiteral("sync_record"));
    EXPECT_FALSE(blob.at(0).at(3).second.isValid());
}

TEST(Database, dumpRefusesUnknownTables) {
    TempDatabase t;
    EXPECT_THROW(t.db().dump(QStringLiteral("client; DROP TABLE activity")), DatabaseError);
    EXPECT_THROW(t.db().dump(QStringLiteral("sqlite_master")), DatabaseError);
}

TEST(Database, defaultLocationFollowsEnvironment) {
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("ORVALIE_DB");
    qputenv("ORVALIE_DB", dir.filePath(QStringLiteral("elsewhere/o.sqlite")).toLocal8Bit());
    EXPECT_EQ(Database::defaultURL(), dir.filePath(QStringLiteral("elsewhere/o.sqlite")));
    qunsetenv("ORVALIE_DB");
    // Each identity has its own folder, so their backups and restore markers never meet.
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::developmentId));
    EXPECT_TRUE(Database::defaultURL().endsWith(QStringLiteral("/Orvalie-dev/orvalie-dev.sqlite")));
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));
    EXPECT_TRUE(Database::defaultURL().endsWith(QStringLiteral("/Orvalie/orvalie.sqlite")));
    AppIdentity::overrideRunning(QString());
    qputenv("ORVALIE_DB", saved);
}

}  // namespace
