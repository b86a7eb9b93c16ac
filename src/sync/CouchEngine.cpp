#include "sync/CouchEngine.h"

#include "platform/Log.h"
#include "sync/CloudSync.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUuid>

namespace {

const QString keyDocument = QStringLiteral("orvalie-key");
const QByteArray checkText = QByteArrayLiteral("orvalie");

QJsonObject object(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }
QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

Engine::Error error(int code, const QString& description) { return Engine::Error{code, description, true, std::nullopt}; }
Engine::Error cancelled() { return error(Engine::Error::general, QStringLiteral("annulé")); }

QJsonObject values(const std::map<QString, Engine::Value>& map) {
    QJsonObject out;
    for (const auto& [key, value] : map) {
        if (const auto* s = std::get_if<QString>(&value))
            out.insert(key, QJsonObject{{QStringLiteral("s"), *s}});
        else if (const auto* d = std::get_if<double>(&value))
            out.insert(key, QJsonObject{{QStringLiteral("d"), *d}});
        else if (const auto* i = std::get_if<std::int64_t>(&value))
            // As text: JSON numbers lose integers beyond 2^53.
            out.insert(key, QJsonObject{{QStringLiteral("i"), QString::number(*i)}});
    }
    return out;
}

std::optional<std::map<QString, Engine::Value>> values(const QJsonObject& o) {
    std::map<QString, Engine::Value> out;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QJsonObject v = it.value().toObject();
        if (v.value(QStringLiteral("s")).isString())
            out[it.key()] = v.value(QStringLiteral("s")).toString();
        else if (v.value(QStringLiteral("d")).isDouble())
            out[it.key()] = v.value(QStringLiteral("d")).toDouble();
        else if (v.value(QStringLiteral("i")).isString()) {
            bool ok = false;
            const qlonglong i = v.value(QStringLiteral("i")).toString().toLongLong(&ok);
            if (!ok)
                return std::nullopt;
            out[it.key()] = std::int64_t(i);
        } else
            return std::nullopt;
    }
    return out;
}

QByteArray systemFields(const QString& id, const QString& revision) {
    return compact(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("rev"), revision}});
}

QString revisionOf(const QByteArray& system) {
    return system.isEmpty() ? QString() : object(system).value(QStringLiteral("rev")).toString();
}

QByteArray cacheKey(const QString& passphrase, const QByteArray& salt) {
    return salt + QCryptographicHash::hash(passphrase.toUtf8(), QCryptographicHash::Sha256);
}

}  // namespace

namespace Couch {

QString databaseName(const Engine::ZoneID& zone) {
    QString out = QStringLiteral("orvalie-");
    for (const QChar c : zone.name.toLower())
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
            QStringLiteral("_$()+-").contains(c))
            out += c;
    return out;
}

QNetworkRequest request(const CouchAccount& account, const QUrl& url, int timeoutMs) {
    QNetworkRequest request{url};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    if (!account.user.isEmpty())
        request.setRawHeader("Authorization",
                             "Basic " + (account.user + QLatin1Char(':') + account.password).toUtf8().toBase64());
    request.setTransferTimeout(timeoutMs);
    // A redirect could carry the credentials elsewhere: never followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

std::optional<Engine::Error> failure(const Response& r) {
    if (r.status >= 200 && r.status < 300)
        return std::nullopt;
    if (r.status == 401 || r.status == 403)
        return error(Engine::Error::notAuthenticated, QStringLiteral("HTTP %1").arg(r.status));
    if (r.status == 413 || r.status == 507)
        return error(Engine::Error::quotaExceeded, QStringLiteral("HTTP %1").arg(r.status));
    if (r.status == 404)
        return error(Engine::Error::zoneNotFound, QStringLiteral("HTTP 404"));
    if (r.status == 429)
        return error(Engine::Error::requestRateLimited, QStringLiteral("HTTP 429"));
    if (r.status == 503)
        return error(Engine::Error::serviceUnavailable, QStringLiteral("HTTP 503"));
    if (r.status > 0)
        return error(Engine::Error::general, QStringLiteral("HTTP %1").arg(r.status));
    switch (r.network) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:  // the transfer timeout
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return error(Engine::Error::networkUnavailable, r.networkText);
    default:
        // TLS failures among them: never ignored, never taken for a passing outage.
        return error(Engine::Error::general, r.networkText);
    }
}

}  // namespace Couch

