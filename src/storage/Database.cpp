#include "storage/Database.h"

#include "import/Backups.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/LogCopier.h"
#include "storage/Schema.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <sqlite3.h>

#include <QHash>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <list>
#include <system_error>
#include <thread>

// ---- Row --------------------------------------------------------------------

std::int64_t Row::int64(int c) const { return sqlite3_column_int64(stmt_, c); }
double Row::real(int c) const { return sqlite3_column_double(stmt_, c); }
bool Row::isNull(int c) const { return sqlite3_column_type(stmt_, c) == SQLITE_NULL; }
int Row::type(int c) const { return sqlite3_column_type(stmt_, c); }
int Row::columnCount() const { return sqlite3_column_count(stmt_); }

std::optional<QString> Row::text(int c) const {
    const auto* bytes = sqlite3_column_text(stmt_, c);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes), sqlite3_column_bytes(stmt_, c));
}

std::optional<std::string_view> Row::utf8(int c) const {
    const auto* bytes = sqlite3_column_text(stmt_, c);
    if (!bytes)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes), std::size_t(sqlite3_column_bytes(stmt_, c)));
}

QString Row::text(int c, const QString& fallback) const { return text(c).value_or(fallback); }

std::optional<std::int64_t> Row::optionalInt64(int c) const {
    if (isNull(c))
        return std::nullopt;
    return int64(c);
}

std::optional<double> Row::optionalReal(int c) const {
    if (isNull(c))
        return std::nullopt;
    return real(c);
}

// ---- Statement ----------------------------------------------------------------

// Owns a compiled statement on every path: gives it back to its connection's
// cache when done, so it is reset (no read transaction left open) and reused.
struct Database::Statement {
    Database* owner = nullptr;
    QString sql;
    sqlite3_stmt* stmt = nullptr;
    Statement(Database* o, QString text, sqlite3_stmt* s) : owner(o), sql(std::move(text)), stmt(s) {}
    Statement(Statement&& o) noexcept
        : owner(o.owner), sql(std::move(o.sql)), stmt(std::exchange(o.stmt, nullptr)) {}
    ~Statement() {
        if (stmt)
            owner->release(std::move(sql), stmt);
    }
};

// Idle statements by their text, the least recently used dropped first. A
// statement is taken out while it runs, so a statement run again from inside
// its own rows (a nested read) compiles a second copy instead of sharing one.
struct Database::StatementCache {
    static constexpr int capacity = 256;
    struct Entry {
        QString sql;
        sqlite3_stmt* stmt;
    };
    std::list<Entry> order;  // most recent first
    QHash<QString, std::list<Entry>::iterator> index;

    sqlite3_stmt* take(const QString& sql) {
        const auto found = index.find(sql);
        if (found == index.end())
            return nullptr;
        sqlite3_stmt* stmt = found.value()->stmt;
        order.erase(found.value());
        index.erase(found);
        return stmt;
    }
    void put(QString sql, sqlite3_stmt* stmt) {
        if (index.contains(sql)) {
            sqlite3_finalize(stmt);
            return;
        }
        order.push_front({std::move(sql), stmt});
        index.insert(order.front().sql, order.begin());
        if (static_cast<int>(order.size()) > capacity) {
            sqlite3_finalize(order.back().stmt);
            index.remove(order.back().sql);
            order.pop_back();
        }
    }
    void clear() {
        for (const Entry& e : order)
            sqlite3_finalize(e.stmt);
        order.clear();
        index.clear();
    }
    ~StatementCache() { clear(); }
};

namespace {

DatabaseError::Fault faultOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_READONLY:
        return DatabaseError::Fault::readOnly;
    case SQLITE_FULL:
        return DatabaseError::Fault::full;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DatabaseError::Fault::damaged;
    default:
        return DatabaseError::Fault::other;
    }
}

QString unknownError() { return QStringLiteral("erreur inconnue"); }

