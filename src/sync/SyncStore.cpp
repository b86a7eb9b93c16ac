#include "sync/SyncStore.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/Database.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace {

QString keyExpression(const SyncEntity& entity) {
    switch (entity.key) {
    case SyncEntity::Key::uid: return QStringLiteral("t.uid");
    case SyncEntity::Key::activity: return QStringLiteral("(SELECT uid FROM activity WHERE id = t.activity_id)");
    case SyncEntity::Key::textID: return QStringLiteral("t.id");
    }
    return QStringLiteral("t.uid");
}

// The same identity, for the outbox statements that read the table without an alias.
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

}

SyncStore::SyncStore(Database& db) : db_(db) {}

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
    db_.transaction([this] {
        setMeta(QStringLiteral("enabled"), QStringLiteral("1"));
        db_.execute(QStringLiteral("DELETE FROM sync_outbox"));
        // Table names and identity expressions come from the program's own list, never from input.
        for (const SyncEntity& entity : SyncEntity::all()) {
            const QString u = plainKeyExpression(entity);
            db_.execute(QStringLiteral("INSERT OR REPLACE INTO sync_outbox (entity, uid, deleted) SELECT '%1', %2, 0 "
                                       "FROM %1 WHERE %2 IS NOT NULL AND COALESCE(modified, 1) != 0")
                            .arg(entity.name, u));
            // Deletions made while sync was off go out too, unless the row lives again.
            db_.execute(QStringLiteral("INSERT OR IGNORE INTO sync_outbox (entity, uid, deleted) SELECT '%1', d.uid, 1 "
                                       "FROM sync_tombstone d WHERE d.entity = '%1' AND NOT EXISTS "
                                       "(SELECT 1 FROM %1 t WHERE %2 = d.uid)")
                            .arg(entity.name, keyExpression(entity)));
        }
    });
}

void SyncStore::disable() {
    db_.transaction([this] {
        setMeta(QStringLiteral("enabled"), std::nullopt);
        db_.execute(QStringLiteral("DELETE FROM sync_outbox; DELETE FROM sync_record"));
    });
}

void SyncStore::together(const std::function<void()>& work) { db_.transaction(work); }

std::vector<SyncStore::OutboxEntry> SyncStore::outbox() {
    return db_.query(QStringLiteral("SELECT entity, uid, deleted FROM sync_outbox"), {}, [](const Row& r) {
        return OutboxEntry{r.text(0, QString()), r.text(1, QString()), r.int64(2) != 0};
    });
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

void SyncStore::markSent(const std::vector<SyncRecord>& records) {
    db_.transaction([&] {
        for (const SyncRecord& sent : records) {
            const std::optional<SyncEntity> entity = SyncEntity::named(sent.entity);
            if (!entity)
                continue;
            if (!sent.deleted) {
                const std::optional<SyncRecord> current = record(*entity, sent.uid);
                // Changed again since it was sent: the newer version goes next.
                if (!current || current->modified != sent.modified)
                    continue;
            }
            db_.run(QStringLiteral("DELETE FROM sync_outbox WHERE entity = ? AND uid = ? AND deleted = ?"),
                    {sent.entity, sent.uid, std::int64_t(sent.deleted ? 1 : 0)});
        }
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
    const auto decoded = QByteArray::fromBase64Encoding(rows.front()->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || rows.front()->contains(QLatin1Char('\n')))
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

void SyncStore::rememberRecordName(const QString& recordName, const QString& entity, const QString& uid) {
    db_.run(QStringLiteral("INSERT OR IGNORE INTO sync_record (name, entity, uid) VALUES (?, ?, ?)"),
            {recordName, entity, uid});
}

void SyncStore::keepSystemFields(const QString& recordName, const QString& entity, const QString& uid,
                                 const QByteArray& system) {
    db_.run(QStringLiteral("INSERT OR REPLACE INTO sync_record (name, entity, uid, system) VALUES (?, ?, ?, ?)"),
            {recordName, entity, uid, QString::fromLatin1(system.toBase64())});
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
    QStringList expressions;
    for (const SyncEntity::Column& column : entity.columns)
        expressions << (column.kind.type == SyncEntity::Kind::Type::ref
                            ? QStringLiteral("(SELECT uid FROM %1 WHERE id = t.%2)").arg(column.kind.table, column.name)
                            : QStringLiteral("t.") + column.name);
    const QString sql = QStringLiteral("SELECT t.modified, %1 FROM %2 t WHERE %3 = ?")
                            .arg(expressions.join(QStringLiteral(", ")), entity.name, keyExpression(entity));
    const auto rows = db_.query(sql, {uid}, [&](const Row& r) {
        SyncRecord out;
        out.entity = entity.name;
        out.uid = uid;
        out.modified = r.isNull(0) ? 0 : r.real(0);
        for (std::size_t i = 0; i < entity.columns.size(); ++i) {
            const int c = int(i) + 1;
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
            out.fields.emplace(column.name, value);
        }
        return out;
    });
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

std::optional<std::int64_t> SyncStore::localID(const QString& table, const QString& uid) {
    const auto rows = db_.query(QStringLiteral("SELECT id FROM %1 WHERE uid = ?").arg(table), {uid},
                                [](const Row& r) { return r.int64(0); });
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

SyncStore::LocalModified SyncStore::localModified(const SyncEntity& entity, const QString& uid) {
    const auto rows = db_.query(
        QStringLiteral("SELECT t.modified FROM %1 t WHERE %2 = ?").arg(entity.name, keyExpression(entity)), {uid},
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
            for (const SyncRecord& record : sorted(records)) {
                const std::optional<SyncEntity> entity = SyncEntity::named(record.entity);
                if (!entity)
                    continue;
                switch (applyOne(record, *entity)) {
                case Outcome::written: ++count; break;
                case Outcome::waiting: held.push_back(record); break;
                case Outcome::skipped: break;
                }
            }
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
    const auto rows = db_.query(QStringLiteral("SELECT deleted FROM sync_tombstone WHERE entity = ? AND uid = ?"),
                                {entity, uid}, [](const Row& r) { return r.real(0); });
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

SyncStore::Outcome SyncStore::applyOne(const SyncRecord& r, const SyncEntity& entity) {
    const LocalModified local = localModified(entity, r.uid);
    if (local.exists && local.modified && r.modified < *local.modified)
        return Outcome::skipped;  // the local version is newer; its outbox entry goes out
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