CouchEngine::CouchEngine(QNetworkAccessManager& network, const CouchAccount& account, Engine::Delegate& delegate,
                         const std::optional<QByteArray>& state, std::shared_ptr<Couch::KeyCache> keys,
                         std::shared_ptr<KeyDerivation> derivation)
    : network_(network), account_(account), delegate_(delegate), keys_(std::move(keys)),
      derivation_(derivation ? std::move(derivation) : std::make_shared<KeyDerivation>()) {
    const QJsonObject o = state ? object(*state) : QJsonObject();
    server_ = o.value(QStringLiteral("server")).toString();
    user_ = o.value(QStringLiteral("user")).toString();
    origin_ = o.value(QStringLiteral("origin")).toString();
    instance_ = o.value(QStringLiteral("instance")).toString();
    zone_ = o.value(QStringLiteral("zone")).toString(CloudSync::zoneID().name);
    if (o.contains(QStringLiteral("since")))
        since_ = o.value(QStringLiteral("since"));
    pending_ = Engine::decodeChanges(o.value(QStringLiteral("pending")).toArray());
    for (const QJsonValue& v : o.value(QStringLiteral("zoneSaves")).toArray())
        zoneSaves_.insert(v.toString());
    if (origin_.isEmpty())
        origin_ = QString::fromLatin1(SyncCrypto::randomBytes(16).toHex());
}

CouchEngine::~CouchEngine() { cancel(); }

QByteArray CouchEngine::state() const {
    const QJsonArray pending = Engine::encode(pending_);
    QJsonArray zones;
    for (const QString& z : zoneSaves_)
        zones.append(z);
    return compact(QJsonObject{{QStringLiteral("server"), server_},
                               {QStringLiteral("user"), user_},
                               {QStringLiteral("origin"), origin_},
                               {QStringLiteral("instance"), instance_},
                               {QStringLiteral("zone"), zone_},
                               {QStringLiteral("since"), since_},
                               {QStringLiteral("pending"), pending},
                               {QStringLiteral("zoneSaves"), zones}});
}

void CouchEngine::saveState() { delegate_.handle(Engine::StateUpdate{state()}); }

namespace {
QString changeKey(const Engine::RecordChange& c) {
    return (c.kind == Engine::RecordChange::Kind::remove ? QStringLiteral("d") : QStringLiteral("s")) + c.id.zone.name +
           QLatin1Char('/') + c.id.name;
}
}

void CouchEngine::addPendingRecordZoneChanges(const std::vector<Engine::RecordChange>& changes) {
    // A first upload queues every row at once: the check stays linear.
    if (std::size_t(pendingKeys_.size()) != pending_.size()) {
        pendingKeys_.clear();
        for (const Engine::RecordChange& c : pending_)
            pendingKeys_.insert(changeKey(c));
    }
    for (const Engine::RecordChange& c : changes)
        if (!pendingKeys_.contains(changeKey(c))) {
            pendingKeys_.insert(changeKey(c));
            pending_.push_back(c);
        }
    if (!changes.empty())
        scheduleSend();
}

void CouchEngine::scheduleSend() {
    if (!automatic_)
        return;
    if (!sendTimer_) {
        // A few seconds, so that a burst of edits goes out in one exchange.
        sendTimer_ = new QTimer(this);
        sendTimer_->setSingleShot(true);
        sendTimer_->setInterval(3000);
        connect(sendTimer_, &QTimer::timeout, this, [this] {
            if (pending_.empty())
                return;
            if (busy_)
                wake_ = true;
            else
                delegate_.changesWaiting();
        });
    }
    sendTimer_->start();
}

void CouchEngine::idle() {
    busy_ = false;
    startLongPoll();
    if (automatic_ && std::exchange(wake_, false)) {
        // After the driver has taken the answer of the exchange that just ended.
        QPointer<CouchEngine> self(this);
        const int generation = generation_;
        QTimer::singleShot(0, this, [self, generation] {
            if (self && self->generation_ == generation && !self->busy_)
                self->delegate_.changesWaiting();
        });
    }
}