// SQLite's text for its common failures, after a sentence in the program's
// language: the user reads what happened, support still finds SQLite's words.
QString explained(int rc, const QString& original) {
    const char* sentence = nullptr;
    switch (rc & 0xff) {
    case SQLITE_FULL:
        sentence = QT_TRANSLATE_NOOP("Database", "Le disque est plein");
        break;
    case SQLITE_READONLY:
        sentence = QT_TRANSLATE_NOOP("Database", "La base refuse l'écriture");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        sentence = QT_TRANSLATE_NOOP("Database", "La base est endommagée");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        sentence = QT_TRANSLATE_NOOP("Database", "La base est occupée par un autre programme");
        break;
    case SQLITE_IOERR:
        sentence = QT_TRANSLATE_NOOP("Database", "Le disque a refusé une lecture ou une écriture");
        break;
    default:
        return original;
    }
    return QCoreApplication::translate("Database", sentence) + QStringLiteral(" — ") + original;
}

bool lastingUntilWritten(DatabaseError::Fault fault) {
    return fault == DatabaseError::Fault::readOnly || fault == DatabaseError::Fault::full;
}

// "Impossible d'ouvrir la base : <path> (<reason>)".
DatabaseError openingError(const QString& path, const QString& reason,
                           DatabaseError::Fault fault = DatabaseError::Fault::other) {
    return DatabaseError(
        QCoreApplication::translate("Database", "Impossible d'ouvrir la base : %1 (%2)").arg(path, reason), fault);
}

}

DatabaseError Database::failure(int rc) {
    const char* msg = db_ ? sqlite3_errmsg(db_) : nullptr;
    DatabaseError error(explained(rc, msg && *msg ? QString::fromUtf8(msg) : unknownError()), faultOf(rc));
    report(error);
    return error;
}

void Database::report(const DatabaseError& error) {
    // Every refused write moves the mark: only a row inserted and committed after
    // the last refusal says that writing works again. (On a full disk an update
    // in place can still pass while every new row is refused.)
    if (lastingUntilWritten(error.fault())) {
        faultPending_ = true;
        insertedSinceFault_ = false;
    }
    if (error.fault() == DatabaseError::Fault::other || reported_.count(error.fault()))
        return;
    reported_.insert(error.fault());
    qCCritical(logDatabase, "Base en défaut : %s", qUtf8Printable(error.description()));
    if (onFault)
        onFault(error);
}

Database::Statement Database::prepare(const QString& sql, const std::vector<SQLValue>& params) {
    if (!db_)
        throw DatabaseError(unknownError());
    if (!cache_)
        cache_ = std::make_unique<StatementCache>();
    sqlite3_stmt* raw = cache_->take(sql);
    if (!raw) {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(db_, text.constData(), static_cast<int>(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        if (rc != SQLITE_OK || !raw) {
            sqlite3_finalize(raw);
            throw failure(rc);
        }
        ++compiled_;
    }
    Statement st(this, sql, raw);
    const int placeholders = sqlite3_bind_parameter_count(raw);
    if (static_cast<int>(params.size()) > placeholders)
        throw DatabaseError(QStringLiteral("trop de paramètres (%1 pour %2)").arg(params.size()).arg(placeholders));
    int index = 1;
    for (const SQLValue& p : params) {
        int bound = SQLITE_OK;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>) {
                    bound = sqlite3_bind_null(raw, index);
                } else if constexpr (std::is_same_v<V, std::int64_t>) {
                    bound = sqlite3_bind_int64(raw, index, v);
                } else if constexpr (std::is_same_v<V, double>) {
                    bound = sqlite3_bind_double(raw, index, v);
                } else {
                    const QByteArray utf8 = v.toUtf8();
                    bound = sqlite3_bind_text(raw, index, utf8.constData(), static_cast<int>(utf8.size()),
                                              SQLITE_TRANSIENT);
                }
            },
            p.variant());
        if (bound != SQLITE_OK)
            throw failure(bound);
        ++index;
    }
    return st;
}

// ---- Opening ----------------------------------------------------------------

QString Database::defaultURL() {
    const QByteArray env = qgetenv("ORVALIE_DB");
    if (!env.isEmpty())
        return QFileInfo(QString::fromLocal8Bit(env)).absoluteFilePath();
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    // The development identity keeps its own folder: beside the user's database it
    // would share the backups and the restore markers.
    if (!AppIdentity::isOwn())
        return QDir(base).filePath(QStringLiteral("Orvalie-dev/orvalie-dev.sqlite"));
    return QDir(base).filePath(QStringLiteral("Orvalie/orvalie.sqlite"));
}

