#include "sync/SyncStore.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/Database.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace {

// A row's synced identity, for the outbox statements that read the table without an alias.
QString plainKeyExpression(const SyncEntity& entity) {
    switch (entity.key) {
    case SyncEntity::Key::uid: return QStringLiteral("uid");
    case SyncEntity::Key::activity: return QStringLiteral("(SELECT uid FROM activity WHERE id = activity_id)");
    case SyncEntity::Key::textID: return QStringLiteral("id");
    }
    return QStringLiteral("uid");
}

int rank(const QString& entity) {
    const auto& all = SyncEntity::all();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].name == entity)
            return int(i);
    return 99;
}

QString mergeKey(const SyncRecord& record) { return record.entity + QLatin1Char('/') + record.uid; }

// Rows of an entity found by their synced identity, the key column aliased k:
// through the activity's uid index for the tables keyed by activity, never a scan.
QString rowsByIdentity(const SyncEntity& entity, const QString& condition) {
    switch (entity.key) {
    case SyncEntity::Key::activity:
        return QStringLiteral("FROM %1 t JOIN activity a ON a.id = t.activity_id WHERE a.uid %2").arg(entity.name, condition);
    case SyncEntity::Key::textID: return QStringLiteral("FROM %1 t WHERE t.id %2").arg(entity.name, condition);
    case SyncEntity::Key::uid: break;
    }
    return QStringLiteral("FROM %1 t WHERE t.uid %2").arg(entity.name, condition);
}

QString identityColumn(const SyncEntity& entity) {
    switch (entity.key) {
    case SyncEntity::Key::activity: return QStringLiteral("a.uid");
    case SyncEntity::Key::textID: return QStringLiteral("t.id");
    case SyncEntity::Key::uid: break;
    }
    return QStringLiteral("t.uid");
}

// Statements over many rows at once hold this many rows each.
constexpr std::size_t chunkRows = 250;

QString marks(std::size_t count, const QString& one = QStringLiteral("?")) {
    QStringList out;
    for (std::size_t i = 0; i < count; ++i)
        out << one;
    return out.join(QStringLiteral(", "));
}

template <class T, class F>
void inChunks(const std::vector<T>& items, F work) {
    for (std::size_t from = 0; from < items.size(); from += chunkRows)
        work(std::vector<T>(items.begin() + std::ptrdiff_t(from),
                            items.begin() + std::ptrdiff_t(std::min(items.size(), from + chunkRows))));
}

}

SyncStore::SyncStore(Database& db) : db_(db) {}

QString SyncStore::databasePath() const { return db_.path(); }
bool SyncStore::onDisk() const { return db_.onDisk(); }

std::optional<QString> SyncStore::meta(const QString& key) const {
    try {
        const auto rows = db_.query(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), {key},
                                    [](const Row& r) { return r.text(0); });
        return rows.empty() ? std::nullopt : rows.front();
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

void SyncStore::setMeta(const QString& key, const std::optional<QString>& value) {
    if (value)
        db_.run(QStringLiteral("INSERT OR REPLACE INTO sync_meta (key, value) VALUES (?, ?)"), {key, *value});
    else
        db_.run(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), {key});
}

void SyncStore::enable() {
    db_.transaction([this] { queueEverything(); });
}

void SyncStore::startAfresh() {
    db_.transaction([this] {
        // The record names' bookkeeping belongs to the former server.
        db_.execute(QStringLiteral("DELETE FROM sync_record"));
        queueEverything();
    });
}

void SyncStore::queueEverything() {
    setMeta(QStringLiteral("enabled"), QStringLiteral("1"));
    setMeta(QStringLiteral("stopped"), std::nullopt);
    db_.execute(QStringLiteral("DELETE FROM sync_outbox"));
    queueRows();
}

void SyncStore::queueAgain() {
    db_.transaction([this] { queueRows(); });
}