void CouchEngine::addPendingZoneSave(const Engine::ZoneID& zone) {
    zone_ = zone.name;
    zoneSaves_.insert(zone.name);
}

void CouchEngine::cancel() {
    ++generation_;
    busy_ = false;
    // Aborting answers each request's callback, which sees the new generation.
    const QSet<QNetworkReply*> open = replies_;
    for (QNetworkReply* reply : open)
        if (replies_.contains(reply))
            reply->abort();
}

QString CouchEngine::base() const {
    return CouchAccount::normalized(account_.server) + QLatin1Char('/') + Couch::databaseName({zoneName()});
}

QNetworkReply* CouchEngine::call(const QByteArray& verb, const QString& path, const QByteArray& body, Then then, int timeoutMs) {
    const QNetworkRequest request = Couch::request(account_, QUrl(base() + path), timeoutMs);
    QNetworkReply* reply = network_.sendCustomRequest(request, verb, body);
    replies_.insert(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, then = std::move(then)] {
        replies_.remove(reply);
        reply->deleteLater();
        Couch::Response r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.network = reply->error();
        r.networkText = reply->errorString();
        r.body = reply->readAll();
        then(r);
    });
    return reply;
}

bool CouchEngine::alive(int generation, const Engine::Done& done) {
    if (generation == generation_)
        return true;
    // Answered after the current call returns: the driver may be inside cancel().
    if (done)
        QTimer::singleShot(0, QCoreApplication::instance(), [done] { done(cancelled()); });
    return false;
}

void CouchEngine::fail(const Engine::Done& done, const Engine::Error& e) {
    busy_ = false;
    if (done)
        done(e);
}

void CouchEngine::prepare(Engine::Done done, std::function<void()> next) {
    busy_ = true;
    // Another server or user than the one this state belongs to: never carry one
    // account's state (and data) over to another.
    const QString server = CouchAccount::normalized(account_.server);
    if ((!server_.isEmpty() && server_ != server) || (!server_.isEmpty() && user_ != account_.user)) {
        const int generation = generation_;
        delegate_.handle(Engine::AccountChange{Engine::AccountChange::Kind::switchAccounts});
        if (alive(generation, done))
            fail(done, cancelled());
        return;
    }
    ensureZone(std::move(done), std::move(next));
}

void CouchEngine::ensureZone(Engine::Done done, std::function<void()> next) {
    if (!zoneSaves_.contains(zoneName())) {
        ensureKey(std::move(done), std::move(next));
        return;
    }
    const int generation = generation_;
    call("PUT", QString(), {}, [this, generation, done, next](const Couch::Response& r) {
        if (!alive(generation, done))
            return;
        // 412: it exists already, made by another computer.
        if (r.status != 412)
            if (auto e = Couch::failure(r)) {
                fail(done, *e);
                return;
            }
        zoneSaves_.remove(zoneName());
        ensureKey(done, next);
    });
}

