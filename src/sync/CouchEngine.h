#pragma once
#include "sync/CouchAccount.h"
#include "sync/KeyDerivation.h"
#include "sync/SyncCrypto.h"
#include "sync/SyncEngine.h"

#include <QJsonValue>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <map>
#include <memory>

class QNetworkAccessManager;
class QTimer;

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

struct Response {
    int status = 0;  // HTTP status, 0 without an answer
    QNetworkReply::NetworkError network = QNetworkReply::NoError;
    QString networkText;
    QByteArray body;
};
// A request to the server with the account's credentials (Basic, over TLS or loopback only).
QNetworkRequest request(const CouchAccount& account, const QUrl& url, int timeoutMs);
// The engine error of an answer that is not a success; none for a success.
std::optional<Engine::Error> failure(const Response& response);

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

    // Requests under way, the long poll aside.
    bool busy() const { return replies_.size() > (poll_ ? 1 : 0); }
    // Automatic exchanges: a long-poll request waits for another computer's change,
    // and changes added here go out a few seconds later. Off in tests that drive
    // every exchange themselves.
    void setAutomatic(bool on) { automatic_ = on; }

private:
    using Then = std::function<void(const Couch::Response&)>;
    QNetworkReply* call(const QByteArray& verb, const QString& path, const QByteArray& body, Then then, int timeoutMs = 60000);
    QString base() const;
    // Runs `work` when the engine was not cancelled since `generation`, else answers `done` with an error.
    bool alive(int generation, const Engine::Done& done);
    void fail(const Engine::Done& done, const Engine::Error& error);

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
    void zoneGone(Engine::Done done);

    void fetchBatch(Engine::Done done);
    void sendBatch(Engine::Done done);
    void sendDocuments(std::vector<Engine::RecordChange> batch, std::map<Engine::RecordID, Engine::Record> records,
                       std::map<QString, QString> deletionRevisions, Engine::Done done);
    void serverCopies(Engine::SentRecordZoneChanges sent, std::vector<Engine::Record> conflicts,
                      std::vector<Engine::RecordChange> batch, Engine::Done done);
    void finishBatch(const std::vector<Engine::RecordChange>& batch, const Engine::SentRecordZoneChanges& sent,
                     Engine::Done done);

    QJsonObject document(const Engine::Record& record) const;
    std::optional<Engine::Record> record(const QJsonObject& document, bool* deleted, QString* origin) const;
    QString zoneName() const { return zone_; }
    QString documentID(const QString& recordName) const;

    void startLongPoll();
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
    std::vector<Engine::RecordChange> pending_;
    QSet<QString> pendingKeys_;  // the same changes, for lookups
    QSet<QString> zoneSaves_;

    int generation_ = 0;
    int batch_ = 500;
    bool automatic_ = true;
    bool busy_ = false;
    bool wake_ = false;  // changes arrived or were added while busy
    QTimer* sendTimer_ = nullptr;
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
    QPointer<CouchEngine> engine;  // the last one made, while it lives
    // Where the engines derive their keys; the card shows its waits.
    KeyDerivation& derivation() { return *derivation_; }

private:
    QNetworkAccessManager& network_;
    std::function<std::optional<CouchAccount>()> account_;
    std::shared_ptr<Couch::KeyCache> keys_ = std::make_shared<Couch::KeyCache>();
    std::shared_ptr<KeyDerivation> derivation_ = std::make_shared<KeyDerivation>();
};