Database::Database(const QString& path, std::int64_t migrateTo) : path_(path) {
    // The folder first: a failure there is the file system's, and nothing else happened.
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::path(QFile::encodeName(path).toStdString());
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    if (ec)
        throw DatabaseError(QString::fromStdString(ec.message()));

    // A folder or a device is no database, and SQLite would leave a journal beside it.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw openingError(path, QCoreApplication::translate("Database", "pas un fichier ordinaire"));

    Backups::applyPendingRestore(path, Clock::shared().now());

    const QByteArray name = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        QString reason = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        if (const int system = db_ ? sqlite3_system_errno(db_) : 0)
            reason += QStringLiteral(", ") + QString::fromLocal8Bit(std::strerror(system));
        if (db_) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
        throw openingError(path, explained(rc, reason), faultOf(rc));
    }
    try {
        open(migrateTo);
    } catch (const NewerDatabaseError&) {
        closeHandle();
        throw;
    } catch (const DatabaseError& e) {
        closeHandle();
        // A file that refuses writes or reads as damaged is named with the reason.
        if (e.fault() == DatabaseError::Fault::readOnly)
            throw openingError(path,
                               QCoreApplication::translate("Database", "lecture seule, le fichier ou son dossier refuse l'écriture")
                                   + QStringLiteral(" — ") + QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY)),
                               e.fault());
        if (e.fault() != DatabaseError::Fault::other)
            throw openingError(path, e.description(), e.fault());
        throw;
    } catch (...) {
        closeHandle();
        throw;
    }
    qCInfo(logDatabase, "Base ouverte : %s", qUtf8Printable(path));
}

Database::Database(const QString& path, ReadOnly) : path_(path), readOnly_(true) {
    const QByteArray file = QFile::encodeName(path);
    // One thread uses it from start to end: SQLite need not lock around each call.
    if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        if (db_) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
        throw DatabaseError(QCoreApplication::translate("Database", "Impossible d'ouvrir la base : %1 (%2)")
                                .arg(path, QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN))));
    }
    // WAL lets this connection read while the recorder writes; a checkpoint may
    // still hold it a moment.
    sqlite3_busy_timeout(db_, 2000);
}

Database::Database(const QString& path, Writer) : path_(path) {
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(SQLITE_CANTOPEN));
        closeHandle();
        throw openingError(path, reason);
    }
    sqlite3_busy_handler(db_, busy, this);
    try {
        if (sqlite3_db_readonly(db_, "main") == 1)
            throw DatabaseError(explained(SQLITE_READONLY, QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY))),
                                DatabaseError::Fault::readOnly);
        execute(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL;"));
    } catch (...) {
        closeHandle();
        throw;
    }
}

