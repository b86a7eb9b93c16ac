#include "sync/CouchEngine.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "sync/CloudSync.h"
#include "sync/SyncRecord.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPromise>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace {

const QString keyDocument = QStringLiteral("orvalie-key");
const QByteArray checkText = QByteArrayLiteral("orvalie");
// Batches posted before the first one is answered.
constexpr int batchesAtOnce = 4;
// Batches read and sealed beyond those: one is posted the moment an answer comes.
constexpr int batchesAhead = 2;
// Answered batches booked in one transaction at most: the main thread stays responsive.
constexpr int booksAtOnce = 2;
// Rows per page of the feed read without documents (this computer's own writes).
constexpr int lightPageSize = 2000;
// Own writes remembered before the feed is read to catch up with them.
constexpr int ownWritesLimit = 20000;
// Unreadable documents asked for again; beyond, they are only reported.
constexpr int rejectedLimit = 1000;
// Few enough ids for the server to look them up one by one.
constexpr int retryChunk = 100;
// A failed exchange is tried again after this, then twice as late each time, up to the
// limit: a server back from an outage is noticed within a minute.
constexpr int retryDelayFirstMs = 5000;
constexpr int retryDelayLimitMs = 60000;
// A long poll is cut after this, before its own transfer timeout could end it as a
// failure: some servers keep it open for as long as nothing changes.
constexpr int longPollCutMs = 60000;
constexpr int longPollTimeoutMs = 70000;

QJsonObject object(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }
QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

Engine::Error error(int code, const QString& description) { return Engine::Error{code, description, true, std::nullopt}; }
Engine::Error cancelled() { return error(Engine::Error::general, QStringLiteral("annulé")); }
Engine::Error unreadableAnswer(const QString& what) {
    return error(Engine::Error::badAnswer, QStringLiteral("réponse illisible (%1)").arg(what));
}

// JSON text written directly rather than through QJsonObject: the documents of a
// batch are most of the work an upload asks of this computer.
void appendString(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
}

void appendValues(QByteArray& out, const std::map<QString, Engine::Value>& map) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first)
            out += ',';
        first = false;
        appendString(out, key);
        if (const auto* s = std::get_if<QString>(&value)) {
            out += ":{\"s\":";
            appendString(out, *s);
        } else if (const auto* d = std::get_if<double>(&value)) {
            out += ":{\"d\":";
            // The shortest text that reads back as the same double; JSON has no infinity.
            out += std::isfinite(*d) ? QByteArray::number(*d, 'g', QLocale::FloatingPointShortest) : QByteArray("null");
        } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
            // As text: JSON numbers lose integers beyond 2^53.
            out += ":{\"i\":\"";
            out += QByteArray::number(qlonglong(*i));
            out += '"';
        }
        out += '}';
    }
    out += '}';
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

QString changeKey(const Engine::RecordChange& c) {
    return (c.kind == Engine::RecordChange::Kind::remove ? QStringLiteral("d") : QStringLiteral("s")) + c.id.zone.name +
           QLatin1Char('/') + c.id.name;
}

QString sinceText(const QJsonValue& since) {
    return QString::fromLatin1(
        QUrl::toPercentEncoding(since.isString() ? since.toString() : QString::number(since.toInteger())));
}

// A change sequence that is a plain count (PouchDB, CouchDB 1); none for the
// opaque texts of a clustered CouchDB.
std::optional<qint64> plainSequence(const QJsonValue& seq) {
    if (!seq.isDouble() || seq.toDouble() != std::floor(seq.toDouble()) || seq.toDouble() < 0)
        return std::nullopt;
    return seq.toInteger();
}

// The count a change sequence stands for: a plain count, or the leading number
// of a clustered CouchDB's "N-…" text; none for anything else.
std::optional<qint64> sequenceCount(const QJsonValue& seq) {
    if (!seq.isString())
        return plainSequence(seq);
    const QString text = seq.toString();
    bool ok = false;
    const qint64 count = text.left(text.indexOf(QLatin1Char('-'))).toLongLong(&ok);
    return ok && count >= 0 ? std::optional(count) : std::nullopt;
}