void CouchEngine::ensureKey(Engine::Done done, std::function<void()> next) {
    const int generation = generation_;
    call("GET", QLatin1Char('/') + keyDocument, {}, [this, generation, done, next](const Couch::Response& r) {
        if (!alive(generation, done))
            return;
        if (r.status == 200) {
            useKeyDocument(object(r.body), done, next);
            return;
        }
        if (r.status != 404) {
            fail(done, *Couch::failure(r));
            return;
        }
        // Is it the document or the whole database that is missing?
        call("GET", QString(), {}, [this, generation, done, next](const Couch::Response& db) {
            if (!alive(generation, done))
                return;
            if (db.status == 404) {
                zoneGone(done);
                return;
            }
            if (auto e = Couch::failure(db)) {
                fail(done, *e);
                return;
            }
            if (!instance_.isEmpty()) {
                // The data this computer synced with was deleted and the database made again.
                zoneGone(done);
                return;
            }
            // The first computer: the salt, a sealed check value and the data's identity.
            const QByteArray salt = SyncCrypto::randomBytes(SyncCrypto::saltSize());
            if (salt.isEmpty()) {
                fail(done, error(Engine::Error::general, QStringLiteral("clé de synchro impossible")));
                return;
            }
            withKey(account_.passphrase, salt, done,
                    [this, generation, done, next, salt](const std::optional<SyncCrypto::Key>& key) {
                if (!key) {
                    fail(done, error(Engine::Error::general, QStringLiteral("clé de synchro impossible")));
                    return;
                }
                const QJsonObject document{
                    {QStringLiteral("_id"), keyDocument},
                    {QStringLiteral("salt"), QString::fromLatin1(salt.toBase64())},
                    {QStringLiteral("check"), QString::fromLatin1(SyncCrypto::seal(*key, checkText, keyDocument.toUtf8()).toBase64())},
                    {QStringLiteral("instance"), QUuid::createUuid().toString(QUuid::WithoutBraces)}};
                call("PUT", QLatin1Char('/') + keyDocument, compact(document),
                     [this, generation, done, next, document](const Couch::Response& put) {
                         if (!alive(generation, done))
                             return;
                         if (put.status == 409) {
                             // Another computer was first: use its key document.
                             ensureKey(done, next);
                             return;
                         }
                         if (auto e = Couch::failure(put)) {
                             fail(done, *e);
                             return;
                         }
                         useKeyDocument(document, done, next);
                     });
            });
        });
    });
}

