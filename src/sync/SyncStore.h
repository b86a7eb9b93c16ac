#pragma once
#include "storage/SyncEntity.h"
#include "sync/SyncRecord.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class Database;

// The local half of sync, kept entirely in the shared database (sync_meta,
// sync_outbox, sync_record) so that it survives restarts and travels with
// backups: switching sync on and off, the state keys, the outbox the triggers
// fill, rows read as records, and records received from the user's other
// computers written under the last-writer rule. Main thread only.
class SyncStore {
public:
    explicit SyncStore(Database& db);
    // The file behind the connection, for readers on connections of their own.
    QString databasePath() const;
    // Whether another connection can open the same file.
    bool onDisk() const;

    // State keys ("device", "enabled", "applying", "inbox", "engine", and "stopped": why
    // sync turned itself off); none on any failure.
    std::optional<QString> meta(const QString& key) const;
    // Absent value: the key is removed. Throws DatabaseError.
    void setMeta(const QString& key, const std::optional<QString>& value);

    // On: queues every row that has a synced identity, except the untouched defaults.
    void enable();
    // On towards another server: as enable(), and the record names' bookkeeping goes.
    void startAfresh();
    // Off: forgets the outbox and the record names; every synced row stays.
    void disable();
    // Queues every row (and every kept deletion) again, keeping the entries already there.
    void queueAgain();
    // Many small writes as one transaction (one commit, not one per row). Throws DatabaseError.
    void together(const std::function<void()>& work);

    struct OutboxEntry {
        QString entity;
        QString uid;
        bool deleted = false;
        bool operator==(const OutboxEntry&) const = default;
    };
    std::vector<OutboxEntry> outbox();
    // The kind of the outbox entry of each of these rows that has one (true: a deletion).
    std::map<QString, bool> outboxKinds(const QString& entity, const std::vector<QString>& uids);
    // Up to `limit` entries of one entity in uid order, after `after` when given.
    std::vector<OutboxEntry> outboxPage(const QString& entity, const std::optional<QString>& after, int limit);
    std::int64_t pendingCount() const;  // 0 on failure
    // Up to `limit` outbox entries as records, entities in their applying order.
    std::vector<SyncRecord> pending(int limit);
    // Clears the entries of the records the server accepted, unless the row changed since.
    void markSent(const std::vector<SyncRecord>& records);
    // The same inside a transaction the caller holds (together()).
    void clearSent(const std::vector<SyncRecord>& records);

    std::optional<std::pair<QString, QString>> lookup(const QString& recordName);
    // The same for many names at once, with the system fields kept for each.
    struct Named {
        QString entity;
        QString uid;
        std::optional<QByteArray> system;
    };
    std::map<QString, Named> lookup(const std::vector<QString>& recordNames);
    // Many rows of sync_record at once (`names[i]` under `recordNames[i]`). Remembering
    // keeps the identity behind a name and leaves the system fields of a known name.
    void rememberRecordNames(const std::vector<Named>& names, const std::vector<QString>& recordNames);
    void keepSystemFields(const std::vector<Named>& names, const std::vector<QString>& recordNames);
    std::optional<QByteArray> systemFields(const QString& recordName);
    bool isPending(const QString& recordName);
    void forgetSystemFields(const QString& recordName);
    // One statement of its own, outside any transaction. Throws DatabaseError.
    void keepSystemFields(const QString& recordName, const QString& entity, const QString& uid, const QByteArray& system);
    // The other computers whose activities are here; 0 on failure.
    std::int64_t otherDeviceCount() const;

    // A row as a record; none when no row has that identity.
    std::optional<SyncRecord> record(const SyncEntity& entity, const QString& uid);
    // Many rows of one entity, by uid; a uid without a row is left out.
    std::map<QString, SyncRecord> records(const SyncEntity& entity, const std::vector<QString>& uids);
    std::optional<std::int64_t> localID(const QString& table, const QString& uid);
    struct LocalModified {
        bool exists = false;
        std::optional<double> modified;  // none: the row has no modification time
    };
    LocalModified localModified(const SyncEntity& entity, const QString& uid);
    // When the row was deleted here, by a received deletion or on the server; none while it never was.
    std::optional<double> tombstone(const QString& entity, const QString& uid);
    // A deletion the server named by record name only (the row's uid unknown here).
    void rememberDeletedName(const QString& recordName, double at);
    // A save waiting to be sent whose row is gone will never be sent: it leaves the
    // outbox (unless the row is there again when this runs).
    void forgetVanishedSave(const QString& entity, const QString& uid);

    // Writes received records; never throws. What cannot be written now (a failed
    // write, or a row whose parent has not arrived yet) is kept in the inbox and
    // tried again with the next batch. Returns the number of rows written.
    std::int64_t receive(const std::vector<SyncRecord>& records);
    // All or nothing in one transaction; records waiting for a parent are
    // returned in `waiting` (they change nothing). Throws DatabaseError.
    std::int64_t apply(const std::vector<SyncRecord>& records, std::vector<SyncRecord>* waiting = nullptr);
    std::vector<SyncRecord> inbox() const;
    void setInbox(const std::vector<SyncRecord>& records);
    static std::vector<SyncRecord> sorted(std::vector<SyncRecord> records);

    static constexpr int inboxLimit = 20000;

private:
    enum class Outcome { written, skipped, waiting };
    void dropVanishedSaves();
    void writeRecordNames(const std::vector<Named>& names, const std::vector<QString>& recordNames, bool withSystem);
    static std::optional<QByteArray> decodedSystemFields(const QString& text);
    void queueEverything();
    void queueRows();
    Outcome applyOne(const SyncRecord& record, const SyncEntity& entity);

    Database& db_;
};