// The server counts fewer changes than this computer has read: it went back.
bool below(const QJsonValue& server, const QJsonValue& read) {
    const std::optional<qint64> at = sequenceCount(server);
    const std::optional<qint64> since = sequenceCount(read);
    return at && since && *at < *since;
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
    // Answers as they are: the server spends no time packing them (some pack at
    // their slowest setting), and what is read is what is bounded.
    request.setRawHeader("Accept-Encoding", "identity");
    if (!account.user.isEmpty())
        request.setRawHeader("Authorization",
                             "Basic " + (account.user + QLatin1Char(':') + account.password).toUtf8().toBase64());
    request.setTransferTimeout(timeoutMs);
    // A redirect could carry the credentials elsewhere: never followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

std::optional<Engine::Error> failure(const Response& r) {
    if (r.tooLarge)
        return error(Engine::Error::badAnswer, QStringLiteral("réponse de plus de %1 Mo").arg(answerLimit >> 20));
    const bool success = r.status >= 200 && r.status < 300;
    // A success whose answer broke off on the way (the server stopped while a long
    // poll waited) failed as the connection did. The network layer does not always
    // call it an error: every answer of the protocol has a body, so none is a cut too.
    if (success && r.network == QNetworkReply::NoError && !r.body.isEmpty())
        return std::nullopt;
    if (success && r.network == QNetworkReply::NoError)
        return error(Engine::Error::networkUnavailable, QStringLiteral("réponse vide : connexion coupée"));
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
    if (r.status > 0 && !success)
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

Opened open(const QJsonObject& document, const SyncCrypto::Key& key, const QString& zone) {
    Opened out;
    const QString id = document.value(QStringLiteral("_id")).toString();
    const bool deleted = document.value(QStringLiteral("_deleted")).toBool();
    if (!document.contains(QStringLiteral("sealed"))) {
        // A deletion made with another tool: nothing of it can be trusted nor applied.
        out.kind = deleted ? Opened::Kind::foreign : Opened::Kind::unreadable;
        return out;
    }
    const auto sealedValue = QByteArray::fromBase64Encoding(document.value(QStringLiteral("sealed")).toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
    if (!sealedValue || id.isEmpty())
        return out;
    const std::optional<QByteArray> opened = SyncCrypto::open(key, *sealedValue, id.toUtf8());
    if (!opened)
        return out;
    QJsonParseError parse;
    const QJsonDocument json = QJsonDocument::fromJson(*opened, &parse);
    if (parse.error != QJsonParseError::NoError || !json.isObject())
        return out;
    const QJsonObject inner = json.object();
    const QString name = inner.value(QStringLiteral("name")).toString();
    // The name must be the one the document is filed under: a sealed value copied
    // to another document does not pass.
    if (name.isEmpty() || SyncCrypto::nameHash(key, name) != id)
        return out;
    // The type is the sealed name's; an outer label that says otherwise is an alteration.
    const QString type = SyncRecord::entityOfName(name);
    if (type.isEmpty() ||
        (document.contains(QStringLiteral("type")) && document.value(QStringLiteral("type")).toString() != type))
        return out;
    // A deletion is sealed as one (its sealed content carries no values): the server
    // cannot turn a save into a deletion, nor the other way round.
    const bool sealedDeletion = inner.value(QStringLiteral("deleted")).toBool() ||
                                (!inner.contains(QStringLiteral("plain")) && !inner.contains(QStringLiteral("encrypted")));
    if (sealedDeletion != deleted)
        return out;
    out.origin = inner.value(QStringLiteral("origin")).toString();
    out.record = Engine::Record{type, {name, {zone}}, {}, {},
                                systemFields(id, document.value(QStringLiteral("_rev")).toString())};
    if (deleted) {
        out.uid = inner.value(QStringLiteral("uid")).toString();
        if (!out.uid.isEmpty() && SyncRecord::recordName(type, out.uid) != name)
            return out;
        out.kind = Opened::Kind::deletion;
        return out;
    }
    const auto plain = values(inner.value(QStringLiteral("plain")).toObject());
    const auto encrypted = values(inner.value(QStringLiteral("encrypted")).toObject());
    if (!plain || !encrypted)
        return out;
    out.record.plain = *plain;
    out.record.encrypted = *encrypted;
    out.kind = Opened::Kind::save;
    return out;
}

QByteArray sealed(const Engine::Record& record, const SyncCrypto::Key& key, const QString& origin) {
    const QString id = SyncCrypto::nameHash(key, record.id.name);
    QByteArray inner;
    inner.reserve(512);
    inner += "{\"name\":";
    appendString(inner, record.id.name);
    inner += ",\"origin\":";
    appendString(inner, origin);
    inner += ",\"plain\":";
    appendValues(inner, record.plain);
    inner += ",\"encrypted\":";
    appendValues(inner, record.encrypted);
    inner += '}';
    const QByteArray sealedValue = SyncCrypto::seal(key, inner, id.toUtf8()).toBase64();
    QByteArray out;
    out.reserve(sealedValue.size() + 160);
    out += "{\"_id\":";
    appendString(out, id);
    // The type stays outside too, for the computers of earlier versions that read it there.
    out += ",\"type\":";
    appendString(out, record.type);
    out += ",\"sealed\":\"";
    out += sealedValue;
    out += '"';
    const QString revision = revisionOf(record.systemFields);
    if (!revision.isEmpty()) {
        out += ",\"_rev\":";
        appendString(out, revision);
    }
    out += '}';
    return out;
}

QByteArray sealedDeletion(const QString& recordName, const QString& uid, const QString& revision,
                          const SyncCrypto::Key& key, const QString& origin) {
    const QString id = SyncCrypto::nameHash(key, recordName);
    // The sealed name and uid tell the other computers which row goes, also one that never had it.
    QJsonObject inner{{QStringLiteral("name"), recordName}, {QStringLiteral("origin"), origin},
                      {QStringLiteral("deleted"), true}};
    if (!uid.isEmpty())
        inner.insert(QStringLiteral("uid"), uid);
    return compact(QJsonObject{{QStringLiteral("_id"), id},
                               {QStringLiteral("_rev"), revision},
                               {QStringLiteral("_deleted"), true},
                               {QStringLiteral("sealed"),
                                QString::fromLatin1(SyncCrypto::seal(key, compact(inner), id.toUtf8()).toBase64())}});
}

}  // namespace Couch

// One page of the change feed, read and opened on a worker thread.
struct CouchEngine::Page {
    bool readable = false;
    QJsonValue lastSeq;
    int rows = 0;              // rows of the answer, the key document included
    QStringList own;           // ids recognised as this engine's writes
    bool foreign = false;      // without documents: a row this engine did not write
    Engine::FetchedRecordZoneChanges fetched;
    QStringList rejected;      // documents that did not open
    QStringList readIDs;       // every document id of the answer

    // `own`: what this engine wrote (id → revision); `documents`: the rows carry them.
    static Page read(const QByteArray& body, bool documents, const QHash<QString, QString>& written,
                     const SyncCrypto::Key& key, const QString& zone, const QString& origin) {
        Page page;
        QJsonParseError parse;
        const QJsonDocument json = QJsonDocument::fromJson(body, &parse);
        if (parse.error != QJsonParseError::NoError || !json.isObject())
            return page;
        const QJsonObject answer = json.object();
        const QJsonValue results = answer.value(QStringLiteral("results"));
        page.lastSeq = answer.value(QStringLiteral("last_seq"));
        if (!results.isArray() || page.lastSeq.isUndefined() || page.lastSeq.isNull())
            return page;
        const QJsonArray rows = results.toArray();
        page.rows = int(rows.size());
        for (const QJsonValue& v : rows) {
            const QJsonObject change = v.toObject();
            const QString id = change.value(QStringLiteral("id")).toString();
            if (id.isEmpty() || id == keyDocument || id.startsWith(QLatin1Char('_')))
                continue;
            page.readIDs << id;
            const QString revision =
                change.value(QStringLiteral("changes")).toArray().first().toObject().value(QStringLiteral("rev")).toString();
            const auto mine = written.constFind(id);
            if (mine != written.constEnd() && !revision.isEmpty() && *mine == revision) {
                page.own << id;
                continue;
            }
            if (!documents) {
                page.foreign = true;
                continue;
            }
            const Couch::Opened doc = Couch::open(change.value(QStringLiteral("doc")).toObject(), key, zone);
            if (doc.kind == Couch::Opened::Kind::unreadable) {
                page.rejected << id;
                continue;
            }
            if (doc.kind == Couch::Opened::Kind::foreign || doc.origin == origin)
                continue;
            if (doc.kind == Couch::Opened::Kind::deletion)
                page.fetched.deletions.push_back({doc.record.id, doc.uid});
            else
                page.fetched.modifications.push_back(doc.record);
        }
        page.readable = true;
        return page;
    }
};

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
    checkpoint_ = o.value(QStringLiteral("checkpoint"));
    pending_ = Engine::decodeChanges(o.value(QStringLiteral("pending")).toArray());
    for (const QJsonValue& v : o.value(QStringLiteral("zoneSaves")).toArray())
        zoneSaves_.insert(v.toString());
    for (const QJsonValue& v : o.value(QStringLiteral("rejected")).toArray())
        rejected_.insert(v.toString());
    if (origin_.isEmpty())
        origin_ = QString::fromLatin1(SyncCrypto::randomBytes(16).toHex());
}

CouchEngine::~CouchEngine() { cancel(); }

QByteArray CouchEngine::state() const {
    const QJsonArray pending = Engine::encode(pending_);
    QJsonArray zones;
    for (const QString& z : zoneSaves_)
        zones.append(z);
    QJsonArray rejected;
    for (const QString& id : rejected_)
        rejected.append(id);
    QJsonObject o{{QStringLiteral("server"), server_},
                               {QStringLiteral("user"), user_},
                               {QStringLiteral("origin"), origin_},
                               {QStringLiteral("instance"), instance_},
                               {QStringLiteral("zone"), zone_},
                               {QStringLiteral("since"), since_},
                               {QStringLiteral("pending"), pending},
                               {QStringLiteral("zoneSaves"), zones},
                               {QStringLiteral("rejected"), rejected}};
    if (!checkpoint_.isUndefined())
        o.insert(QStringLiteral("checkpoint"), checkpoint_);
    return compact(o);
}

void CouchEngine::saveState() { delegate_.handle(Engine::StateUpdate{state()}); }

void CouchEngine::addPendingRecordZoneChanges(const std::vector<Engine::RecordChange>& changes) {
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
            if (!pending_.empty())
                wakeUp();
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
    batchesOut_ = 0;
    posted_ = 0;
    ready_.clear();
    booksWaiting_ = 0;
    toBook_ = {};
    answered_.clear();
    catchingUp_ = false;
    out_.clear();
    if (const std::shared_ptr<Sending> run = std::exchange(sending_, nullptr); run && !run->ended) {
        run->ended = true;
        // Answered after the current call returns: the driver may be inside cancel().
        if (run->done)
            QTimer::singleShot(0, QCoreApplication::instance(), [done = run->done] { done(cancelled()); });
    }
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
    // Read as it comes, and never past the limit: a huge answer is cut off, not kept.
    auto received = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    auto cutOff = [reply, received, tooLarge] {
        *tooLarge = true;
        *received = QByteArray();
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, tooLarge, cutOff] {
        if (!*tooLarge && reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > Couch::answerLimit)
            cutOff();
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, received, tooLarge, cutOff] {
        if (*tooLarge || !reply->isOpen())
            return;
        *received += reply->readAll();
        if (received->size() > Couch::answerLimit)
            cutOff();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, received, tooLarge, then = std::move(then)] {
        replies_.remove(reply);
        reply->deleteLater();
        Couch::Response r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.network = reply->error();
        r.networkText = reply->errorString();
        r.tooLarge = *tooLarge;
        // An aborted request (stop, quit, a time-out) has nothing left to read.
        if (!r.tooLarge && reply->isOpen())
            *received += reply->readAll();
        r.body = std::move(*received);
        then(r);
    });
    return reply;
}