int Database::busy(void* self, int count) {
    // SQLite's own wait naps up to 100 ms at a time: against a worker that
    // writes a few milliseconds at a time it would miss the gaps between them
    // again and again. A nap of a millisecond takes the next gap.
    auto* db = static_cast<Database*>(self);
    const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
    if (count == 0)
        db->busySince_ = now;
    if (std::chrono::steady_clock::duration(now - db->busySince_) >= std::chrono::milliseconds(2000))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

int Database::committed(void* self, sqlite3* handle, const char*, int pages) {
    auto* db = static_cast<Database*>(self);
    if (db->checkpointHolds_ > 0 || db->autoCheckpoint_ <= 0 || pages < db->autoCheckpoint_)
        return SQLITE_OK;
    // Without an application there is no pool: copied here, as SQLite would.
    if (!db->aside_->request(db->path_))
        sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

void Database::open(std::int64_t migrateTo) {
    sqlite3_busy_handler(db_, busy, this);
    const std::int64_t version = userVersion();
    if (version > schemaVersion) {
        qCCritical(logDatabase, "Base d'une version plus récente de Orvalie (%lld) : non ouverte",
                   static_cast<long long>(version));
        throw NewerDatabaseError(version);
    }
    execute(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;"));
    forEachRow(QStringLiteral("PRAGMA wal_autocheckpoint"), {}, [&](const Row& r) { autoCheckpoint_ = int(r.int64(0)); });
    aside_ = std::make_unique<LogCopier>();
    sqlite3_wal_hook(db_, committed, this);
    migrate(migrateTo);
    refuseReadOnly();
}

void Database::refuseReadOnly() {
    // SQLite falls back to reading when the file refuses writes; when only the
    // folder does (no -wal can be made), the first write transaction tells.
    if (sqlite3_db_readonly(db_, "main") == 1)
        throw DatabaseError(explained(SQLITE_READONLY, QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY))),
                            DatabaseError::Fault::readOnly);
    try {
        execute(QStringLiteral("BEGIN IMMEDIATE; ROLLBACK;"));
    } catch (const DatabaseError& e) {
        if (sqlite3_get_autocommit(db_) == 0)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // Another process holding the write lock is no reason to refuse.
        if (e.fault() == DatabaseError::Fault::readOnly)
            throw;
        qCWarning(logDatabase, "Essai d'écriture : %s", qUtf8Printable(e.description()));
    }
}

void Database::release(QString sql, sqlite3_stmt* stmt) {
    // The outcome of the last step was already seen by the caller.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (cache_ && db_)
        cache_->put(std::move(sql), stmt);
    else
        sqlite3_finalize(stmt);
}

void Database::closeHandle() {
    // Kept statements first: SQLite refuses to close a connection that still has any.
    if (cache_)
        cache_->clear();
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

Database::~Database() { closeHandle(); }

void Database::stopWhen(const std::atomic<bool>* flag) {
    if (!db_)
        return;
    if (!flag) {
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        return;
    }
    // Asked every thousand virtual-machine steps: a stale read stops within a
    // fraction of a millisecond, at no measurable cost to a live one.
    const auto stop = [](void* f) { return static_cast<const std::atomic<bool>*>(f)->load() ? 1 : 0; };
    sqlite3_progress_handler(db_, 1000, stop, const_cast<std::atomic<bool>*>(flag));
}

std::int64_t Database::userVersion() {
    std::int64_t version = 0;
    forEachRow(QStringLiteral("PRAGMA user_version"), {}, [&](const Row& r) { version = r.int64(0); });
    return version;
}

void Database::migrate(std::int64_t target) { Schema::migrate(*this, target); }

void Database::noteSuccess() {
    if (!faultPending_ || !insertedSinceFault_ || !db_ || !sqlite3_get_autocommit(db_))
        return;
    faultPending_ = false;
    reported_.erase(DatabaseError::Fault::readOnly);
    reported_.erase(DatabaseError::Fault::full);
    qCInfo(logDatabase, "Écriture de nouveau possible");
    if (onRecovered)
        onRecovered();
}

// ---- Operations ---------------------------------------------------------------

void Database::execute(const QString& sql) {
    if (!db_)
        throw DatabaseError(unknownError());
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        QString text = message ? QString::fromUtf8(message) : QString();
        sqlite3_free(message);
        if (text.isEmpty())
            text = unknownError();
        const DatabaseError error(explained(rc, text), faultOf(rc));
        report(error);
        throw error;
    }
    sqlite3_free(message);
    noteSuccess();
}

void Database::forEachRow(const QString& sql, const std::vector<SQLValue>& params,
                          const std::function<void(const Row&)>& visit) {
    Statement st = prepare(sql, params);
    const Row row(st.stmt);
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
        visit(row);
    if (rc != SQLITE_DONE)
        throw failure(rc);
    noteSuccess();
}

std::int64_t Database::run(const QString& sql, const std::vector<SQLValue>& params) {
    Statement st = prepare(sql, params);
    const int rc = sqlite3_step(st.stmt);
    if (rc != SQLITE_DONE)
        throw failure(rc);
    // A failed insert may leave its row id behind: the statement itself tells.
    if (faultPending_ && sqlite3_changes(db_) > 0 && sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
        insertedSinceFault_ = true;
    noteSuccess();
    return sqlite3_last_insert_rowid(db_);
}

std::optional<QString> Database::damage() {
    QStringList problems;
    forEachRow(QStringLiteral("PRAGMA quick_check"), {}, [&](const Row& r) { problems << r.text(0, QString()); });
    if (problems == QStringList{QStringLiteral("ok")})
        return std::nullopt;
    return problems.mid(0, 3).join(QStringLiteral(" ; "));
}

bool Database::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

int Database::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

int Database::autoCheckpoint() const { return checkpointHolds_ > 0 ? 0 : autoCheckpoint_; }

void Database::holdCheckpoints() { ++checkpointHolds_; }

void Database::releaseCheckpoints() {
    if (checkpointHolds_ > 0)
        --checkpointHolds_;
}

std::optional<Database::Checkpoint> Database::checkpoint(const QString& path) {
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 2000);
    Checkpoint done;
    // A first read opens the log; a checkpoint alone might not.
    int rc = sqlite3_exec(db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    // Another connection's checkpoint has this one refused at once, without the
    // busy wait: what that one leaves (the frames written since it began) would
    // then stay in the log until a later commit, or for good after the last.
    if (rc == SQLITE_OK) {
        const QDeadlineTimer patience(checkpointPatienceMs);
        while ((rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &done.logFrames,
                                               &done.copiedFrames)) == SQLITE_BUSY &&
               !patience.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        return std::nullopt;
    return done;
}

const QStringList& Database::tableNames() {
    static const QStringList names = {
        QStringLiteral("activity"),     QStringLiteral("client"),        QStringLiteral("project"),
        QStringLiteral("category"),     QStringLiteral("rule"),          QStringLiteral("assignment"),
        QStringLiteral("focus_session"), QStringLiteral("pause"),        QStringLiteral("billing"),
        QStringLiteral("import_batch"), QStringLiteral("sync_meta"),     QStringLiteral("sync_outbox"),
        QStringLiteral("sync_record")};
    return names;
}

std::vector<DumpRow> Database::dump(const QString& table) {
    // Only the program's own tables: the name goes into the statement's text.
    if (!tableNames().contains(table))
        throw DatabaseError(QStringLiteral("table inconnue : %1").arg(table));
    std::vector<DumpRow> rows;
    Statement st = prepare(QStringLiteral("SELECT * FROM ") + table, {});
    const int count = sqlite3_column_count(st.stmt);
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        DumpRow row;
        row.reserve(count);
        for (int c = 0; c < count; ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(st.stmt, c));
            QVariant value;
            switch (sqlite3_column_type(st.stmt, c)) {
            case SQLITE_INTEGER:
                value = QVariant::fromValue<qint64>(sqlite3_column_int64(st.stmt, c));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(st.stmt, c);
                break;
            case SQLITE_TEXT:
                value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, c)),
                                          sqlite3_column_bytes(st.stmt, c));
                break;
            default:
                break;  // NULL and BLOB
            }
            row.emplace_back(name, value);
        }
        rows.push_back(std::move(row));
    }
    // A partial table is no dump: the export would claim to be whole.
    if (rc != SQLITE_DONE)
        throw failure(rc);
    return rows;
}

