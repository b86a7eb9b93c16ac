#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <variant>
#include <vector>

// What the sync driver needs of a sync engine, whatever carries the records:
// zones and records named by the driver, values kept apart as plain and
// encrypted, the server's bookkeeping of a record as opaque bytes (its change
// tag), pending changes, asynchronous fetch and send, events, errors.
namespace Engine {

struct ZoneID {
    QString name;
    bool operator==(const ZoneID&) const = default;
};

struct RecordID {
    QString name;
    ZoneID zone;
    bool operator==(const RecordID&) const = default;
    bool operator<(const RecordID& o) const { return name < o.name; }
};

using Value = std::variant<QString, double, std::int64_t>;

struct Record {
    QString type;
    RecordID id;
    std::map<QString, Value> plain;
    std::map<QString, Value> encrypted;
    // The server's own bookkeeping (identity and change tag), opaque to the driver.
    QByteArray systemFields;
    bool operator==(const Record&) const = default;
};

struct RecordChange {
    enum class Kind { save, remove };
    Kind kind = Kind::save;
    RecordID id;
    bool operator==(const RecordChange&) const = default;
};

// Pending changes in an engine's saved state, the same form for every engine.
QJsonArray encode(const std::vector<RecordChange>& changes);
std::vector<RecordChange> decodeChanges(const QJsonArray& array);

struct Error {
    enum Code : int {
        general = 1,
        networkUnavailable = 3,
        networkFailure = 4,
        serviceUnavailable = 6,
        requestRateLimited = 7,
        notAuthenticated = 9,
        unknownItem = 11,
        serverRecordChanged = 14,
        zoneBusy = 23,
        quotaExceeded = 25,
        zoneNotFound = 26,
        // The engine's own: the sync key does not open the server's data.
        wrongPassphrase = 1001,
        // Documents of the server that do not open or disagree with their sealed
        // content: never applied, asked for again at each exchange.
        alteredData = 1002,
        // An answer too large to be read, or that is not what the protocol says.
        badAnswer = 1003,
    };
    int code = general;
    QString description;
    bool fromEngine = true;  // false: any other failure (database, file …)
    std::optional<Record> serverRecord;  // with serverRecordChanged
};

struct StateUpdate { QByteArray state; };
struct AccountChange {
    enum class Kind { signIn, signOut, switchAccounts };
    Kind kind = Kind::signIn;
};
struct FetchedDatabaseChanges { std::vector<ZoneID> deletedZones; };
// A record deleted on the server, with its uid when the engine carries it (a
// computer that never had the row learns of its deletion all the same).
struct Deletion {
    RecordID id;
    QString uid;
    Deletion(RecordID record = {}, QString recordUID = {}) : id(std::move(record)), uid(std::move(recordUID)) {}
    bool operator==(const Deletion&) const = default;
};
struct FetchedRecordZoneChanges {
    std::vector<Record> modifications;
    std::vector<Deletion> deletions;
};
struct FailedSave {
    Record record;
    Error error;
};
struct SentRecordZoneChanges {
    std::vector<Record> saved;
    std::vector<RecordID> deleted;
    std::vector<FailedSave> failedSaves;
    std::vector<RecordID> failedDeletes;
};
// The server went back to an older copy of its data (restored from a backup): its
// changes are read again from the start, and what this computer sent since may be
// missing there.
struct ServerWentBack {};
// Between exchanges, the engine's wait on the server for changes failed (no
// connection, an error, an answer that does not read): the engine tries an
// exchange again later by itself.
struct WaitFailed {
    Error error;
};
struct DidFetchChanges {};
struct DidSendChanges {};
struct OtherEvent {};

using Event = std::variant<StateUpdate, AccountChange, FetchedDatabaseChanges, FetchedRecordZoneChanges,
                           SentRecordZoneChanges, ServerWentBack, WaitFailed, DidFetchChanges, DidSendChanges, OtherEvent>;

using Done = std::function<void(std::optional<Error>)>;

// What a batch is made of: records() and deletions() of its changes.
struct BatchContent {
    std::map<RecordID, Record> records;
    std::map<RecordID, QString> deletions;
    // Runs on the main thread when the content is back there, before it is sent.
    std::function<void()> accept;
};

// The engine's side of the conversation: events and the records of a batch.
// Called on the main thread.
class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void handle(const Event& event) = 0;
    // The records to save, built from the current rows; an id without a record is left out.
    virtual std::map<RecordID, Record> records(const std::vector<RecordID>& ids) = 0;
    // The deletions still to send, each with the uid behind it: one the driver no
    // longer wants (the row was received again since) is left out, and not sent.
    virtual std::map<RecordID, QString> deletions(const std::vector<RecordID>& ids) = 0;
    // Reads what records() and deletions() answer (saves, deletions) on a worker
    // thread, on a connection of its own; it answers none when it could not read,
    // and the engine then asks on the main thread. None: the main thread only.
    using BatchReader = std::function<std::optional<BatchContent>(const std::vector<RecordID>& saves,
                                                                  const std::vector<RecordID>& deletions)>;
    virtual BatchReader batchReader() { return {}; }
    // The server holds changes this computer has not fetched yet (a push).
    virtual void changesWaiting() {}
};

// One running engine over one account. Never blocks: every answer comes
// through `done` on the main thread, also after cancel().
class SyncEngine {
public:
    virtual ~SyncEngine() = default;
    virtual std::vector<RecordChange> pendingRecordZoneChanges() const = 0;
    virtual void addPendingRecordZoneChanges(const std::vector<RecordChange>& changes) = 0;
    virtual void addPendingZoneSave(const ZoneID& zone) = 0;
    virtual void fetchChanges(Done done) = 0;
    virtual void sendChanges(Done done) = 0;
    // Ends what is under way; its `done` answers with an error.
    virtual void cancel() = 0;
};

// Makes engines and answers what is asked without one.
class Provider {
public:
    virtual ~Provider() = default;
    // Whether an account is there to sync with.
    virtual bool isEntitled() const = 0;
    // `state`: the engine's opaque saved state (JSON), none to begin afresh.
    virtual std::unique_ptr<SyncEngine> makeEngine(const std::optional<QByteArray>& state, Delegate& delegate) = 0;
    virtual void deleteZone(const ZoneID& zone, Done done) = 0;
};

}  // namespace Engine
