#pragma once
// What the end-to-end tests and the benchmark share: a computer with its own
// database and engine over the server that couch_server.py started, a relay
// that can stand for the server being stopped, raw requests to the server.
#include "storage/Database.h"
#include "storage/SyncEntity.h"
#include "sync/CloudSync.h"
#include "sync/CouchEngine.h"
#include "sync/SyncStore.h"
#include "TempDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace CouchTest {

// Runs the event loop until `done` or the deadline, waiting for events rather
// than spinning: the engine under test gets the processor, as in the program.
inline bool spin(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(20);
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

inline QString env(const char* name) { return qEnvironmentVariable(name); }

// Forwards connections to the server; closed, the server looks stopped.
class Relay : public QTcpServer {
public:
    explicit Relay(quint16 target) : target_(target) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* in = nextPendingConnection()) {
                auto* out = new QTcpSocket(in);
                out->connectToHost(QHostAddress::LocalHost, target_);
                connect(in, &QTcpSocket::readyRead, out, [this, in, out] {
                    const QByteArray data = in->readAll();
                    if (data.contains("feed=longpoll"))
                        ++longPolls_;
                    out->write(data);
                });
                connect(out, &QTcpSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
                connect(out, &QTcpSocket::disconnected, in, [in] { in->disconnectFromHost(); });
                connect(in, &QTcpSocket::disconnected, in, [in] { in->deleteLater(); });
                sockets_.push_back(in);
            }
        });
    }
    bool open() { return listen(QHostAddress::LocalHost, port_) && (port_ = serverPort()) != 0; }
    void stop() {
        close();
        for (const QPointer<QTcpSocket>& s : sockets_)
            if (s)
                s->abort();
        sockets_.clear();
    }
    quint16 port() const { return port_; }
    // Long polls of the change feed that went through.
    int longPolls() const { return longPolls_; }

private:
    quint16 target_;
    int longPolls_ = 0;
    quint16 port_ = 0;
    std::vector<QPointer<QTcpSocket>> sockets_;
};

struct Answer {
    int status = 0;
    QByteArray body;
};

inline Answer request(QNetworkAccessManager& network, const QByteArray& verb, const QString& url, bool authenticated = true,
                      const QByteArray& json = {}) {
    QNetworkRequest r{QUrl(url)};
    if (authenticated)
        r.setRawHeader("Authorization", "Basic " + (env("ORVALIE_COUCH_USER") + QLatin1Char(':') +
                                                    env("ORVALIE_COUCH_PASSWORD")).toUtf8().toBase64());
    if (!json.isEmpty())
        r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = json.isEmpty() ? network.sendCustomRequest(r, verb) : network.sendCustomRequest(r, verb, json);
    spin([&] { return reply->isFinished(); });
    Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return a;
}

using Kind = CloudSync::Status::Kind;

inline CloudSync::Status failed(int code) { return CloudSync::Status::failed(CloudSync::message(Engine::Error{code, {}, true, {}})); }

struct Computer {
    Computer(const QString& server, const QString& password, const QString& passphrase)
        : account{server, env("ORVALIE_COUCH_USER"), password, passphrase}, store(temp.db()),
          provider(network, [this] { return std::optional(account); }), sync(store, provider) {
        provider.automatic = false;
        sync.setOnApplied([this] { ++applied; });
    }
    Database& db() { return temp.db(); }
    bool exchange(int ms = 30000) {
        bool finished = false;
        sync.syncNow([&] { finished = true; });
        return spin([&] { return finished; }, ms);
    }
    // Switches sync on and waits for the first exchange to have fetched and sent.
    bool turnOn(int ms = 30000) {
        store.enable();
        sync.start();
        return spin([&] {
            const Kind kind = sync.status().kind;
            const bool idle = !provider.engine || !provider.engine->busy();
            return idle && (kind == Kind::failed || kind == Kind::unavailable || kind == Kind::off ||
                            (kind == Kind::upToDate && store.pendingCount() == 0));
        }, ms);
    }
    std::int64_t count(const QString& sql) {
        return db().query(sql, {}, [](const Row& r) { return r.int64(0); }).front();
    }
    // What this computer holds that must never show in the clear on the server:
    // every text of six characters or more (the untouched default catalog aside,
    // which is never sent and the same everywhere) (titles, names, notes, application
    // identifiers, addresses), every uid and record name, and every time that
    // looks like a date (seconds since 1970, written as a whole number).
    QStringList secrets() {
        QStringList out;
        for (const SyncEntity& e : SyncEntity::all()) {
            const QString identity = e.key == SyncEntity::Key::activity ? QStringLiteral("(SELECT uid FROM activity WHERE id = t.activity_id)")
                                     : e.key == SyncEntity::Key::textID ? QStringLiteral("t.id")
                                                                        : QStringLiteral("t.uid");
            for (const QString& uid : texts(QStringLiteral("SELECT %1 FROM %2 t").arg(identity, e.name))) {
                out << uid << CloudSync::recordID(e.name, uid).name;
            }
            QStringList times{QStringLiteral("modified")};
            for (const SyncEntity::Column& c : e.columns) {
                if (c.kind.type == SyncEntity::Kind::Type::text)
                    out << texts(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE length(%1) >= 6 AND COALESCE(modified, 1) != 0")
                                     .arg(c.name, e.name));
                else if (c.kind.type == SyncEntity::Kind::Type::real)
                    times << c.name;
            }
            for (const QString& t : times)
                out << texts(QStringLiteral("SELECT DISTINCT CAST(CAST(%1 AS INTEGER) AS TEXT) FROM %2 WHERE %1 > 100000000").arg(t, e.name));
        }
        out.removeDuplicates();
        out.removeAll(QString());
        return out;
    }
    QStringList texts(const QString& sql) {
        QStringList out;
        for (const QString& t : db().query(sql, {}, [](const Row& r) { return r.text(0, QString()); }))
            out << t;
        return out;
    }

    QNetworkAccessManager network;
    CouchAccount account;
    TempDatabase temp;
    SyncStore store;
    CouchProvider provider;
    CloudSync sync;
    int applied = 0;
};

}  // namespace CouchTest