void CouchEngine::useKeyDocument(const QJsonObject& document, Engine::Done done, std::function<void()> next) {
    const QString instance = document.value(QStringLiteral("instance")).toString();
    if (!instance_.isEmpty() && instance != instance_) {
        zoneGone(done);
        return;
    }
    const auto salt = QByteArray::fromBase64Encoding(document.value(QStringLiteral("salt")).toString().toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto check = QByteArray::fromBase64Encoding(document.value(QStringLiteral("check")).toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !check || instance.isEmpty()) {
        fail(done, error(Engine::Error::general, QStringLiteral("document de clé illisible")));
        return;
    }
    auto finish = [this, instance, check = *check, done, next](const std::optional<SyncCrypto::Key>& key) {
        if (!key || SyncCrypto::open(*key, check, keyDocument.toUtf8()) != checkText) {
            // Nothing is fetched nor applied with a key that does not open the server's data.
            fail(done, error(Engine::Error::wrongPassphrase, QStringLiteral("phrase de passe incorrecte")));
            return;
        }
        key_ = key;
        const bool first = instance_.isEmpty();
        instance_ = instance;
        server_ = CouchAccount::normalized(account_.server);
        user_ = account_.user;
        if (first)
            saveState();
        next();
    };
    withKey(account_.passphrase, *salt, done, finish);
}

void CouchEngine::withKey(const QString& passphrase, const QByteArray& salt, Engine::Done done,
                          std::function<void(const std::optional<SyncCrypto::Key>&)> then) {
    const QByteArray cached = cacheKey(passphrase, salt);
    if (const auto found = keys_->keys.find(cached); found != keys_->keys.end()) {
        then(found->second);
        return;
    }
    // Argon2id takes a moment: off the main thread.
    const int generation = generation_;
    QPointer<CouchEngine> self(this);
    derivation_->derive(passphrase, salt, [self, generation, cached, done, then](const std::optional<SyncCrypto::Key>& key) {
        if (!self) {
            if (done)
                done(cancelled());
            return;
        }
        if (!self->alive(generation, done))
            return;
        if (key)
            self->keys_->keys[cached] = *key;
        then(key);
    });
}

void CouchEngine::zoneGone(Engine::Done done) {
    if (instance_.isEmpty()) {
        fail(done, error(Engine::Error::zoneNotFound, QStringLiteral("base absente")));
        return;
    }
    const int generation = generation_;
    delegate_.handle(Engine::FetchedDatabaseChanges{{Engine::ZoneID{zoneName()}}});
    if (!alive(generation, done))
        return;
    // The driver kept running: begin again with this zone as new.
    instance_.clear();
    since_ = 0;
    fail(done, error(Engine::Error::zoneNotFound, QStringLiteral("base supprimée")));
}

QString CouchEngine::documentID(const QString& recordName) const {
    return key_ ? SyncCrypto::nameHash(*key_, recordName) : QString();
}

QJsonObject CouchEngine::document(const Engine::Record& record) const {
    const QString id = documentID(record.id.name);
    const QJsonObject inner{{QStringLiteral("name"), record.id.name},
                            {QStringLiteral("origin"), origin_},
                            {QStringLiteral("plain"), values(record.plain)},
                            {QStringLiteral("encrypted"), values(record.encrypted)}};
    QJsonObject out{{QStringLiteral("_id"), id},
                    {QStringLiteral("type"), record.type},
                    {QStringLiteral("sealed"), QString::fromLatin1(SyncCrypto::seal(*key_, compact(inner), id.toUtf8()).toBase64())}};
    const QString revision = revisionOf(record.systemFields);
    if (!revision.isEmpty())
        out.insert(QStringLiteral("_rev"), revision);
    return out;
}

std::optional<Engine::Record> CouchEngine::record(const QJsonObject& document, bool* deleted, QString* origin) const {
    const QString id = document.value(QStringLiteral("_id")).toString();
    const auto sealed = QByteArray::fromBase64Encoding(document.value(QStringLiteral("sealed")).toString().toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!key_ || !sealed)
        return std::nullopt;
    const std::optional<QByteArray> opened = SyncCrypto::open(*key_, *sealed, id.toUtf8());
    if (!opened)
        return std::nullopt;
    const QJsonObject inner = object(*opened);
    const QString name = inner.value(QStringLiteral("name")).toString();
    // The name must be the one the document is filed under: a sealed value copied
    // to another document does not pass.
    if (name.isEmpty() || documentID(name) != id)
        return std::nullopt;
    *deleted = document.value(QStringLiteral("_deleted")).toBool();
    *origin = inner.value(QStringLiteral("origin")).toString();
    Engine::Record out{document.value(QStringLiteral("type")).toString(), {name, {zoneName()}}, {}, {},
                       systemFields(id, document.value(QStringLiteral("_rev")).toString())};
    if (*deleted)
        return out;
    const auto plain = values(inner.value(QStringLiteral("plain")).toObject());
    const auto encrypted = values(inner.value(QStringLiteral("encrypted")).toObject());
    if (!plain || !encrypted)
        return std::nullopt;
    out.plain = *plain;
    out.encrypted = *encrypted;
    return out;
}

void CouchEngine::fetchChanges(Engine::Done done) {
    if (poll_)
        poll_->abort();
    prepare(done, [this, done] { fetchBatch(done); });
}

void CouchEngine::fetchBatch(Engine::Done done) {
    const int generation = generation_;
    const QString since = since_.isString() ? since_.toString() : QString::number(since_.toInteger());
    const QString path = QStringLiteral("/_changes?include_docs=true&limit=%1&since=%2")
                             .arg(batch_)
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(since)));
    call("GET", path, {}, [this, generation, done](const Couch::Response& r) {
        if (!alive(generation, done))
            return;
        if (r.status == 404) {
            zoneGone(done);
            return;
        }
        if (auto e = Couch::failure(r)) {
            fail(done, *e);
            return;
        }
        const QJsonObject answer = object(r.body);
        const QJsonArray results = answer.value(QStringLiteral("results")).toArray();
        Engine::FetchedRecordZoneChanges fetched;
        for (const QJsonValue& v : results) {
            const QJsonObject change = v.toObject();
            const QString id = change.value(QStringLiteral("id")).toString();
            if (id == keyDocument || id.startsWith(QLatin1Char('_')))
                continue;
            bool deleted = false;
            QString origin;
            const std::optional<Engine::Record> found = record(change.value(QStringLiteral("doc")).toObject(), &deleted, &origin);
            if (!found) {
                // Never applied: a document this key does not open (another key, or altered).
                qCWarning(logSync, "Document de synchro illisible, ignoré : %s", qUtf8Printable(id));
                continue;
            }
            if (origin == origin_)
                continue;
            if (deleted)
                fetched.deletions.push_back(found->id);
            else
                fetched.modifications.push_back(*found);
        }
        if (!fetched.modifications.empty() || !fetched.deletions.empty()) {
            delegate_.handle(fetched);
            if (!alive(generation, done))
                return;
        }
        if (answer.contains(QStringLiteral("last_seq")))
            since_ = answer.value(QStringLiteral("last_seq"));
        saveState();
        if (!alive(generation, done))
            return;
        if (results.size() >= batch_) {
            fetchBatch(done);
            return;
        }
        delegate_.handle(Engine::DidFetchChanges{});
        if (!alive(generation, done))
            return;
        idle();
        if (done)
            done(std::nullopt);
    });
}