template <class T, class Work>
void CouchEngine::offThread(Work work, std::function<void(T)> then) {
    auto promise = std::make_shared<QPromise<T>>();
    // Held once: what the work reads is neither copied nor shared with this thread.
    auto task = std::make_shared<Work>(std::move(work));
    auto* watcher = new QFutureWatcher<T>(this);
    ++working_;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, then = std::move(then)] {
        --working_;
        watcher->deleteLater();
        then(watcher->result());
    });
    watcher->setFuture(promise->future());
    // The work holds copies only: destroying the engine meanwhile drops the watcher, and the answer.
    QThreadPool::globalInstance()->start([promise, task] {
        promise->start();
        promise->addResult((*task)());
        promise->finish();
    });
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
    retryLater(e);
    if (done)
        done(e);
}

void CouchEngine::retryLater(const Engine::Error& e) {
    // What only the user can mend (credentials, passphrase) waits for them; an
    // exchange that failed on the way is tried again by itself, less and less often.
    if (!automatic_ || e.code == Engine::Error::notAuthenticated || e.code == Engine::Error::wrongPassphrase)
        return;
    const int generation = generation_;
    const int delay = retryDelayMs_;
    retryDelayMs_ = std::min(retryDelayMs_ * 2, retryDelayLimitMs);
    // Shortened by up to half at random: computers cut off together do not all come back
    // in the same instant.
    const double draw = std::clamp(retrySpread_ ? retrySpread_() : QRandomGenerator::global()->generateDouble(), 0.0, 1.0);
    // On the shared clock, made afresh: a test's clock drives the wait.
    retryTimer_ = Clock::shared().makeTimer();
    retryTimer_->start(delay * (1 - draw / 2) / 1000.0, 0, false, [this, generation] {
        if (generation == generation_ && !busy_)
            delegate_.changesWaiting();
    });
}

void CouchEngine::prepare(Engine::Done done, std::function<void()> next) {
    busy_ = true;
    remade_ = false;
    pageLimit_ = Couch::batchSize;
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
    ensureZone(done, [this, done, next] { checkPosition(done, next); });
}

void CouchEngine::checkPosition(Engine::Done done, std::function<void()> next) {
    checkedAt_.start();
    if (checkpoint_.isUndefined() && !behind_) {
        next();  // none written yet (a first exchange, or a state of an older version)
        return;
    }
    const int generation = generation_;
    call("GET", checkpointPath(), {}, [this, generation, done, next](const Couch::Response& r) {
        if (!alive(generation, done))
            return;
        QJsonValue at;
        if (r.status == 200) {
            const QJsonObject document = object(r.body);
            checkpointRevision_ = document.value(QStringLiteral("_rev")).toString();
            at = document.value(QStringLiteral("since"));
        } else if (r.status == 404) {
            checkpointRevision_.clear();
        } else if (auto e = Couch::failure(r)) {
            fail(done, *e);
            return;
        }
        // The position of the last checkpoint written, or a later one whose state was
        // kept here but whose checkpoint was not (or the other way round).
        if (!behind_ && !at.isUndefined() && (at == checkpoint_ || at == since_)) {
            next();
            return;
        }
        qCWarning(logSync, "Serveur revenu à une copie plus ancienne : relu depuis le début, tout est renvoyé");
        behind_ = false;
        since_ = 0;
        checkpoint_ = QJsonValue(QJsonValue::Undefined);
        ownWrites_.clear();
        rejected_.clear();
        saveState();
        if (generation != generation_)
            return;
        delegate_.handle(Engine::ServerWentBack{});
        if (!alive(generation, done))
            return;
        next();
    });
}