void SyncStore::queueRows() {
    // Table names and identity expressions come from the program's own list, never from input.
    for (const SyncEntity& entity : SyncEntity::all()) {
        const QString u = plainKeyExpression(entity);
        db_.execute(QStringLiteral("INSERT OR IGNORE INTO sync_outbox (entity, uid, deleted) SELECT '%1', %2, 0 "
                                   "FROM %1 WHERE %2 IS NOT NULL AND COALESCE(modified, 1) != 0")
                        .arg(entity.name, u));
        // Deletions made while sync was off go out too, unless the row lives again.
        db_.execute(QStringLiteral("INSERT OR IGNORE INTO sync_outbox (entity, uid, deleted) SELECT '%1', d.uid, 1 "
                                   "FROM sync_tombstone d WHERE d.entity = '%1' AND NOT EXISTS (SELECT 1 %2)")
                        .arg(entity.name, rowsByIdentity(entity, QStringLiteral("= d.uid"))));
    }
}

void SyncStore::disable() {
    db_.transaction([this] {
        setMeta(QStringLiteral("enabled"), std::nullopt);
        setMeta(QStringLiteral("stopped"), std::nullopt);
        db_.execute(QStringLiteral("DELETE FROM sync_outbox; DELETE FROM sync_record"));
    });
}

void SyncStore::together(const std::function<void()>& work) { db_.transaction(work); }

std::vector<SyncStore::OutboxEntry> SyncStore::outbox() {
    return db_.query(QStringLiteral("SELECT entity, uid, deleted FROM sync_outbox"), {}, [](const Row& r) {
        return OutboxEntry{r.text(0, QString()), r.text(1, QString()), r.int64(2) != 0};
    });
}

std::vector<SyncStore::OutboxEntry> SyncStore::outboxPage(const QString& entity, const std::optional<QString>& after,
                                                          int limit) {
    // The primary key's order: no sort, however long the outbox.
    const auto decode = [&](const Row& r) { return OutboxEntry{entity, r.text(0, QString()), r.int64(1) != 0}; };
    if (after)
        return db_.query(QStringLiteral("SELECT uid, deleted FROM sync_outbox WHERE entity = ? AND uid > ? ORDER BY uid LIMIT ?"),
                         {entity, *after, std::int64_t(limit)}, decode);
    return db_.query(QStringLiteral("SELECT uid, deleted FROM sync_outbox WHERE entity = ? ORDER BY uid LIMIT ?"),
                     {entity, std::int64_t(limit)}, decode);
}

std::map<QString, bool> SyncStore::outboxKinds(const QString& entity, const std::vector<QString>& uids) {
    std::map<QString, bool> out;
    inChunks(uids, [&](const std::vector<QString>& chunk) {
        std::vector<SQLValue> params{entity};
        params.insert(params.end(), chunk.begin(), chunk.end());
        db_.forEachRow(QStringLiteral("SELECT uid, deleted FROM sync_outbox WHERE entity = ? AND uid IN (%1)").arg(marks(chunk.size())),
                       params, [&](const Row& r) { out.emplace(r.text(0, QString()), r.int64(1) != 0); });
    });
    return out;
}

std::int64_t SyncStore::pendingCount() const {
    try {
        const auto rows = db_.query(QStringLiteral("SELECT COUNT(*) FROM sync_outbox"), {},
                                    [](const Row& r) { return r.int64(0); });
        return rows.empty() ? 0 : rows.front();
    } catch (const DatabaseError&) {
        return 0;
    }
}

std::vector<SyncRecord> SyncStore::pending(int limit) {
    std::vector<SyncRecord> result;
    if (limit <= 0)
        return result;
    for (const SyncEntity& entity : SyncEntity::all()) {
        if (int(result.size()) >= limit)
            break;
        const auto rows = db_.query(QStringLiteral("SELECT uid, deleted FROM sync_outbox WHERE entity = ? LIMIT ?"),
                                    {entity.name, std::int64_t(limit - int(result.size()))}, [](const Row& r) {
                                        return std::pair{r.text(0, QString()), r.int64(1) != 0};
                                    });
        for (const auto& [uid, deleted] : rows) {
            if (deleted) {
                SyncRecord gone;
                gone.entity = entity.name;
                gone.uid = uid;
                gone.modified = tombstone(entity.name, uid).value_or(Clock::shared().now());
                gone.deleted = true;
                result.push_back(gone);
            } else if (std::optional<SyncRecord> current = record(entity, uid)) {
                result.push_back(std::move(*current));
            } else {
                db_.run(QStringLiteral("DELETE FROM sync_outbox WHERE entity = ? AND uid = ?"), {entity.name, uid});
            }
        }
    }
    return result;
}