void Database::inRuns(std::size_t size, const std::function<void(std::size_t at, std::size_t count)>& each) {
    std::size_t at = 0;
    while (at < size) {
        std::size_t count = 64;
        while (count > size - at)
            count /= 2;
        each(at, count);
        at += count;
    }
}

void Database::holdSync() {
    if (syncHolds_++ > 0 || !db_)
        return;
    try {
        std::int64_t level = 0;
        forEachRow(QStringLiteral("PRAGMA synchronous"), {}, [&](const Row& r) { level = r.int64(0); });
        if (level > 1) {
            execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
            syncBefore_ = level;
        }
    } catch (const DatabaseError&) {
    }
}

void Database::releaseSync() {
    if (syncHolds_ == 0 || --syncHolds_ > 0 || !db_ || !syncBefore_)
        return;
    try {
        execute(QStringLiteral("PRAGMA synchronous = %1").arg(*syncBefore_));
    } catch (const DatabaseError&) {
    }
    syncBefore_.reset();
}

bool Database::onDisk() const {
    return !path_.isEmpty() && path_ != QLatin1String(":memory:") && !path_.startsWith(QLatin1String("file::memory:"));
}

void Database::transaction(const std::function<void()>& work) {
    // The write lock from the start: a transaction that reads before it writes
    // would fail at its first write, without waiting, when another connection
    // (a worker's) committed meanwhile.
    execute(readOnly_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    try {
        work();
        execute(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError&) {
        }
        throw;
    }
}
