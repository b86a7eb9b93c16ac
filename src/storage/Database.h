#pragma once
#include "storage/DatabaseError.h"
#include "storage/SQLValue.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class LogCopier;

// A view of the current result row, valid only inside a decoder.
class Row {
public:
    explicit Row(sqlite3_stmt* stmt) : stmt_(stmt) {}
    std::int64_t int64(int column) const;
    double real(int column) const;
    std::optional<QString> text(int column) const;
    // The column's UTF-8 bytes as SQLite holds them, valid until the next step;
    // none for NULL.
    std::optional<std::string_view> utf8(int column) const;
    QString text(int column, const QString& fallback) const;
    std::optional<std::int64_t> optionalInt64(int column) const;
    std::optional<double> optionalReal(int column) const;
    bool isNull(int column) const;
    // SQLite's storage class of the column (SQLITE_INTEGER … SQLITE_NULL).
    int type(int column) const;
    int columnCount() const;

private:
    sqlite3_stmt* stmt_;
};

// One row of a table dump, in the table's column order; NULL and BLOB read as
// an invalid QVariant.
using DumpRow = std::vector<std::pair<QString, QVariant>>;

// The program's one SQLite connection. No queue, no lock: it belongs to the
// main thread and every store shares it. Compiled statements are kept by their
// text and reused (reset, bindings cleared) so a store's hot statements are
// compiled once per connection, not once per call.
class Database {
public:
    static constexpr std::int64_t schemaVersion = 9;

    // The database file: $ORVALIE_DB, else ~/.local/share/Orvalie/orvalie.sqlite
    // (~/.local/share/Orvalie-dev/orvalie-dev.sqlite for a development build).
    static QString defaultURL();