void SyncStore::markSent(const std::vector<SyncRecord>& sentRecords) {
    db_.transaction([&] { clearSent(sentRecords); });
}

void SyncStore::clearSent(const std::vector<SyncRecord>& sentRecords) {
    // Grouped by entity and kind: a few statements for a whole batch.
    std::map<QString, std::vector<const SyncRecord*>> saves;
    std::map<QString, std::vector<QString>> cleared[2];  // by kind: saves, deletions
    for (const SyncRecord& sent : sentRecords) {
        if (!SyncEntity::named(sent.entity))
            continue;
        if (sent.deleted)
            cleared[1][sent.entity].push_back(sent.uid);
        else
            saves[sent.entity].push_back(&sent);
    }
    for (const auto& [name, sent] : saves) {
        std::vector<QString> uids;
        for (const SyncRecord* r : sent)
            uids.push_back(r->uid);
        const SyncEntity entity = *SyncEntity::named(name);
        std::map<QString, double> current;
        inChunks(uids, [&](const std::vector<QString>& chunk) {
            db_.forEachRow(QStringLiteral("SELECT %1, t.modified %2")
                               .arg(identityColumn(entity), rowsByIdentity(entity, QStringLiteral("IN (%1)").arg(marks(chunk.size())))),
                           std::vector<SQLValue>(chunk.begin(), chunk.end()),
                           [&](const Row& r) { current.emplace(r.text(0, QString()), r.isNull(1) ? 0 : r.real(1)); });
        });
        for (const SyncRecord* r : sent) {
            const auto found = current.find(r->uid);
            // Changed again since it was sent, or gone: the newer change goes next.
            if (found != current.end() && found->second == r->modified)
                cleared[0][name].push_back(r->uid);
        }
    }
    // The kind condition keeps an entry whose kind changed since sending.
    for (int deleted = 0; deleted < 2; ++deleted)
        for (const auto& [entity, uids] : cleared[deleted])
            inChunks(uids, [&](const std::vector<QString>& chunk) {
                std::vector<SQLValue> params{entity, std::int64_t(deleted)};
                params.insert(params.end(), chunk.begin(), chunk.end());
                db_.run(QStringLiteral("DELETE FROM sync_outbox WHERE entity = ? AND deleted = ? AND uid IN (%1)")
                            .arg(marks(chunk.size())),
                        params);
            });
}

std::map<QString, SyncStore::Named> SyncStore::lookup(const std::vector<QString>& recordNames) {
    std::map<QString, Named> out;
    inChunks(recordNames, [&](const std::vector<QString>& chunk) {
        db_.forEachRow(QStringLiteral("SELECT name, entity, uid, system FROM sync_record WHERE name IN (%1)").arg(marks(chunk.size())),
                       std::vector<SQLValue>(chunk.begin(), chunk.end()), [&](const Row& r) {
                           Named named{r.text(1, QString()), r.text(2, QString()), std::nullopt};
                           if (const std::optional<QString> system = r.text(3))
                               named.system = decodedSystemFields(*system);
                           out.emplace(r.text(0, QString()), std::move(named));
                       });
    });
    return out;
}

void SyncStore::rememberRecordNames(const std::vector<Named>& names, const std::vector<QString>& recordNames) {
    writeRecordNames(names, recordNames, false);
}

void SyncStore::keepSystemFields(const std::vector<Named>& names, const std::vector<QString>& recordNames) {
    writeRecordNames(names, recordNames, true);
}

