#pragma once
#include "sync/CouchAccount.h"
#include "sync/KeyDerivation.h"
#include "sync/SyncCrypto.h"
#include "sync/SyncEngine.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonValue>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class QTimer;
class Timer;

// The CouchDB replication API as a sync engine: one database per zone, one
// document per record named by a keyed hash of the record name, the record's
// whole field map sealed under the sync key. The server sees document counts,
// sizes and times of change, nothing readable.
namespace Couch {

// Derived keys, per salt and passphrase, for the life of the process: deriving takes a moment.
struct KeyCache {
    std::map<QByteArray, SyncCrypto::Key> keys;
};

// "orvalie-" and the zone name in lower case, reduced to what CouchDB allows.
QString databaseName(const Engine::ZoneID& zone);

// Documents per _changes page and per _bulk_docs request.
constexpr int batchSize = 500;
// No answer of the server is read past this size: a clear failure instead.
constexpr qint64 answerLimit = 32 * 1024 * 1024;

struct Response {
    int status = 0;  // HTTP status, 0 without an answer
    QNetworkReply::NetworkError network = QNetworkReply::NoError;
    QString networkText;
    QByteArray body;
    bool tooLarge = false;  // cut off at answerLimit
};
// A request to the server with the account's credentials (Basic, over TLS or loopback only).
QNetworkRequest request(const CouchAccount& account, const QUrl& url, int timeoutMs);
// The engine error of an answer that is not a success; none for a success.
std::optional<Engine::Error> failure(const Response& response);

// One document of the server as this computer reads it. Everything acted on is
// inside the seal or bound to it: the document's id is the sealed content's
// associated data and the keyed hash of the sealed record name; the outer type
// and deletion mark must agree with the sealed content.
struct Opened {
    enum class Kind { save, deletion, foreign, unreadable };
    Kind kind = Kind::unreadable;
    Engine::Record record;  // save: the record; deletion: its id (and type)
    QString uid;            // deletion: the row's uid when the document carries it
    QString origin;         // the engine that wrote it
};
// `foreign`: a deletion made by someone else than this program (no seal), which carries nothing.
Opened open(const QJsonObject& document, const SyncCrypto::Key& key, const QString& zone);
// The document of a record to save, sealed under `key` (its JSON text); `origin` marks the writer.
QByteArray sealed(const Engine::Record& record, const SyncCrypto::Key& key, const QString& origin);
// The deletion of a record, with the revision it removes.
QByteArray sealedDeletion(const QString& recordName, const QString& uid, const QString& revision,
                          const SyncCrypto::Key& key, const QString& origin);

}  // namespace Couch

class CouchEngine : public QObject, public Engine::SyncEngine {
    Q_OBJECT
public:
    // `derivation` works out keys missing from `keys`; without one, the engine makes its own.
    CouchEngine(QNetworkAccessManager& network, const CouchAccount& account, Engine::Delegate& delegate,
                const std::optional<QByteArray>& state, std::shared_ptr<Couch::KeyCache> keys,
                std::shared_ptr<KeyDerivation> derivation = {});
    ~CouchEngine() override;

    std::vector<Engine::RecordChange> pendingRecordZoneChanges() const override { return pending_; }
    void addPendingRecordZoneChanges(const std::vector<Engine::RecordChange>& changes) override;
    void addPendingZoneSave(const Engine::ZoneID& zone) override;
    void fetchChanges(Engine::Done done) override;
    void sendChanges(Engine::Done done) override;
    void cancel() override;

    // Requests, readings or answers to book under way, the long poll aside.
    bool busy() const { return replies_.size() > (polling() ? 1 : 0) || working_ > 0 || booksWaiting_ > 0; }
    // Automatic exchanges: a long-poll request waits for another computer's change,
    // and changes added here go out a few seconds later. Off in tests that drive
    // every exchange themselves.
    void setAutomatic(bool on) { automatic_ = on; }
    // How often a computer with nothing to send checks that the server did not go
    // back to an older copy, which its long poll alone does not see.
    void setPositionCheckInterval(int ms) { positionCheckMs_ = ms; }
    static constexpr int positionCheckDefaultMs = 90000;
    // Draws a number in [0, 1] for each retry after a failure, which shortens its wait
    // by up to half; by default at random, fixed or seeded in tests.
    void setRetrySpread(std::function<double()> draw) { retrySpread_ = std::move(draw); }

private:
    using Then = std::function<void(const Couch::Response&)>;
    QNetworkReply* call(const QByteArray& verb, const QString& path, const QByteArray& body, Then then, int timeoutMs = 60000);
    QString base() const;
    // Runs `work` when the engine was not cancelled since `generation`, else answers `done` with an error.
    bool alive(int generation, const Engine::Done& done);
    void fail(const Engine::Done& done, const Engine::Error& error);
    // Automatic exchanges: another try after a failure the user need not mend.
    void retryLater(const Engine::Error& error);
    // Heavy work (reading an answer, opening its documents) on a worker thread;
    // `then` runs on this thread, unless the engine was cancelled or destroyed meanwhile.
    template <class T, class Work>
    void offThread(Work work, std::function<void(T)> then);