void CouchEngine::sendChanges(Engine::Done done) { prepare(done, [this, done] { sendBatch(done); }); }

void CouchEngine::sendBatch(Engine::Done done) {
    const int generation = generation_;
    if (pending_.empty()) {
        saveState();
        if (!alive(generation, done))
            return;
        delegate_.handle(Engine::DidSendChanges{});
        if (!alive(generation, done))
            return;
        idle();
        if (done)
            done(std::nullopt);
        return;
    }
    std::vector<Engine::RecordChange> batch(pending_.begin(), pending_.begin() + std::min<std::ptrdiff_t>(batch_, pending_.size()));
    std::vector<Engine::RecordID> saves;
    QJsonArray deletionKeys;
    for (const Engine::RecordChange& c : batch) {
        if (c.kind == Engine::RecordChange::Kind::save)
            saves.push_back(c.id);
        else
            deletionKeys.append(documentID(c.id.name));
    }
    std::map<Engine::RecordID, Engine::Record> records = saves.empty() ? std::map<Engine::RecordID, Engine::Record>{}
                                                                        : delegate_.records(saves);
    if (!alive(generation, done))
        return;
    if (deletionKeys.isEmpty()) {
        sendDocuments(std::move(batch), std::move(records), {}, done);
        return;
    }
    // A deletion names the revision it removes.
    call("POST", QStringLiteral("/_all_docs"), compact(QJsonObject{{QStringLiteral("keys"), deletionKeys}}),
         [this, generation, done, batch, records](const Couch::Response& r) {
             if (!alive(generation, done))
                 return;
             if (auto e = Couch::failure(r)) {
                 fail(done, *e);
                 return;
             }
             std::map<QString, QString> revisions;
             for (const QJsonValue& v : object(r.body).value(QStringLiteral("rows")).toArray()) {
                 const QJsonObject row = v.toObject();
                 const QJsonObject value = row.value(QStringLiteral("value")).toObject();
                 if (!row.contains(QStringLiteral("error")) && !value.value(QStringLiteral("deleted")).toBool())
                     revisions[row.value(QStringLiteral("id")).toString()] = value.value(QStringLiteral("rev")).toString();
             }
             sendDocuments(batch, records, revisions, done);
         });
}