void CouchEngine::writeCheckpoint(Engine::Done done, std::function<void()> then, bool again) {
    if (since_ == checkpoint_) {
        then();
        return;
    }
    const int generation = generation_;
    const QJsonValue at = since_;
    QJsonObject document{{QStringLiteral("since"), at}};
    if (!checkpointRevision_.isEmpty())
        document.insert(QStringLiteral("_rev"), checkpointRevision_);
    call("PUT", checkpointPath(), compact(document), [this, generation, done, then, at, again](const Couch::Response& r) {
        if (!alive(generation, done))
            return;
        if (r.status == 409 && !again) {
            // Written by an earlier state of this computer: its revision, then again.
            call("GET", checkpointPath(), {}, [this, generation, done, then](const Couch::Response& current) {
                if (!alive(generation, done))
                    return;
                checkpointRevision_ = object(current.body).value(QStringLiteral("_rev")).toString();
                writeCheckpoint(done, then, true);
            });
            return;
        }
        // Not written: the exchange goes on, and the server's checkpoint is still the
        // one last written, so that the next check finds no change there.
        if (Couch::failure(r)) {
            qCWarning(logSync, "Point de reprise du serveur non écrit (HTTP %d)", r.status);
            then();
            return;
        }
        checkpointRevision_ = object(r.body).value(QStringLiteral("rev")).toString();
        checkpoint_ = at;
        saveState();
        if (generation == generation_)
            then();
    });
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
            const QJsonDocument json = QJsonDocument::fromJson(r.body);
            if (!json.isObject()) {
                fail(done, unreadableAnswer(QStringLiteral("document de clé")));
                return;
            }
            useKeyDocument(json.object(), done, next);
            return;
        }
        if (r.status != 404) {
            fail(done, Couch::failure(r).value_or(unreadableAnswer(QStringLiteral("document de clé"))));
            return;
        }
        // Is it the document or the whole database that is missing?
        call("GET", QString(), {}, [this, generation, done, next](const Couch::Response& db) {
            if (!alive(generation, done))
                return;
            if (db.status == 404) {
                zoneGone(done, next);
                return;
            }
            if (auto e = Couch::failure(db)) {
                fail(done, *e);
                return;
            }
            if (!instance_.isEmpty()) {
                // The data this computer synced with was deleted and the database made again.
                zoneGone(done, {});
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
        zoneGone(done, {});
        return;
    }
    const auto salt = QByteArray::fromBase64Encoding(document.value(QStringLiteral("salt")).toString().toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto check = QByteArray::fromBase64Encoding(document.value(QStringLiteral("check")).toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !check || instance.isEmpty()) {
        fail(done, unreadableAnswer(QStringLiteral("document de clé")));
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

void CouchEngine::zoneGone(Engine::Done done, std::function<void()> next) {
    if (instance_.isEmpty()) {
        // This computer never synced with the data that was there (a first exchange
        // that failed, on a wrong passphrase for one): nothing was lost under it, so
        // it makes the database as a first computer does, once per exchange.
        if (next && !remade_) {
            remade_ = true;
            zoneSaves_.insert(zoneName());
            ensureZone(std::move(done), std::move(next));
            return;
        }
        fail(done, error(Engine::Error::zoneNotFound, QStringLiteral("base absente")));
        return;
    }
    const int generation = generation_;
    delegate_.handle(Engine::FetchedDatabaseChanges{{Engine::ZoneID{zoneName()}}});
    if (!alive(generation, done))
        return;
    // The driver kept running: begin again with this zone as new.
    instance_.clear();
    behind_ = false;
    since_ = 0;
    checkpoint_ = QJsonValue(QJsonValue::Undefined);
    checkpointRevision_.clear();
    rejected_.clear();
    ownWrites_.clear();
    fail(done, error(Engine::Error::zoneNotFound, QStringLiteral("base supprimée")));
}

QString CouchEngine::documentID(const QString& recordName) const {
    return key_ ? SyncCrypto::nameHash(*key_, recordName) : QString();
}

void CouchEngine::fetchChanges(Engine::Done done) {
    // Busy first: the poll cut here is no failure to report.
    busy_ = true;
    if (polling())
        poll_->abort();
    prepare(done, [this, done] {
        pull(done, [this, done] {
            const int generation = generation_;
            delegate_.handle(Engine::DidFetchChanges{});
            if (!alive(generation, done))
                return;
            idle();
            if (done)
                done(rejected_.isEmpty() ? std::nullopt
                                         : std::optional(error(Engine::Error::alteredData,
                                                               QStringLiteral("%1 document(s) illisible(s) ou modifié(s)")
                                                                   .arg(rejected_.size()))));
        });
    });
}

void CouchEngine::pull(Engine::Done done, std::function<void()> then) {
    const std::function<void()> checkpointed = [this, done, then] { writeCheckpoint(done, then); };
    const std::optional<qint64> from = plainSequence(since_);
    if (ownWrites_.isEmpty() || !from) {
        // Right after this engine's own writes the feed is mostly them: their rows
        // are read without documents, and only a page holding another's change is
        // read again with them.
        page(done, checkpointed, ownWrites_.isEmpty());
        return;
    }
    // A server that counts its changes one by one: when it counts exactly this
    // engine's writes since the feed was read, nobody else wrote and the position
    // moves past them without reading them back.
    const int generation = generation_;
    const qint64 written = ownWrites_.size();
    call("GET", QString(), {}, [this, generation, done, checkpointed, from, written](const Couch::Response& r) {
        if (!alive(generation, done))
            return;
        const std::optional<qint64> head = Couch::failure(r) ? std::nullopt
                                                             : plainSequence(object(r.body).value(QStringLiteral("update_seq")));
        if (head && *head - *from == written) {
            since_ = *head;
            ownWrites_.clear();
            saveState();
            if (generation == generation_)
                checkpointed();
            return;
        }
        page(done, checkpointed, false);
    });
}

void CouchEngine::page(Engine::Done done, std::function<void()> then, bool withDocuments) {
    const int generation = generation_;
    const int limit = withDocuments ? pageLimit_ : lightPageSize;
    const QString path = QStringLiteral("/_changes?%1limit=%2&since=%3")
                             .arg(withDocuments ? QStringLiteral("include_docs=true&") : QString())
                             .arg(limit)
                             .arg(sinceText(since_));
    call("GET", path, {}, [this, generation, done, then, withDocuments, limit](const Couch::Response& r) {
        if (!alive(generation, done))
            return;
        if (r.status == 404) {
            zoneGone(done, {});
            return;
        }
        if (r.tooLarge && withDocuments && pageLimit_ > 1) {
            // Large documents: fewer of them per answer.
            pageLimit_ = std::max(1, pageLimit_ / 2);
            page(done, then, withDocuments);
            return;
        }
        if (auto e = Couch::failure(r)) {
            fail(done, *e);
            return;
        }
        const SyncCrypto::Key key = *key_;
        const QString zone = zoneName();
        const QString origin = origin_;
        const QHash<QString, QString> written = ownWrites_;
        const QByteArray body = r.body;
        offThread<Page>([body, withDocuments, written, key, zone, origin] {
            return Page::read(body, withDocuments, written, key, zone, origin);
        }, [this, generation, done, then, withDocuments, limit](Page read) {
            if (!alive(generation, done))
                return;
            if (!read.readable) {
                fail(done, unreadableAnswer(QStringLiteral("_changes")));
                return;
            }
            if (!withDocuments && read.foreign) {
                // Another computer wrote among these rows: the same rows again, with their documents.
                page(done, then, true);
                return;
            }
            for (const QString& id : std::as_const(read.own))
                ownWrites_.remove(id);
            since_ = read.lastSeq;
            const bool last = read.rows < limit;
            if (!deliver(read, last) || !alive(generation, done))
                return;
            if (!last) {
                page(done, then, ownWrites_.isEmpty());
                return;
            }
            retryRejected(std::vector<QString>(rejected_.begin(), rejected_.end()), done, then);
        });
    });
}

bool CouchEngine::deliver(const Page& page, bool last) {
    const int generation = generation_;
    for (const QString& id : page.readIDs)
        rejected_.remove(id);
    for (const QString& id : page.rejected) {
        // Never applied: a document this key does not open (another key, or altered).
        qCWarning(logSync, "Document de synchro illisible ou modifié, ignoré : %s", qUtf8Printable(id));
        if (rejected_.size() < rejectedLimit)
            rejected_.insert(id);
    }
    // Also when nothing came, at the end of the feed: what the driver held back is tried again.
    if (last || !page.fetched.modifications.empty() || !page.fetched.deletions.empty()) {
        if (!page.fetched.modifications.empty() || !page.fetched.deletions.empty())
            ++received_;
        delegate_.handle(page.fetched);
        if (generation != generation_)
            return false;
    }
    saveState();
    return generation == generation_;
}

void CouchEngine::retryRejected(std::vector<QString> ids, Engine::Done done, std::function<void()> then) {
    if (ids.empty()) {
        then();
        return;
    }
    const int generation = generation_;
    const std::size_t count = std::min<std::size_t>(ids.size(), retryChunk);
    QJsonArray chunk;
    for (std::size_t i = 0; i < count; ++i)
        chunk.append(ids[i]);
    ids.erase(ids.begin(), ids.begin() + std::ptrdiff_t(count));
    call("POST", QStringLiteral("/_changes?filter=_doc_ids&include_docs=true&since=0"),
         compact(QJsonObject{{QStringLiteral("doc_ids"), chunk}}),
         [this, generation, done, then, ids = std::move(ids), chunk](const Couch::Response& r) mutable {
             if (!alive(generation, done))
                 return;
             if (auto e = Couch::failure(r)) {
                 fail(done, *e);
                 return;
             }
             const SyncCrypto::Key key = *key_;
             const QString zone = zoneName();
             const QString origin = origin_;
             const QByteArray body = r.body;
             offThread<Page>([body, key, zone, origin] { return Page::read(body, true, {}, key, zone, origin); },
                             [this, generation, done, then, ids = std::move(ids), chunk](Page read) mutable {
                                 if (!alive(generation, done))
                                     return;
                                 if (!read.readable) {
                                     fail(done, unreadableAnswer(QStringLiteral("_changes")));
                                     return;
                                 }
                                 // Gone from the server: nothing more to ask for.
                                 for (const QJsonValue& id : chunk)
                                     if (!read.readIDs.contains(id.toString()))
                                         rejected_.remove(id.toString());
                                 for (const QString& id : std::as_const(read.rejected))
                                     read.readIDs.removeAll(id);
                                 Page kept = read;
                                 kept.rejected.clear();  // already counted
                                 if (!deliver(kept, false) || !alive(generation, done))
                                     return;
                                 retryRejected(std::move(ids), done, then);
                             });
         });
}

void CouchEngine::sendChanges(Engine::Done done) {
    prepare(done, [this, done] {
        sending_ = std::make_shared<Sending>(Sending{done, generation_, false});
        pump();
    });
}

void CouchEngine::endSending(std::shared_ptr<Sending> run, const std::optional<Engine::Error>& result) {
    if (run->ended)
        return;
    run->ended = true;
    catchingUp_ = false;
    if (sending_ == run)
        sending_.reset();
    postReady();
    busy_ = false;
    if (result && run->generation == generation_)
        retryLater(*result);
    if (run->done)
        run->done(result);
}

void CouchEngine::pump(bool mayEnd) {
    const std::shared_ptr<Sending> run = sending_;
    if (!run || run->ended)
        return;
    const Engine::Done runDone = [this, run](std::optional<Engine::Error> e) { endSending(run, e); };
    if (ownWrites_.size() >= ownWritesLimit && posted_ == 0 && booksWaiting_ == 0 && !catchingUp_) {
        // A long upload: the feed is read past this engine's writes before more go
        // out, so that what it remembers of them stays small. The next batches are
        // read and sealed meanwhile.
        catchingUp_ = true;
        pull(runDone, [this] {
            catchingUp_ = false;
            postReady();
            pump();
        });
        if (run->ended || sending_ != run)
            return;
    }
    // Several batches on the way at once and more ready behind them: the server
    // always has the next one while this computer reads, seals and books the others.
    while (batchesOut_ < batchesAtOnce + batchesAhead) {
        std::vector<Engine::RecordChange> batch;
        for (const Engine::RecordChange& c : pending_) {
            if (batch.size() == std::size_t(Couch::batchSize))
                break;
            if (!out_.contains(changeKey(c)))
                batch.push_back(c);
        }
        if (batch.empty())
            break;
        for (const Engine::RecordChange& c : batch)
            out_.insert(changeKey(c));
        ++batchesOut_;
        sendBatch(std::move(batch));
        if (run->ended || sending_ != run)
            return;
    }
    if (batchesOut_ > 0 || booksWaiting_ > 0 || !mayEnd)
        return;
    const int generation = generation_;
    auto finish = [this, run, generation] {
        if (generation != generation_ || run->ended)
            return;
        saveState();
        if (generation != generation_)
            return;
        delegate_.handle(Engine::DidSendChanges{});
        if (generation != generation_)
            return;
        // Fetched and sent: the next failure begins a new series of tries. A fetch
        // alone proves little (a proxy may pass reads and break writes), nor does an
        // exchange while the waits on the feed still fail (one that breaks long polls).
        if (!waitFailing_)
            retryDelayMs_ = retryDelayFirstMs;
        idle();
        endSending(run, std::nullopt);
    };
    if (catchingUp_)
        return;
    // The feed past what was just written, so that the next fetch starts after it.
    if (!ownWrites_.isEmpty()) {
        catchingUp_ = true;
        pull(runDone, [this, finish] {
            catchingUp_ = false;
            finish();
        });
    } else {
        finish();
    }
}

void CouchEngine::batchFailed(const std::vector<Engine::RecordChange>& batch, const Engine::Error& error) {
    release(batch);
    if (sending_)
        endSending(sending_, error);
}

void CouchEngine::release(const std::vector<Engine::RecordChange>& batch) {
    for (const Engine::RecordChange& c : batch)
        out_.remove(changeKey(c));
    --batchesOut_;
}

void CouchEngine::sendBatch(std::vector<Engine::RecordChange> batch) {
    const int generation = generation_;
    const int readAt = received_;
    std::vector<Engine::RecordID> saves;
    std::vector<Engine::RecordID> deletions;
    for (const Engine::RecordChange& c : batch)
        (c.kind == Engine::RecordChange::Kind::save ? saves : deletions).push_back(c.id);
    auto readHere = [this, generation, readAt, saves, deletions](std::vector<Engine::RecordChange> batch) {
        std::map<Engine::RecordID, Engine::Record> records = saves.empty() ? std::map<Engine::RecordID, Engine::Record>{}
                                                                            : delegate_.records(saves);
        if (generation != generation_)
            return;
        std::map<Engine::RecordID, QString> uids = deletions.empty() ? std::map<Engine::RecordID, QString>{}
                                                                      : delegate_.deletions(deletions);
        if (generation != generation_)
            return;
        withRevisions(std::move(batch), readAt, std::move(records), std::move(uids));
    };
    Engine::Delegate::BatchReader reader = delegate_.batchReader();
    if (!reader) {
        readHere(std::move(batch));
        return;
    }
    // Read on a worker: the main thread stays free to post and book the other batches.
    using Content = std::shared_ptr<Engine::BatchContent>;
    offThread<Content>([reader = std::move(reader), saves, deletions]() -> Content {
        std::optional<Engine::BatchContent> content = reader(saves, deletions);
        return content ? std::make_shared<Engine::BatchContent>(std::move(*content)) : nullptr;
    }, [this, generation, readAt, batch = std::move(batch), readHere](Content content) mutable {
        if (generation != generation_)
            return;
        if (!content) {
            readHere(std::move(batch));  // the worker could not read: the main thread does
            return;
        }
        if (content->accept)
            content->accept();
        if (generation != generation_)
            return;
        withRevisions(std::move(batch), readAt, std::move(content->records), std::move(content->deletions));
    });
}

void CouchEngine::withRevisions(std::vector<Engine::RecordChange> batch, int readAt,
                                std::map<Engine::RecordID, Engine::Record> records, std::map<Engine::RecordID, QString> uids) {
    const int generation = generation_;
    if (uids.empty()) {
        sendDocuments(std::move(batch), readAt, std::move(records), {}, {});
        return;
    }
    // A deletion names the revision it removes.
    QJsonArray deletionKeys;
    for (const auto& [id, uid] : uids)
        deletionKeys.append(documentID(id.name));
    auto kept = std::make_shared<std::pair<std::map<Engine::RecordID, Engine::Record>, std::map<Engine::RecordID, QString>>>(
        std::move(records), std::move(uids));
    call("POST", QStringLiteral("/_all_docs"), compact(QJsonObject{{QStringLiteral("keys"), deletionKeys}}),
         [this, generation, batch, readAt, kept](const Couch::Response& r) {
             if (generation != generation_)
                 return;
             if (auto e = Couch::failure(r)) {
                 batchFailed(batch, *e);
                 return;
             }
             const QJsonValue rows = object(r.body).value(QStringLiteral("rows"));
             if (!rows.isArray()) {
                 batchFailed(batch, unreadableAnswer(QStringLiteral("_all_docs")));
                 return;
             }
             std::map<QString, QString> revisions;
             for (const QJsonValue& v : rows.toArray()) {
                 const QJsonObject row = v.toObject();
                 const QJsonObject value = row.value(QStringLiteral("value")).toObject();
                 if (!row.contains(QStringLiteral("error")) && !value.value(QStringLiteral("deleted")).toBool())
                     revisions[row.value(QStringLiteral("id")).toString()] = value.value(QStringLiteral("rev")).toString();
             }
             sendDocuments(batch, readAt, std::move(kept->first), std::move(kept->second), revisions);
         });
}

void CouchEngine::sendDocuments(std::vector<Engine::RecordChange> batch, int readAt,
                                std::map<Engine::RecordID, Engine::Record> records, std::map<Engine::RecordID, QString> uids,
                                std::map<QString, QString> deletionRevisions) {
    const int generation = generation_;
    const SyncCrypto::Key key = *key_;
    const QString origin = origin_;
    // Sealing and writing out the request off the main thread: it is most of the batch's work here.
    offThread<Sealed>([batch, readAt, records = std::move(records), revisions = std::move(deletionRevisions), uids, key, origin]() mutable {
        Sealed out;
        out.readAt = readAt;
        QByteArray documents;
        auto add = [&documents](const QByteArray& document) {
            documents += documents.isEmpty() ? "{\"docs\":[" : ",";
            documents += document;
        };
        for (const Engine::RecordChange& c : batch) {
            if (c.kind == Engine::RecordChange::Kind::save) {
                const auto found = records.find(c.id);
                if (found == records.end())
                    continue;  // the row is gone: nothing to send
                add(Couch::sealed(found->second, key, origin));
                out.sentAs.push_back({c, std::move(found->second)});
                continue;
            }
            const auto uid = uids.find(c.id);
            if (uid == uids.end())
                continue;  // no longer wanted: the row lives again
            const auto revision = revisions.find(SyncCrypto::nameHash(key, c.id.name));
            if (revision == revisions.end()) {
                out.sent.deleted.push_back(c.id);  // never there, or deleted already
                continue;
            }
            add(Couch::sealedDeletion(c.id.name, uid->second, revision->second, key, origin));
            out.sentAs.push_back({c, Engine::Record{QString(), c.id, {}, {}, {}}});
        }
        if (!documents.isEmpty())
            out.body = documents + "]}";
        return out;
    }, [this, generation, batch](Sealed sealed) {
        if (generation != generation_)
            return;
        if (sealed.sentAs.empty()) {
            finishBatch(batch, sealed.sent);
            return;
        }
        ready_.emplace_back(std::move(batch), std::move(sealed));
        postReady();
    });
}

void CouchEngine::postReady() {
    if (!sending_ || sending_->ended) {
        for (const auto& [batch, sealed] : std::exchange(ready_, {}))
            release(batch);
        return;
    }
    // Held while the feed is read past this engine's writes (see pump()).
    if (catchingUp_ || ownWrites_.size() >= ownWritesLimit)
        return;
    bool stale = false;
    while (posted_ < batchesAtOnce && !ready_.empty()) {
        auto [batch, sealed] = std::move(ready_.front());
        ready_.erase(ready_.begin());
        if (sealed.readAt != received_) {
            // Read before changes of other computers were written here: read again.
            release(batch);
            stale = true;
            continue;
        }
        postDocuments(std::move(batch), std::move(sealed));
    }
    if (stale)
        pump();
}

void CouchEngine::postDocuments(std::vector<Engine::RecordChange> batch, Sealed sealed) {
    const int generation = generation_;
    const QByteArray body = std::move(sealed.body);
    ++posted_;
    call("POST", QStringLiteral("/_bulk_docs"), body,
         [this, generation, batch, sentAs = std::move(sealed.sentAs), sent = std::move(sealed.sent)](const Couch::Response& r) mutable {
             if (generation != generation_)
                 return;
             // The next ready batch goes out before this answer is read and booked.
             --posted_;
             postReady();
             if (r.status == 404) {
                 // The database is gone: every save waits for the zone to be made again.
                 for (const auto& [change, rec] : sentAs)
                     if (change.kind == Engine::RecordChange::Kind::save)
                         sent.failedSaves.push_back({rec, error(Engine::Error::zoneNotFound, QStringLiteral("base absente"))});
                     else
                         sent.failedDeletes.push_back(change.id);
                 finishBatch(batch, sent);
                 return;
             }
             if (auto e = Couch::failure(r)) {
                 batchFailed(batch, *e);
                 return;
             }
             const QJsonDocument json = QJsonDocument::fromJson(r.body);
             // One answer per document, or the batch is not known to have been written.
             if (!json.isArray() || std::size_t(json.array().size()) != sentAs.size()) {
                 batchFailed(batch, unreadableAnswer(QStringLiteral("_bulk_docs")));
                 return;
             }
             const QJsonArray answers = json.array();
             std::vector<Engine::Record> conflicts;
             for (std::size_t i = 0; i < sentAs.size(); ++i) {
                 auto& [change, rec] = sentAs[i];
                 const QJsonObject answer = answers[qsizetype(i)].toObject();
                 const QString problem = answer.value(QStringLiteral("error")).toString();
                 const QString revision = answer.value(QStringLiteral("rev")).toString();
                 const bool ok = problem.isEmpty() && !revision.isEmpty();
                 if (ok)
                     ownWrites_.insert(answer.value(QStringLiteral("id")).toString(), revision);
                 if (change.kind == Engine::RecordChange::Kind::remove) {
                     if (ok)
                         sent.deleted.push_back(change.id);
                     else
                         sent.failedDeletes.push_back(change.id);
                     continue;
                 }
                 if (ok) {
                     rec.systemFields = systemFields(answer.value(QStringLiteral("id")).toString(), revision);
                     sent.saved.push_back(std::move(rec));
                 } else if (problem == QStringLiteral("conflict")) {
                     conflicts.push_back(std::move(rec));
                 } else {
                     const int code = problem == QStringLiteral("forbidden") || problem == QStringLiteral("unauthorized")
                                          ? int(Engine::Error::notAuthenticated)
                                          : int(Engine::Error::general);
                     sent.failedSaves.push_back({std::move(rec), error(code, problem)});
                 }
             }
             if (conflicts.empty())
                 finishBatch(batch, sent);
             else
                 serverCopies(sent, conflicts, batch);
         });
}

void CouchEngine::serverCopies(Engine::SentRecordZoneChanges sent, std::vector<Engine::Record> conflicts,
                               std::vector<Engine::RecordChange> batch) {
    const int generation = generation_;
    QJsonArray keys;
    for (const Engine::Record& r : conflicts)
        keys.append(documentID(r.id.name));
    call("POST", QStringLiteral("/_all_docs?include_docs=true"), compact(QJsonObject{{QStringLiteral("keys"), keys}}),
         [this, generation, batch, conflicts, sent](const Couch::Response& r) mutable {
             if (generation != generation_)
                 return;
             if (auto e = Couch::failure(r)) {
                 batchFailed(batch, *e);
                 return;
             }
             const QJsonValue rows = object(r.body).value(QStringLiteral("rows"));
             if (!rows.isArray()) {
                 batchFailed(batch, unreadableAnswer(QStringLiteral("_all_docs")));
                 return;
             }
             std::map<QString, QJsonObject> documents;
             for (const QJsonValue& v : rows.toArray()) {
                 const QJsonObject row = v.toObject();
                 if (row.value(QStringLiteral("doc")).isObject())
                     documents[row.value(QStringLiteral("id")).toString()] = row.value(QStringLiteral("doc")).toObject();
             }
             for (const Engine::Record& mine : conflicts) {
                 const auto found = documents.find(documentID(mine.id.name));
                 const Couch::Opened server =
                     found == documents.end() ? Couch::Opened{} : Couch::open(found->second, *key_, zoneName());
                 if (server.kind == Couch::Opened::Kind::save && server.record.id == mine.id)
                     sent.failedSaves.push_back({mine, Engine::Error{Engine::Error::serverRecordChanged, QStringLiteral("conflit"),
                                                                     true, server.record}});
                 else
                     // Deleted on the server, or unreadable there: saved again as new.
                     sent.failedSaves.push_back({mine, error(Engine::Error::unknownItem, QStringLiteral("absent"))});
             }
             finishBatch(batch, sent);
         });
}

void CouchEngine::finishBatch(const std::vector<Engine::RecordChange>& batch, const Engine::SentRecordZoneChanges& sent) {
    const int generation = generation_;
    // Still pending until booked: the driver's queuing meanwhile does not hand them again.
    for (const Engine::RecordChange& c : batch)
        answered_.insert(changeKey(c));
    --batchesOut_;
    bool zoneMissing = false;
    for (const Engine::FailedSave& f : sent.failedSaves)
        zoneMissing = zoneMissing || f.error.code == Engine::Error::zoneNotFound;
    // Booked together with the answers that came meanwhile, a few at most: one
    // transaction (one commit) for them all.
    auto append = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
    append(toBook_.saved, sent.saved);
    append(toBook_.deleted, sent.deleted);
    append(toBook_.failedSaves, sent.failedSaves);
    append(toBook_.failedDeletes, sent.failedDeletes);
    if (zoneMissing || !sent.failedDeletes.empty()) {
        book(false);
        if (generation != generation_)
            return;
        // Not again in this exchange: the next one tries after the zone was made.
        saveState();
        if (generation != generation_ || !sending_)
            return;
        endSending(sending_, zoneMissing ? std::optional(error(Engine::Error::zoneNotFound, QStringLiteral("base absente")))
                                         : std::nullopt);
        return;
    }
    ++booksWaiting_;
    // The next batch is read and sealed before this one's answer is booked.
    pump(false);
    if (generation != generation_ || booksWaiting_ == 0)
        return;
    if (booksWaiting_ >= booksAtOnce) {
        book(true);
        return;
    }
    if (booksWaiting_ == 1)
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == generation_ && booksWaiting_ > 0)
                book(true);
        });
}

void CouchEngine::book(bool thenPump) {
    booksWaiting_ = 0;
    const Engine::SentRecordZoneChanges sent = std::exchange(toBook_, {});
    // The batches leave the pending list; the driver queues again what must be.
    const QSet<QString> answered = std::exchange(answered_, {});
    std::erase_if(pending_, [&](const Engine::RecordChange& c) { return answered.contains(changeKey(c)); });
    for (const QString& key : answered) {
        pendingKeys_.remove(key);
        out_.remove(key);
    }
    for (const Engine::RecordID& id : sent.failedDeletes)
        addPendingRecordZoneChanges({{Engine::RecordChange::Kind::remove, id}});
    const int generation = generation_;
    delegate_.handle(sent);
    if (thenPump && generation == generation_)
        pump();
}

void CouchEngine::startLongPoll() {
    if (!automatic_ || polling())
        return;
    // Some servers keep a long poll open for as long as nothing changes (they never
    // answer empty): it is cut when the server's position is due for a check.
    const qint64 left = checkedAt_.isValid() ? positionCheckMs_ - checkedAt_.elapsed() : 0;
    if (left <= 0) {
        checkServer();
        return;
    }
    const int generation = generation_;
    auto cut = std::make_shared<bool>(false);
    const bool checkDue = left <= longPollCutMs;
    // The server answers as soon as anything changes, or empty after 50 s.
    poll_ = call("GET",
         QStringLiteral("/_changes?feed=longpoll&timeout=50000&limit=1&since=%1").arg(sinceText(since_)),
         {},
         [this, generation, cut, checkDue](const Couch::Response& r) {
             if (generation != generation_)
                 return;
             if (*cut) {
                 // Held open until cut: the feed answers again.
                 waitAnswered();
                 if (!busy_)
                     checkDue ? checkServer() : startLongPoll();
                 return;
             }
             const QJsonObject answer = object(r.body);
             const QJsonValue results = answer.value(QStringLiteral("results"));
             if (Couch::failure(r) || !results.isArray()) {
                 // Cut by an exchange, or failed under one: that exchange answers for it.
                 if (!busy_)
                     waitFailed(Couch::failure(r).value_or(unreadableAnswer(QStringLiteral("_changes"))));
                 return;
             }
             waitAnswered();
             if (!results.toArray().isEmpty()) {
                 // The fetch that follows polls again.
                 wakeUp();
                 return;
             }
             if (below(answer.value(QStringLiteral("last_seq")), since_)) {
                 wentBack();
                 return;
             }
             if (!busy_)
                 startLongPoll();
         },
         longPollTimeoutMs);
    QTimer::singleShot(int(std::min<qint64>(left, longPollCutMs)), poll_, [reply = poll_, cut] {
        if (reply && !reply->isFinished()) {
            *cut = true;
            reply->abort();
        }
    });
}

void CouchEngine::waitFailed(const Engine::Error& e) {
    // Offline, refused or unreadable (also a database taken away under the poll): the
    // card must not go on saying "À jour" while nothing answers. The next exchange,
    // tried as after a failed one, says when the server answers again; the poll
    // follows it.
    const int generation = generation_;
    waitFailing_ = true;
    delegate_.handle(Engine::WaitFailed{e});
    if (generation == generation_)
        retryLater(e);
}

void CouchEngine::waitAnswered() {
    if (std::exchange(waitFailing_, false))
        retryDelayMs_ = retryDelayFirstMs;
}

void CouchEngine::wakeUp() {
    if (busy_)
        wake_ = true;
    else
        delegate_.changesWaiting();
}

void CouchEngine::wentBack() {
    qCWarning(logSync, "Le serveur semble revenu à une copie plus ancienne : échange demandé");
    behind_ = true;
    wakeUp();
}

void CouchEngine::checkServer() {
    if (!automatic_)
        return;
    checkedAt_.start();
    const int generation = generation_;
    // Held as the long poll: an exchange that begins cuts it, and does this check itself.
    poll_ = call("GET", QString(), {}, [this, generation](const Couch::Response& db) {
        if (generation != generation_ || busy_)
            return;
        if (const auto e = Couch::failure(db)) {
            waitFailed(*e);
            return;
        }
        if (below(object(db.body).value(QStringLiteral("update_seq")), since_)) {
            wentBack();
            return;
        }
        if (checkpoint_.isUndefined()) {
            startLongPoll();
            return;
        }
        poll_ = call("GET", checkpointPath(), {}, [this, generation](const Couch::Response& r) {
            if (generation != generation_ || busy_)
                return;
            if (const auto e = r.status != 404 ? Couch::failure(r) : std::nullopt) {
                waitFailed(*e);
                return;
            }
            const QJsonValue at = r.status == 404 ? QJsonValue(QJsonValue::Undefined)
                                                  : object(r.body).value(QStringLiteral("since"));
            if (at.isUndefined() || (at != checkpoint_ && at != since_)) {
                wentBack();
                return;
            }
            startLongPoll();
        });
    });
}

CouchProvider::CouchProvider(QNetworkAccessManager& network, std::function<std::optional<CouchAccount>()> account)
    : network_(network), account_(std::move(account)) {}

bool CouchProvider::isEntitled() const { return account_().has_value(); }

std::unique_ptr<Engine::SyncEngine> CouchProvider::makeEngine(const std::optional<QByteArray>& state,
                                                              Engine::Delegate& delegate) {
    auto engine =
        std::make_unique<CouchEngine>(network_, account_().value_or(CouchAccount{}), delegate, state, keys_, derivation_);
    engine->setAutomatic(automatic);
    engine->setPositionCheckInterval(positionCheckMs);
    engine->setRetrySpread(retrySpread);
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
        r.body = reply->readAll();
        // Already gone is what was asked.
        done(r.status == 404 ? std::nullopt : Couch::failure(r));
    });
}