    // Account, zone and key, before any exchange: `next` runs when all is ready.
    void prepare(Engine::Done done, std::function<void()> next);
    void ensureZone(Engine::Done done, std::function<void()> next);
    void ensureKey(Engine::Done done, std::function<void()> next);
    void useKeyDocument(const QJsonObject& document, Engine::Done done, std::function<void()> next);
    // Runs `then` with the key of a passphrase and salt, from the cache or derived
    // off the main thread (none when the derivation failed); neither runs when the
    // engine was cancelled or destroyed meanwhile.
    void withKey(const QString& passphrase, const QByteArray& salt, Engine::Done done,
                 std::function<void(const std::optional<SyncCrypto::Key>&)> then);
    // The database is missing: made again when this computer never used it
    // (`next` then runs), else the server's data went away under us.
    void zoneGone(Engine::Done done, std::function<void()> next);
    // The server's checkpoint of this computer (a local document, as CouchDB's own
    // replicator keeps): missing or at another position than the one written last,
    // the server went back to an older copy and its feed is read again from the start.
    void checkPosition(Engine::Done done, std::function<void()> next);
    void writeCheckpoint(Engine::Done done, std::function<void()> then, bool again = false);
    QString checkpointPath() const { return QStringLiteral("/_local/orvalie-") + origin_; }

    // Reads the change feed to its end, then asks again for the documents that did not open.
    void pull(Engine::Done done, std::function<void()> then);
    void page(Engine::Done done, std::function<void()> then, bool withDocuments);
    void retryRejected(std::vector<QString> ids, Engine::Done done, std::function<void()> then);
    struct Page;
    // Hands what a page brought to the driver; false when the engine stopped meanwhile.
    bool deliver(const Page& page, bool last);

    // A send under way: its answer, given once.
    struct Sending {
        Engine::Done done;
        int generation = 0;
        bool ended = false;
    };
    void endSending(std::shared_ptr<Sending> run, const std::optional<Engine::Error>& result);
    // Prepares batches while few are on the way or ready; ends the send when all
    // are answered (when `mayEnd`).
    void pump(bool mayEnd = true);
    // A batch is read (on a worker when the driver can), sealed, then posted when a place is free.
    void sendBatch(std::vector<Engine::RecordChange> batch);
    // `readAt`: the count of received changes when the batch was read.
    void withRevisions(std::vector<Engine::RecordChange> batch, int readAt, std::map<Engine::RecordID, Engine::Record> records,
                       std::map<Engine::RecordID, QString> uids);
    // A batch ready to post: its request and what each of its documents stands for.
    struct Sealed {
        QByteArray body;
        std::vector<std::pair<Engine::RecordChange, Engine::Record>> sentAs;
        Engine::SentRecordZoneChanges sent;  // deletions of documents that are not there
        int readAt = 0;
    };
    void sendDocuments(std::vector<Engine::RecordChange> batch, int readAt, std::map<Engine::RecordID, Engine::Record> records,
                       std::map<Engine::RecordID, QString> uids, std::map<QString, QString> deletionRevisions);
    // Posts the ready batches while fewer than the most are on the way; after the
    // send ended, or when read before changes were received, they go back to the
    // pending changes unsent.
    void postReady();
    void postDocuments(std::vector<Engine::RecordChange> batch, Sealed sealed);
    // A batch taken out and never posted: its changes are free again, still pending.
    void release(const std::vector<Engine::RecordChange>& batch);
    void serverCopies(Engine::SentRecordZoneChanges sent, std::vector<Engine::Record> conflicts,
                      std::vector<Engine::RecordChange> batch);
    void finishBatch(const std::vector<Engine::RecordChange>& batch, const Engine::SentRecordZoneChanges& sent);
    // Hands the answered batches to the driver, then prepares more (when `thenPump`).
    void book(bool thenPump);
    // A batch whose request failed: its changes stay pending and the send ends with the error.
    void batchFailed(const std::vector<Engine::RecordChange>& batch, const Engine::Error& error);

    QString zoneName() const { return zone_; }
    QString documentID(const QString& recordName) const;