void CouchEngine::sendDocuments(std::vector<Engine::RecordChange> batch, std::map<Engine::RecordID, Engine::Record> records,
                                std::map<QString, QString> deletionRevisions, Engine::Done done) {
    const int generation = generation_;
    QJsonArray documents;
    // What each document of the request stands for, in its order.
    std::vector<std::pair<Engine::RecordChange, Engine::Record>> sentAs;
    Engine::SentRecordZoneChanges sent;
    for (const Engine::RecordChange& c : batch) {
        if (c.kind == Engine::RecordChange::Kind::save) {
            const auto found = records.find(c.id);
            if (found == records.end())
                continue;  // the row is gone: nothing to send
            documents.append(document(found->second));
            sentAs.push_back({c, found->second});
            continue;
        }
        const QString id = documentID(c.id.name);
        const auto revision = deletionRevisions.find(id);
        if (revision == deletionRevisions.end()) {
            sent.deleted.push_back(c.id);  // never there, or deleted already
            continue;
        }
        // The deletion carries the sealed name, so the other computers know which row it removes.
        const QJsonObject inner{{QStringLiteral("name"), c.id.name}, {QStringLiteral("origin"), origin_}};
        documents.append(QJsonObject{
            {QStringLiteral("_id"), id},
            {QStringLiteral("_rev"), revision->second},
            {QStringLiteral("_deleted"), true},
            {QStringLiteral("sealed"), QString::fromLatin1(SyncCrypto::seal(*key_, compact(inner), id.toUtf8()).toBase64())}});
        sentAs.push_back({c, Engine::Record{QString(), c.id, {}, {}, {}}});
    }
    if (documents.isEmpty()) {
        finishBatch(batch, sent, done);
        return;
    }
    call("POST", QStringLiteral("/_bulk_docs"), compact(QJsonObject{{QStringLiteral("docs"), documents}}),
         [this, generation, done, batch, sentAs, sent](const Couch::Response& r) mutable {
             if (!alive(generation, done))
                 return;
             if (r.status == 404) {
                 // The database is gone: every save waits for the zone to be made again.
                 for (const auto& [change, rec] : sentAs)
                     if (change.kind == Engine::RecordChange::Kind::save)
                         sent.failedSaves.push_back({rec, error(Engine::Error::zoneNotFound, QStringLiteral("base absente"))});
                     else
                         sent.failedDeletes.push_back(change.id);
                 finishBatch(batch, sent, done);
                 return;
             }
             if (auto e = Couch::failure(r)) {
                 fail(done, *e);
                 return;
             }
             const QJsonArray answers = QJsonDocument::fromJson(r.body).array();
             std::vector<Engine::Record> conflicts;
             for (std::size_t i = 0; i < sentAs.size(); ++i) {
                 const auto& [change, rec] = sentAs[i];
                 const QJsonObject answer = i < std::size_t(answers.size()) ? answers[qsizetype(i)].toObject() : QJsonObject();
                 const QString problem = answer.value(QStringLiteral("error")).toString();
                 const bool ok = problem.isEmpty() && answer.contains(QStringLiteral("rev"));
                 if (change.kind == Engine::RecordChange::Kind::remove) {
                     if (ok)
                         sent.deleted.push_back(change.id);
                     else
                         sent.failedDeletes.push_back(change.id);
                     continue;
                 }
                 if (ok) {
                     Engine::Record saved = rec;
                     saved.systemFields = systemFields(answer.value(QStringLiteral("id")).toString(),
                                                       answer.value(QStringLiteral("rev")).toString());
                     sent.saved.push_back(saved);
                 } else if (problem == QStringLiteral("conflict")) {
                     conflicts.push_back(rec);
                 } else {
                     const int code = problem == QStringLiteral("forbidden") || problem == QStringLiteral("unauthorized")
                                          ? int(Engine::Error::notAuthenticated)
                                          : int(Engine::Error::general);
                     sent.failedSaves.push_back({rec, error(code, problem)});
                 }
             }
             if (conflicts.empty())
                 finishBatch(batch, sent, done);
             else
                 serverCopies(sent, conflicts, batch, done);
         });
}

void CouchEngine::serverCopies(Engine::SentRecordZoneChanges sent, std::vector<Engine::Record> conflicts,
                               std::vector<Engine::RecordChange> batch, Engine::Done done) {
    const int generation = generation_;
    QJsonArray keys;
    for (const Engine::Record& r : conflicts)
        keys.append(documentID(r.id.name));
    call("POST", QStringLiteral("/_all_docs?include_docs=true"), compact(QJsonObject{{QStringLiteral("keys"), keys}}),
         [this, generation, done, batch, conflicts, sent](const Couch::Response& r) mutable {
             if (!alive(generation, done))
                 return;
             if (auto e = Couch::failure(r)) {
                 fail(done, *e);
                 return;
             }
             std::map<QString, QJsonObject> documents;
             for (const QJsonValue& v : object(r.body).value(QStringLiteral("rows")).toArray()) {
                 const QJsonObject row = v.toObject();
                 if (row.value(QStringLiteral("doc")).isObject())
                     documents[row.value(QStringLiteral("id")).toString()] = row.value(QStringLiteral("doc")).toObject();
             }
             for (const Engine::Record& mine : conflicts) {
                 const auto found = documents.find(documentID(mine.id.name));
                 bool deleted = false;
                 QString origin;
                 const std::optional<Engine::Record> server =
                     found == documents.end() ? std::nullopt : record(found->second, &deleted, &origin);
                 if (server && !deleted)
                     sent.failedSaves.push_back(
                         {mine, Engine::Error{Engine::Error::serverRecordChanged, QStringLiteral("conflit"), true, server}});
                 else
                     // Deleted on the server, or unreadable there: saved again as new.
                     sent.failedSaves.push_back({mine, error(Engine::Error::unknownItem, QStringLiteral("absent"))});
             }
             finishBatch(batch, sent, done);
         });
}