    // Opens, creates and migrates. Throws DatabaseError or NewerDatabaseError.
    // `migrateTo` stops the ladder early, to make files of older versions.
    // Anything but a regular file or a missing path is refused before SQLite
    // sees it, and so is a connection that could only read: every write of the
    // session would fail.
    explicit Database(const QString& path, std::int64_t migrateTo = schemaVersion);
    // A second connection that only reads a file the program already opened
    // (long reads on a worker thread): no migration, no pending restore, no
    // write. It must stay on one thread at a time.
    struct ReadOnly {};
    Database(const QString& path, ReadOnly);
    // A second connection that writes, for a pass over the whole history on a
    // worker thread (a few hundred rows to a short transaction): no migration,
    // no pending restore, never creates the file. Its commits do not wait for
    // the disk (the log keeps the file whole, and the next commit of the
    // program's own connection writes them for good) and it copies the log
    // into the file itself, on its own thread. It must stay on one thread at a time.
    struct Writer {};
    Database(const QString& path, Writer);
    ~Database();
    bool readOnly() const { return readOnly_; }
    // Statements of this connection stop with a DatabaseError soon after the
    // flag is set (a worker's read that nobody waits for any more); none to stop
    // watching. The flag must outlive the connection or the next call.
    void stopWhen(const std::atomic<bool>* flag);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }

    // Expires when this connection is destroyed: an object that may outlive it
    // (a workspace's clean-up of its temporary triggers) checks it first.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

    // Called the first time a statement meets each lasting fault (read-only,
    // full, damaged), from inside the failing call; the owner tells the user
    // once instead of once per write. Other failures never call it.
    std::function<void(const DatabaseError&)> onFault;
    // Called once a new row commits again after a read-only or full fault (space
    // freed, the file writable again), from inside that call; the next such
    // fault is told again. Damage is never taken back.
    std::function<void()> onRecovered;

    // SQLite's quick check of every page: none when the file is sound, else
    // the first problems it names. A file too damaged to be read throws.
    std::optional<QString> damage();

    // One or several statements without results.
    void execute(const QString& sql);

    // The one reading operation: every row goes through `decode`, in order.
    template <class F>
    auto query(const QString& sql, const std::vector<SQLValue>& params, F decode)
        -> std::vector<decltype(decode(std::declval<const Row&>()))> {
        using T = decltype(decode(std::declval<const Row&>()));
        std::vector<T> out;
        forEachRow(sql, params, [&](const Row& row) { out.push_back(decode(row)); });
        return out;
    }
    void forEachRow(const QString& sql, const std::vector<SQLValue>& params,
                    const std::function<void(const Row&)>& visit);

    // One statement that must run to completion; returns the last inserted row id.
    std::int64_t run(const QString& sql, const std::vector<SQLValue>& params = {});

    // Runs `each` over [0, size) in runs of 64, 32, … 1 rows, for statements
    // that write several rows at once: powers of two keep such statements few
    // in the cache.
    static void inRuns(std::size_t size, const std::function<void(std::size_t at, std::size_t count)>& each);

    // Whether a transaction is open on this connection.
    bool inTransaction() const;

    // The connection that opened the file copies its log into the file on a
    // pool thread, never inside one of its own commits: that copy of a big log
    // (after a long series of writes, or another connection's) would hold the
    // thread for a long moment, waiting on the disk. A commit that leaves the
    // log at autoCheckpoint() pages or more asks for it. During a long series
    // of writes the holder asks between its slices instead: the first hold
    // turns the asking off, the last release turns it back on, so holds that
    // overlap never leave it off.
    void holdCheckpoints();
    void releaseCheckpoints();
    // Log pages after which a commit has the log copied (0: never, while held).
    int autoCheckpoint() const;

    // What a checkpoint did: frames in the log, frames now copied into the file.
    struct Checkpoint {
        int logFrames = 0;
        int copiedFrames = 0;
    };
    // A passive checkpoint from a connection of its own, for a worker thread:
    // it never waits for the writer and never makes the file, but waits up to
    // checkpointPatienceMs for another connection's checkpoint to end. None when
    // the file could not be opened or checkpointed.
    static std::optional<Checkpoint> checkpoint(const QString& path);
    static constexpr int checkpointPatienceMs = 30000;
    // The commits of a long series of writes do not wait for the disk either,
    // but the last, made after the release: the log keeps the file consistent,
    // and a power cut loses at most the last writes; the last commit's wait
    // writes every one before it. Holds nest; never throws.
    void holdSync();
    void releaseSync();
    // Whether the file lives on disk (not in memory), so another connection can reach it.
    bool onDisk() const;

    // Number of rows the last statement changed.
    int changes() const;

    // Every row of one of the program's own tables, in column order.
    std::vector<DumpRow> dump(const QString& table);
    static const QStringList& tableNames();

    // BEGIN, the work, COMMIT; ROLLBACK and rethrow on the first error. A failed
    // BEGIN is thrown without a rollback. Never nested.
    void transaction(const std::function<void()>& work);

    std::int64_t userVersion();

    // How many statements this connection compiled since it opened (the cache
    // keeps this from growing with every call).
    std::int64_t compiledStatements() const { return compiled_; }

private:
    struct Statement;
    struct StatementCache;
    Statement prepare(const QString& sql, const std::vector<SQLValue>& params);
    // A statement done with: reset and kept for its text, or finalized.
    void release(QString sql, sqlite3_stmt* stmt);
    // The connection's last error, told to onFault when it is a lasting one.
    DatabaseError failure(int rc);
    void report(const DatabaseError& error);
    // After a statement that succeeded: a committed insertion since the last
    // refused write ends the fault.
    void noteSuccess();
    void open(std::int64_t migrateTo);
    void refuseReadOnly();
    void closeHandle();
    void migrate(std::int64_t target);
    // Waits for another connection's write lock in short naps, 2000 ms in all.
    static int busy(void* self, int count);
    // After each commit of the program's own connection.
    static int committed(void* self, sqlite3* db, const char* schema, int pages);

    QString path_;
    bool readOnly_ = false;
    sqlite3* db_ = nullptr;
    std::set<DatabaseError::Fault> reported_;
    bool faultPending_ = false;        // a read-only or full fault not yet over
    bool insertedSinceFault_ = false;  // a row inserted since the last refused write
    std::unique_ptr<StatementCache> cache_;
    std::int64_t compiled_ = 0;
    int checkpointHolds_ = 0;
    int autoCheckpoint_ = 0;  // set when the hook is installed
    std::unique_ptr<LogCopier> aside_;
    std::int64_t busySince_ = 0;  // steady nanoseconds: when the current wait began
    int syncHolds_ = 0;
    std::optional<std::int64_t> syncBefore_;  // the level taken back after the holds
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};