    void startLongPoll();
    bool polling() const { return poll_ && !poll_->isFinished(); }
    // The wait on the server failed between exchanges: the driver hears it at once,
    // and an exchange is tried again later.
    void waitFailed(const Engine::Error& error);
    // A wait on the feed answered, or held until cut: its failures are over.
    void waitAnswered();
    // Changes wait on the server: an exchange now, or after the one under way.
    void wakeUp();
    // Where the server stands, between exchanges: a database that counts fewer
    // changes than were read here, or a checkpoint missing or moved, means it went back.
    void checkServer();
    void wentBack();
    // The end of a fetch or a send: the long poll again, and an exchange asked meanwhile.
    void idle();
    void scheduleSend();
    void saveState();
    QByteArray state() const;

    QNetworkAccessManager& network_;
    CouchAccount account_;
    Engine::Delegate& delegate_;
    std::shared_ptr<Couch::KeyCache> keys_;
    std::shared_ptr<KeyDerivation> derivation_;
    std::optional<SyncCrypto::Key> key_;

    // Saved state.
    QString server_;    // the account the state belongs to
    QString user_;
    QString origin_;    // this engine's mark on what it sends
    QString instance_;  // the server data's identity, from its key document
    QString zone_;
    QJsonValue since_ = 0;
    QJsonValue checkpoint_;  // the position last written to the server's checkpoint; undefined before
    QString checkpointRevision_;
    std::vector<Engine::RecordChange> pending_;
    QSet<QString> pendingKeys_;  // the same changes, for lookups
    QSet<QString> zoneSaves_;
    // Documents that did not open or disagree with their sealed content: never
    // applied, asked for again at every fetch until they read (or are gone).
    QSet<QString> rejected_;

    // What this engine wrote since it last read the feed (document id → revision):
    // the feed's rows it recognises are skipped without their documents.
    QHash<QString, QString> ownWrites_;
    int pageLimit_ = Couch::batchSize;  // halved for a fetch whose answers are too large
    bool remade_ = false;               // the database was made again in this exchange

    std::shared_ptr<Sending> sending_;
    QSet<QString> out_;   // changes of the batches on the way
    int batchesOut_ = 0;  // read, sealed, ready or posted, and not yet answered
    int posted_ = 0;      // requests on the way
    std::vector<std::pair<std::vector<Engine::RecordChange>, Sealed>> ready_;
    bool catchingUp_ = false;  // a send reads the feed past its own writes
    int received_ = 0;         // deliveries of other computers' changes
    Engine::SentRecordZoneChanges toBook_;  // answered, not yet handed to the driver
    int booksWaiting_ = 0;                  // batches in toBook_
    QSet<QString> answered_;                // their changes

    int generation_ = 0;
    bool automatic_ = true;
    int retryDelayMs_ = 5000;  // the next retry after a failed exchange
    bool waitFailing_ = false;  // the last wait on the feed failed; none answered since
    std::function<double()> retrySpread_;
    std::unique_ptr<Timer> retryTimer_;
    bool busy_ = false;
    bool wake_ = false;  // changes arrived or were added while busy
    int working_ = 0;    // readings on a worker thread
    QTimer* sendTimer_ = nullptr;
    int positionCheckMs_ = positionCheckDefaultMs;
    QElapsedTimer checkedAt_;  // the server's position last checked
    bool behind_ = false;      // it went back: the next exchange reads it again from the start
    QPointer<QNetworkReply> poll_;
    QSet<QNetworkReply*> replies_;
};

class CouchProvider : public Engine::Provider {
public:
    // `account` is asked afresh each time: the card may save another one at any moment.
    CouchProvider(QNetworkAccessManager& network, std::function<std::optional<CouchAccount>()> account);
    bool isEntitled() const override;
    std::unique_ptr<Engine::SyncEngine> makeEngine(const std::optional<QByteArray>& state,
                                                   Engine::Delegate& delegate) override;
    void deleteZone(const Engine::ZoneID& zone, Engine::Done done) override;

    bool automatic = true;
    int positionCheckMs = CouchEngine::positionCheckDefaultMs;
    std::function<double()> retrySpread;  // none: at random
    QPointer<CouchEngine> engine;  // the last one made, while it lives
    // Where the engines derive their keys; the card shows its waits.
    KeyDerivation& derivation() { return *derivation_; }

private:
    QNetworkAccessManager& network_;
    std::function<std::optional<CouchAccount>()> account_;
    std::shared_ptr<Couch::KeyCache> keys_ = std::make_shared<Couch::KeyCache>();
    std::shared_ptr<KeyDerivation> derivation_ = std::make_shared<KeyDerivation>();
};