void CouchEngine::finishBatch(const std::vector<Engine::RecordChange>& batch, const Engine::SentRecordZoneChanges& sent,
                              Engine::Done done) {
    const int generation = generation_;
    // The batch leaves the pending list; the driver queues again what must be.
    QSet<QString> answered;
    for (const Engine::RecordChange& c : batch)
        answered.insert(changeKey(c));
    std::erase_if(pending_, [&](const Engine::RecordChange& c) { return answered.contains(changeKey(c)); });
    for (const QString& key : answered)
        pendingKeys_.remove(key);
    bool zoneMissing = false;
    for (const Engine::FailedSave& f : sent.failedSaves)
        zoneMissing = zoneMissing || f.error.code == Engine::Error::zoneNotFound;
    for (const Engine::RecordID& id : sent.failedDeletes)
        addPendingRecordZoneChanges({{Engine::RecordChange::Kind::remove, id}});
    delegate_.handle(sent);
    if (!alive(generation, done))
        return;
    saveState();
    if (!alive(generation, done))
        return;
    if (zoneMissing || !sent.failedDeletes.empty()) {
        // Not again in this exchange: the next one tries after the zone was made.
        busy_ = false;
        if (done)
            done(zoneMissing ? std::optional(error(Engine::Error::zoneNotFound, QStringLiteral("base absente")))
                             : std::nullopt);
        return;
    }
    sendBatch(done);
}

void CouchEngine::startLongPoll() {
    if (!automatic_ || poll_)
        return;
    const int generation = generation_;
    const QString since = since_.isString() ? since_.toString() : QString::number(since_.toInteger());
    // The server answers as soon as anything changes, or empty after 50 s.
    poll_ = call("GET",
         QStringLiteral("/_changes?feed=longpoll&timeout=50000&limit=1&since=%1")
             .arg(QString::fromLatin1(QUrl::toPercentEncoding(since))),
         {},
         [this, generation](const Couch::Response& r) {
             if (generation != generation_)
                 return;
             const QJsonArray results = object(r.body).value(QStringLiteral("results")).toArray();
             if (Couch::failure(r)) {
                 // Offline or refused: the driver's own timer keeps trying; poll again later.
                 QTimer::singleShot(30000, this, [this, generation] {
                     if (generation == generation_ && !busy_)
                         startLongPoll();
                 });
                 return;
             }
             if (!results.isEmpty()) {
                 // The fetch that follows polls again.
                 if (busy_)
                     wake_ = true;
                 else
                     delegate_.changesWaiting();
                 return;
             }
             if (!busy_)
                 startLongPoll();
         },
         70000);
}

CouchProvider::CouchProvider(QNetworkAccessManager& network, std::function<std::optional<CouchAccount>()> account)
    : network_(network), account_(std::move(account)) {}

bool CouchProvider::isEntitled() const { return account_().has_value(); }

std::unique_ptr<Engine::SyncEngine> CouchProvider::makeEngine(const std::optional<QByteArray>& state,
                                                              Engine::Delegate& delegate) {
    auto engine =
        std::make_unique<CouchEngine>(network_, account_().value_or(CouchAccount{}), delegate, state, keys_, derivation_);
    engine->setAutomatic(automatic);
    this->engine = engine.get();
    return engine;
}

void CouchProvider::deleteZone(const Engine::ZoneID& zone, Engine::Done done) {
    const std::optional<CouchAccount> account = account_();
    if (!account) {
        done(error(Engine::Error::notAuthenticated, QStringLiteral("aucun compte")));
        return;
    }
    QNetworkReply* reply = network_.deleteResource(Couch::request(
        *account, QUrl(CouchAccount::normalized(account->server) + QLatin1Char('/') + Couch::databaseName(zone)), 60000));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
        reply->deleteLater();
        Couch::Response r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.network = reply->error();
        r.networkText = reply->errorString();
        // Already gone is what was asked.
        done(r.status == 404 ? std::nullopt : Couch::failure(r));
    });
}
