#pragma once
#include "storage/SyncEntity.h"
#include "sync/SyncEngine.h"
#include "sync/SyncRecord.h"
#include "sync/SyncStore.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>


// The main-thread driver of the sync engine: decides from the sync state
// whether sync runs, moves the outbox into the engine's pending changes,
// builds the records to send from the current rows, handles the engine's
// events, and says where things stand. Never waits on the engine: every
// exchange answers later through a callback.
class CloudSync : public QObject, private Engine::Delegate {
    Q_OBJECT
public:
    struct Status {
        enum class Kind { off, syncing, upToDate, failed, unavailable };
        Kind kind = Kind::off;
        double date = 0;  // upToDate
        QString text;     // failed, unavailable, and off when sync turned itself off
        std::int64_t left = 0;  // syncing: the changes still to send, once the send began
        // `why`: the reason when sync turned itself off, shown until the user acts.
        static Status off(const QString& why = {}) { return {Kind::off, 0, why}; }
        static Status syncing() { return {Kind::syncing, 0, {}}; }
        static Status sending(std::int64_t left) { return {Kind::syncing, 0, {}, left}; }
        static Status upToDate(double at) { return {Kind::upToDate, at, {}}; }
        static Status failed(const QString& why) { return {Kind::failed, 0, why}; }
        static Status unavailable(const QString& why) { return {Kind::unavailable, 0, why}; }
        bool operator==(const Status&) const = default;
    };

    CloudSync(SyncStore& store, Engine::Provider& provider, QObject* parent = nullptr);
    ~CloudSync() override;

    // The process's driver, absent when the database did not open.
    static CloudSync* shared();
    static void setShared(CloudSync* sync);
    // Whether the process's sync is switched on: the data then also stay on
    // the user's sync server. A change shows as statusChanged.
    static bool isOn();

    const Status& status() const { return status_; }
    std::int64_t otherDevices() const { return otherDevices_; }
    SyncStore& store() { return store_; }
    Engine::Provider& provider() { return provider_; }
    void setOnApplied(std::function<void()> callback) { onApplied_ = std::move(callback); }

    void start();
    void stop();
    // Throws DatabaseError when the sync state cannot be switched off.
    void turnOff();
    // The user pointed sync at another server or account: sync stays as it was
    // and, when on, sends every row there afresh.
    void switchAccount();
    bool isRunning() const { return engine_ != nullptr; }
    // Hands the outbox to the engine, from its start; the engine holds at most
    // `queueLimit` changes, the rest follow as the server accepts them.
    void queuePending();
    static constexpr int queueLimit = 4000;
    // One full exchange, fetch then send; `done` runs when it ended, whatever happened.
    // Asked while one runs, another follows it and `done` runs after that one.
    void syncNow(std::function<void()> done = {});
    // Sends what is pending for at most about `timeout` seconds.
    void flush(double timeout, std::function<void()> done);
    // Deletes the server's copy, then switches sync off; `done` gets the failure, if any.
    void deleteFromServer(std::function<void(std::optional<QString> error)> done);
    static QString message(const Engine::Error& error);

    // Record names and mapping, the same on every computer.
    static const Engine::ZoneID& zoneID();
    // entity + "-" + the first 40 hex digits of SHA-256("entity/uid"): the uid,
    // often made from a name, never appears in clear.
    static Engine::RecordID recordID(const QString& entity, const QString& uid);
    // Writes "uid", "modified" and the fields; touches no other key.
    static void fill(Engine::Record& record, const SyncRecord& from, const SyncEntity& entity);
    static std::optional<SyncRecord> syncRecord(const Engine::Record& record);
    // Stores the server's bookkeeping of a record under its name; failures are ignored.
    static void keepSystemFields(SyncStore& store, const Engine::Record& record);

    // The engine's side; public for the engines and the tests that stand in for them.
    void handle(const Engine::Event& event) override;
    std::map<Engine::RecordID, Engine::Record> records(const std::vector<Engine::RecordID>& ids) override;
    std::map<Engine::RecordID, QString> deletions(const std::vector<Engine::RecordID>& ids) override;
    BatchReader batchReader() override;
    void changesWaiting() override;
    const std::map<QString, SyncRecord>& inFlight() const { return inFlight_; }

signals:
    void statusChanged();

private:
    void setStatus(const Status& status);
    void applied(std::int64_t written);
    // Moves outbox entries into the engine up to its limit: from the outbox's start, or
    // on from the last one handed over (no entry twice in one pass, so a refused
    // save waits for the next exchange).
    void queue(bool fromStart);
    // The ids, among those given, whose outbox entry is still a save (or a deletion).
    static std::map<Engine::RecordID, SyncStore::Named> stillPending(SyncStore& store, const std::vector<Engine::RecordID>& ids,
                                                                     bool deletion);
    // What records() reads, on any connection: the records, the row behind each,
    // and the saves whose row is gone. Throws DatabaseError (what was read stays).
    struct Read {
        std::map<Engine::RecordID, Engine::Record> records;
        std::map<QString, SyncRecord> rows;  // by record name
        std::vector<std::pair<QString, QString>> vanished;  // entity, uid
    };
    static void readRecords(SyncStore& store, const std::vector<Engine::RecordID>& ids, Read& read);
    static std::map<Engine::RecordID, QString> readDeletions(SyncStore& store, const std::vector<Engine::RecordID>& ids);
    // Back on the main thread: the rows in flight kept, the vanished saves forgotten.
    void accept(Read& read);
    // The entries `queue` hands over, their names kept when asked (inside the caller's
    // transaction); throws DatabaseError.
    std::vector<Engine::RecordChange> fromOutbox(bool fromStart, bool rememberNames);
    void resetAfterAccountChange();
    void zoneDeleted();
    // Sync went off by itself: the reason is kept until the user acts.
    void stoppedBecause(const QString& reason);
    static QString stoppedText(const QString& reason);
    void sent(const Engine::SentRecordZoneChanges& event);
    // Throws, inside a caller's transaction, unless it may fall back to one record at a time.
    void keepAllSystemFields(const std::vector<Engine::Record>& records, bool oneByOneOnFailure);

    SyncStore& store_;
    Engine::Provider& provider_;
    Status status_;
    std::int64_t otherDevices_ = 0;
    std::function<void()> onApplied_ = [] {};
    std::unique_ptr<Engine::SyncEngine> engine_;
    // Whether an exchange runs (`exchange_` names it), and who asked for another meanwhile.
    bool exchanging_ = false;
    quint64 exchange_ = 0;
    std::vector<std::function<void()>> waiting_;
    void exchangeEnded(quint64 exchange, const std::function<void()>& done);
    // The send of an exchange, again while the server takes changes and some are
    // left: those the engine still holds, then once those written meanwhile.
    using GoesOn = std::function<bool(const std::optional<Engine::Error>&)>;
    void send(Engine::SyncEngine* engine, std::function<void()> done, GoesOn goesOn,
              std::shared_ptr<std::optional<Engine::Error>> altered, bool restarted);
    // Changes the server took since the driver was made.
    std::int64_t taken_ = 0;
    std::unique_ptr<QTimer> timer_;
    std::map<QString, SyncRecord> inFlight_;
    // The last outbox entry handed to the engine in this pass: entity rank and uid.
    std::optional<std::pair<std::size_t, QString>> cursor_;
};