void SyncStore::writeRecordNames(const std::vector<Named>& names, const std::vector<QString>& recordNames, bool withSystem) {
    std::vector<std::size_t> rows(names.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = i;
    inChunks(rows, [&](const std::vector<std::size_t>& chunk) {
        std::vector<SQLValue> params;
        for (std::size_t i : chunk) {
            params.insert(params.end(), {recordNames[i], names[i].entity, names[i].uid});
            if (withSystem)
                params.emplace_back(QString::fromLatin1(names[i].system.value_or(QByteArray()).toBase64()));
        }
        if (!withSystem)
            db_.run(QStringLiteral("INSERT OR IGNORE INTO sync_record (name, entity, uid) VALUES %1")
                        .arg(marks(chunk.size(), QStringLiteral("(?, ?, ?)"))),
                    params);
        else
            // Updated in place when the name is known (the usual case), not deleted and inserted again.
            db_.run(QStringLiteral("INSERT INTO sync_record (name, entity, uid, system) VALUES %1 ON CONFLICT (name) DO UPDATE "
                                   "SET entity = excluded.entity, uid = excluded.uid, system = excluded.system")
                        .arg(marks(chunk.size(), QStringLiteral("(?, ?, ?, ?)"))),
                    params);
    });
}

std::optional<std::pair<QString, QString>> SyncStore::lookup(const QString& recordName) {
    const auto rows = db_.query(QStringLiteral("SELECT entity, uid FROM sync_record WHERE name = ?"), {recordName},
                                [](const Row& r) { return std::pair{r.text(0, QString()), r.text(1, QString())}; });
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

std::optional<QByteArray> SyncStore::systemFields(const QString& recordName) {
    const auto rows = db_.query(QStringLiteral("SELECT system FROM sync_record WHERE name = ?"), {recordName},
                                [](const Row& r) { return r.text(0); });
    if (rows.empty() || !rows.front())
        return std::nullopt;
    return decodedSystemFields(*rows.front());
}

std::optional<QByteArray> SyncStore::decodedSystemFields(const QString& text) {
    // Standard base64 and nothing else: line breaks or other characters make it unreadable.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || text.contains(QLatin1Char('\n')))
        return std::nullopt;
    return *decoded;
}

bool SyncStore::isPending(const QString& recordName) {
    const auto found = lookup(recordName);
    if (!found)
        return false;
    return !db_.query(QStringLiteral("SELECT 1 FROM sync_outbox WHERE entity = ? AND uid = ?"),
                      {found->first, found->second}, [](const Row&) { return 1; })
                .empty();
}

void SyncStore::forgetSystemFields(const QString& recordName) {
    db_.run(QStringLiteral("UPDATE sync_record SET system = NULL WHERE name = ?"), {recordName});
}

void SyncStore::keepSystemFields(const QString& recordName, const QString& entity, const QString& uid,
                                 const QByteArray& system) {
    writeRecordNames({Named{entity, uid, system}}, {recordName}, true);
}

std::int64_t SyncStore::otherDeviceCount() const {
    try {
        const QString device = meta(QStringLiteral("device")).value_or(QString());
        const auto rows = db_.query(
            QStringLiteral("SELECT COUNT(DISTINCT device) FROM activity WHERE device IS NOT NULL AND device != ?"),
            {device}, [](const Row& r) { return r.int64(0); });
        return rows.empty() ? 0 : rows.front();
    } catch (const DatabaseError&) {
        return 0;
    }
}

std::optional<SyncRecord> SyncStore::record(const SyncEntity& entity, const QString& uid) {
    std::map<QString, SyncRecord> found = records(entity, {uid});
    if (found.empty())
        return std::nullopt;
    return std::move(found.begin()->second);
}

std::map<QString, SyncRecord> SyncStore::records(const SyncEntity& entity, const std::vector<QString>& uids) {
    QStringList expressions;
    for (const SyncEntity::Column& column : entity.columns)
        expressions << (column.kind.type == SyncEntity::Kind::Type::ref
                            ? QStringLiteral("(SELECT uid FROM %1 WHERE id = t.%2)").arg(column.kind.table, column.name)
                            : QStringLiteral("t.") + column.name);
    std::map<QString, SyncRecord> out;
    inChunks(uids, [&](const std::vector<QString>& chunk) {
        const QString sql = QStringLiteral("SELECT %1, t.modified, %2 %3")
                                .arg(identityColumn(entity), expressions.join(QStringLiteral(", ")),
                                     rowsByIdentity(entity, QStringLiteral("IN (%1)").arg(marks(chunk.size()))));
        db_.forEachRow(sql, std::vector<SQLValue>(chunk.begin(), chunk.end()), [&](const Row& r) {
            SyncRecord record;
            record.entity = entity.name;
            record.uid = r.text(0, QString());
            record.modified = r.isNull(1) ? 0 : r.real(1);
            for (std::size_t i = 0; i < entity.columns.size(); ++i) {
                const int c = int(i) + 2;
                const SyncEntity::Column& column = entity.columns[i];
                SyncValue value = SyncValue::null();
                if (!r.isNull(c)) {
                    switch (column.kind.type) {
                    case SyncEntity::Kind::Type::integer: value = SyncValue::integer(r.int64(c)); break;
                    case SyncEntity::Kind::Type::real: value = SyncValue::real(r.real(c)); break;
                    case SyncEntity::Kind::Type::text: value = SyncValue::text(r.text(c, QString())); break;
                    case SyncEntity::Kind::Type::ref: value = SyncValue::ref(r.text(c, QString())); break;
                    }
                }
                record.fields.emplace(column.name, value);
            }
            // With several rows the first wins.
            out.emplace(record.uid, std::move(record));
        });
    });
    return out;
}

std::optional<std::int64_t> SyncStore::localID(const QString& table, const QString& uid) {
    const auto rows = db_.query(QStringLiteral("SELECT id FROM %1 WHERE uid = ?").arg(table), {uid},
                                [](const Row& r) { return r.int64(0); });
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

SyncStore::LocalModified SyncStore::localModified(const SyncEntity& entity, const QString& uid) {
    const auto rows = db_.query(
        QStringLiteral("SELECT t.modified %1").arg(rowsByIdentity(entity, QStringLiteral("= ?"))), {uid},
        [](const Row& r) { return r.optionalReal(0); });
    if (rows.empty())
        return {};
    return {true, rows.front()};
}

std::vector<SyncRecord> SyncStore::inbox() const {
    const std::optional<QString> text = meta(QStringLiteral("inbox"));
    if (!text)
        return {};
    return SyncRecord::decode(text->toUtf8()).value_or(std::vector<SyncRecord>{});
}

void SyncStore::setInbox(const std::vector<SyncRecord>& records) {
    if (records.empty()) {
        setMeta(QStringLiteral("inbox"), std::nullopt);
        return;
    }
    const std::size_t from = records.size() > std::size_t(inboxLimit) ? records.size() - inboxLimit : 0;
    const QByteArray json = SyncRecord::encode(std::vector<SyncRecord>(records.begin() + std::ptrdiff_t(from), records.end()));
    if (json.isEmpty())
        throw DatabaseError(QStringLiteral("changements reçus illisibles (nombre non fini)"));
    setMeta(QStringLiteral("inbox"), QString::fromUtf8(json));
}

std::vector<SyncRecord> SyncStore::sorted(std::vector<SyncRecord> records) {
    std::stable_sort(records.begin(), records.end(), [](const SyncRecord& a, const SyncRecord& b) {
        const int ra = rank(a.entity);
        const int rb = rank(b.entity);
        if (ra != rb)
            return ra < rb;
        return !a.deleted && b.deleted;
    });
    return records;
}

std::int64_t SyncStore::apply(const std::vector<SyncRecord>& records, std::vector<SyncRecord>* waiting) {
    std::int64_t count = 0;
    std::vector<SyncRecord> held;
    db_.transaction([&] {
        setMeta(QStringLiteral("applying"), QStringLiteral("1"));
        try {
            bool deletions = false;
            for (const SyncRecord& record : sorted(records)) {
                const std::optional<SyncEntity> entity = SyncEntity::named(record.entity);
                if (!entity)
                    continue;
                switch (applyOne(record, *entity)) {
                case Outcome::written:
                    ++count;
                    deletions = deletions || record.deleted;
                    break;
                case Outcome::waiting: held.push_back(record); break;
                case Outcome::skipped: break;
                }
            }
            // A local change of a row that went with a received deletion will never be sent.
            if (deletions)
                dropVanishedSaves();
        } catch (const DatabaseError&) {
            try {
                setMeta(QStringLiteral("applying"), std::nullopt);
            } catch (const DatabaseError&) {
            }
            throw;
        }
        setMeta(QStringLiteral("applying"), std::nullopt);
    });
    if (waiting)
        *waiting = std::move(held);
    return count;
}

std::optional<double> SyncStore::tombstone(const QString& entity, const QString& uid) {
    // Kept by entity and uid, or by record name alone when the server named nothing more.
    const auto rows = db_.query(QStringLiteral("SELECT MAX(deleted) FROM sync_tombstone WHERE (entity = ? AND uid = ?) "
                                               "OR (entity = '' AND uid = ?)"),
                                {entity, uid, SyncRecord::recordName(entity, uid)}, [](const Row& r) { return r.optionalReal(0); });
    return rows.empty() ? std::nullopt : rows.front();
}

void SyncStore::rememberDeletedName(const QString& recordName, double at) {
    db_.run(QStringLiteral("INSERT OR REPLACE INTO sync_tombstone (entity, uid, deleted) VALUES ('', ?, ?)"), {recordName, at});
}

void SyncStore::forgetVanishedSave(const QString& entity, const QString& uid) {
    const std::optional<SyncEntity> e = SyncEntity::named(entity);
    if (!e)
        return;
    // Only while the row is still gone: one made again since it was found missing keeps its entry.
    db_.run(QStringLiteral("DELETE FROM sync_outbox WHERE entity = ? AND uid = ? AND deleted = 0 AND NOT EXISTS (SELECT 1 %1)")
                .arg(rowsByIdentity(*e, QStringLiteral("= ?"))),
            {entity, uid, uid});
}

void SyncStore::dropVanishedSaves() {
    for (const SyncEntity& entity : SyncEntity::all()) {
        // Only rows that hang on another one vanish with it (cascades of a received deletion).
        const bool dependent = entity.key == SyncEntity::Key::activity ||
                               std::any_of(entity.columns.begin(), entity.columns.end(), [](const SyncEntity::Column& c) {
                                   return c.kind.type == SyncEntity::Kind::Type::ref;
                               });
        if (!dependent)
            continue;
        db_.run(QStringLiteral("DELETE FROM sync_outbox WHERE rowid IN (SELECT o.rowid FROM sync_outbox o WHERE o.entity = '%1' "
                               "AND o.deleted = 0 AND NOT EXISTS (SELECT 1 %2))")
                    .arg(entity.name, rowsByIdentity(entity, QStringLiteral("= o.uid"))));
    }
}

SyncStore::Outcome SyncStore::applyOne(const SyncRecord& r, const SyncEntity& entity) {
    const LocalModified local = localModified(entity, r.uid);
    if (local.exists && local.modified && r.modified < *local.modified) {
        // The local version is newer. The server holds an older one (served again, or
        // written back over the newest): this row goes out again so that it ends there.
        db_.run(QStringLiteral("INSERT INTO sync_outbox (entity, uid, deleted) SELECT ?, ?, 0 "
                               "WHERE (SELECT value FROM sync_meta WHERE key = 'enabled') = '1' "
                               "ON CONFLICT(entity, uid) DO NOTHING"),
                {entity.name, r.uid});
        return Outcome::skipped;
    }
    if (!local.exists) {
        const std::optional<double> deleted = tombstone(entity.name, r.uid);
        if (r.deleted) {
            // Remembered even when the row never came here, so that a late older save stays out.
            if (!deleted || *deleted < r.modified)
                db_.run(QStringLiteral("INSERT OR REPLACE INTO sync_tombstone (entity, uid, deleted) VALUES (?, ?, ?)"),
                        {entity.name, r.uid, r.modified});
            return Outcome::skipped;
        }
        if (deleted && r.modified <= *deleted) {
            // An older save never brings a deleted row back; the deletion goes out again.
            db_.run(QStringLiteral("INSERT OR REPLACE INTO sync_outbox (entity, uid, deleted) VALUES (?, ?, 1)"),
                    {entity.name, r.uid});
            return Outcome::skipped;
        }
    }

    QString keyColumn;
    SQLValue keyValue;
    switch (entity.key) {
    case SyncEntity::Key::uid:
        keyColumn = QStringLiteral("uid");
        keyValue = r.uid;
        break;
    case SyncEntity::Key::textID:
        keyColumn = QStringLiteral("id");
        keyValue = r.uid;
        break;
    case SyncEntity::Key::activity: {
        const std::optional<std::int64_t> activity = localID(QStringLiteral("activity"), r.uid);
        if (!activity) {
            // Its activity has not arrived yet: written when it comes, never lost. An
            // activity deleted here will not come: waiting for it would hold the inbox forever.
            if (r.deleted || tombstone(QStringLiteral("activity"), r.uid))
                return Outcome::skipped;
            return Outcome::waiting;
        }
        keyColumn = QStringLiteral("activity_id");
        keyValue = *activity;
        break;
    }
    }

    if (r.deleted) {
        db_.run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(entity.name, keyColumn), {keyValue});
    } else {
        QStringList columns;
        std::vector<SQLValue> values;
        for (const SyncEntity::Column& column : entity.columns) {
            columns << column.name;
            const auto it = r.fields.find(column.name);
            const SyncValue value = it == r.fields.end() ? SyncValue::null() : it->second;
            switch (value.kind()) {
            case SyncValue::Case::text: values.emplace_back(value.textValue()); break;
            case SyncValue::Case::real: values.emplace_back(value.realValue()); break;
            case SyncValue::Case::integer: values.emplace_back(value.intValue()); break;
            case SyncValue::Case::null: values.emplace_back(); break;
            case SyncValue::Case::ref:
                if (column.kind.type != SyncEntity::Kind::Type::ref) {
                    values.emplace_back();
                } else if (const auto parent = localID(column.kind.table, value.textValue())) {
                    values.emplace_back(*parent);
                } else if (tombstone(column.kind.table, value.textValue())) {
                    // Deleted here or on the server: it will not come, the link is empty as the
                    // deletion left it on the other computers.
                    values.emplace_back();
                } else {
                    // A parent that has not arrived: never written with a missing link.
                    return Outcome::waiting;
                }
                break;
            }
        }
        columns << QStringLiteral("modified");
        values.emplace_back(r.modified);
        if (!local.exists) {
            QStringList marks(columns.size() + 1, QStringLiteral("?"));
            std::vector<SQLValue> bound{keyValue};
            bound.insert(bound.end(), values.begin(), values.end());
            db_.run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                        .arg(entity.name, keyColumn, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    bound);
        } else {
            QStringList sets;
            for (const QString& c : columns)
                sets << c + QStringLiteral(" = ?");
            values.push_back(keyValue);
            db_.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(entity.name, sets.join(QStringLiteral(", ")), keyColumn),
                    values);
        }
    }
    db_.run(QStringLiteral("DELETE FROM sync_outbox WHERE entity = ? AND uid = ?"), {entity.name, r.uid});
    return Outcome::written;
}

std::int64_t SyncStore::receive(const std::vector<SyncRecord>& records) {
    const std::vector<SyncRecord> kept = inbox();
    if (kept.empty() && records.empty())
        return 0;
    // One record per row: the later change wins, and on equal times the later one in line.
    std::vector<SyncRecord> retained;
    std::map<QString, std::size_t> index;
    auto take = [&](const SyncRecord& record) {
        const QString key = mergeKey(record);
        const auto it = index.find(key);
        if (it == index.end()) {
            index.emplace(key, retained.size());
            retained.push_back(record);
        } else if (!(retained[it->second].modified > record.modified)) {
            retained[it->second] = record;
        }
    };
    for (const SyncRecord& r : kept)
        take(r);
    for (const SyncRecord& r : records)
        take(r);

    try {
        std::vector<SyncRecord> waiting;
        const std::int64_t count = apply(retained, &waiting);
        if (!kept.empty() || !waiting.empty())
            setInbox(waiting);
        return count;
    } catch (const DatabaseError& error) {
        qCCritical(logSync, "Synchro : écriture des changements reçus impossible, nouvel essai un par un : %s",
                   qUtf8Printable(error.description()));
    }
    std::int64_t count = 0;
    std::vector<SyncRecord> keep;
    for (const SyncRecord& record : sorted(retained)) {
        try {
            std::vector<SyncRecord> waiting;
            count += apply({record}, &waiting);
            keep.insert(keep.end(), waiting.begin(), waiting.end());
        } catch (const DatabaseError& error) {
            qCCritical(logSync, "Synchro : changement reçu gardé pour plus tard (%s) : %s", qUtf8Printable(record.entity),
                       qUtf8Printable(error.description()));
            keep.push_back(record);
        }
    }
    try {
        setInbox(keep);
    } catch (const DatabaseError& error) {
        qCCritical(logSync, "Synchro : %lld changement(s) reçu(s) perdu(s) : %s", static_cast<long long>(keep.size()),
                   qUtf8Printable(error.description()));
    }
    return count;
}
