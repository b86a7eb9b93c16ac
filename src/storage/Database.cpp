#include "storage/Database.h"

#include "import/Backups.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <sqlite3.h>

#include <filesystem>
#include <system_error>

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

// Owns a compiled statement and finalizes it on every path.
struct Database::Statement {
    sqlite3_stmt* stmt = nullptr;
    explicit Statement(sqlite3_stmt* s) : stmt(s) {}
    Statement(Statement&& o) noexcept : stmt(std::exchange(o.stmt, nullptr)) {}
    ~Statement() {
        if (stmt)
            sqlite3_finalize(stmt);
    }
};

DatabaseError Database::lastError() const {
    const char* msg = db_ ? sqlite3_errmsg(db_) : nullptr;
    if (!msg || !*msg)
        return DatabaseError(QStringLiteral("erreur inconnue"));
    return DatabaseError(QString::fromUtf8(msg));
}

Database::Statement Database::prepare(const QString& sql, const std::vector<SQLValue>& params) {
    if (!db_)
        throw DatabaseError(QStringLiteral("erreur inconnue"));
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &raw, nullptr);
    Statement st(raw);
    if (rc != SQLITE_OK || !raw)
        throw lastError();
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
            throw lastError();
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
    const QString file = AppIdentity::isOwn() ? QStringLiteral("orvalie.sqlite") : QStringLiteral("orvalie-dev.sqlite");
    return QDir(base).filePath(QStringLiteral("Orvalie/") + file);
}

Database::Database(const QString& path, std::int64_t migrateTo) : path_(path) {
    // The folder first: a failure there is the file system's, and nothing else happened.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path.toStdString()).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    if (ec)
        throw DatabaseError(QString::fromStdString(ec.message()));

    Backups::applyPendingRestore(path, Clock::shared().now());

    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        if (db_) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
        throw DatabaseError(QCoreApplication::translate("Database", "Impossible d'ouvrir la base : %1").arg(path));
    }
    try {
        sqlite3_busy_timeout(db_, 2000);
        const std::int64_t version = userVersion();
        if (version > schemaVersion) {
            sqlite3_close(db_);
            db_ = nullptr;
            qCCritical(logDatabase, "Base d'une version plus récente de Orvalie (%lld) : non ouverte",
                       static_cast<long long>(version));
            throw NewerDatabaseError(version);
        }
        execute(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;"));
        migrate(migrateTo);
    } catch (...) {
        if (db_) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
        throw;
    }
    qCInfo(logDatabase, "Base ouverte : %s", qUtf8Printable(path));
}

Database::Database(const QString& path, ReadOnly) : path_(path) {
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        if (db_) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
        throw DatabaseError(QCoreApplication::translate("Database", "Impossible d'ouvrir la base : %1").arg(path));
    }
    // WAL lets this connection read while the recorder writes; a checkpoint may
    // still hold it a moment.
    sqlite3_busy_timeout(db_, 2000);
}

Database::~Database() {
    if (db_)
        sqlite3_close(db_);
}

std::int64_t Database::userVersion() {
    std::int64_t version = 0;
    forEachRow(QStringLiteral("PRAGMA user_version"), {}, [&](const Row& r) { version = r.int64(0); });
    return version;
}

void Database::migrate(std::int64_t target) { Schema::migrate(*this, target); }

// ---- Operations ---------------------------------------------------------------

void Database::execute(const QString& sql) {
    if (!db_)
        throw DatabaseError(QStringLiteral("erreur inconnue"));
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        QString text = message ? QString::fromUtf8(message) : QString();
        sqlite3_free(message);
        if (text.isEmpty())
            text = QStringLiteral("erreur inconnue");
        throw DatabaseError(text);
    }
    sqlite3_free(message);
}

void Database::forEachRow(const QString& sql, const std::vector<SQLValue>& params,
                          const std::function<void(const Row&)>& visit) {
    Statement st = prepare(sql, params);
    const Row row(st.stmt);
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
        visit(row);
    if (rc != SQLITE_DONE)
        throw lastError();
}

std::int64_t Database::run(const QString& sql, const std::vector<SQLValue>& params) {
    Statement st = prepare(sql, params);
    if (sqlite3_step(st.stmt) != SQLITE_DONE)
        throw lastError();
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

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
        throw lastError();
    return rows;
}

void Database::transaction(const std::function<void()>& work) {
    execute(QStringLiteral("BEGIN"));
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
