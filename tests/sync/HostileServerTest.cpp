// A server that lies: it relabels a sealed document, answers with more than
// can be read, or with what is not the protocol. Nothing of it is applied,
// memory stays bounded, and the sync says it failed; once the server answers
// honestly again, everything arrives.
#include "platform/fake/FakeClock.h"
#include "storage/Database.h"
#include "sync/CloudSync.h"
#include "sync/CouchEngine.h"
#include "sync/SyncCrypto.h"
#include "sync/SyncStore.h"
#include "HttpRequest.h"
#include "TempDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

bool spin(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The process's resident memory (kB): now, and at its peak since resetPeak().
long residentKB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return 0;
}
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// A small HTTP/1.1 server answering each request through `answer`; an answer
// of `endless` bytes streams that many bytes of JSON-looking text, as the reader drains it.
class StubServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        qint64 endless = 0;
        bool never = false;  // no answer at all
        int delayMs = 0;     // answered that much later
        bool headOnly = false;  // the head of the answer, and its body never
    };
    std::function<Answer(const QByteArray& method, const QString& path, const QByteArray& body)> answer;
    QStringList asked;

    StubServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        port_ = server_.serverPort();
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    // Stopped, connections are cut and refused; started again on the same port.
    void stop() {
        server_.close();
        for (QTcpSocket* socket : findChildren<QTcpSocket*>())
            socket->abort();
    }
    bool resume() { return server_.listen(QHostAddress::LocalHost, port_); }

private:
    void read(QTcpSocket* socket) {
        QByteArray& buffer = pending_[socket];
        buffer += socket->readAll();
        while (const auto request = HttpRequest::take(buffer)) {
            asked << QString::fromUtf8(request->method) + QLatin1Char(' ') + request->path;
            respond(socket, answer(request->method, request->path, request->body));
        }
    }
    void respond(QTcpSocket* socket, const Answer& a) {
        if (a.never)
            return;
        if (a.headOnly) {
            socket->write("HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: application/json\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n");
            return;
        }
        if (a.delayMs > 0) {
            QTimer::singleShot(a.delayMs, socket, [this, socket, a] {
                Answer now = a;
                now.delayMs = 0;
                respond(socket, now);
            });
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: application/json\r\n";
        if (a.endless == 0) {
            socket->write(head + "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body);
            return;
        }
        // No length said: the body runs until the connection closes.
        socket->write(head + "Connection: close\r\n\r\n{\"results\":[");
        auto sent = std::make_shared<qint64>(0);
        QPointer<QTcpSocket> guard(socket);
        auto more = [guard, sent, total = a.endless] {
            static const QByteArray chunk(1 << 20, 'x');
            while (guard && guard->state() == QAbstractSocket::ConnectedState && guard->bytesToWrite() < (2 << 20) && *sent < total) {
                guard->write(chunk);
                *sent += chunk.size();
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, this, more);
        more();
    }

    QTcpServer server_;
    quint16 port_ = 0;
    std::map<QTcpSocket*, QByteArray> pending_;
};

const QString passphrase = QStringLiteral("trois chats sur un toit");

// What an honest server holds: its key document and two sealed records, a client
// and a project of that client, written by another computer.
struct Honest {
    QByteArray salt = SyncCrypto::randomBytes(SyncCrypto::saltSize());
    SyncCrypto::Key key = *SyncCrypto::derive(passphrase, salt);
    QString origin = QStringLiteral("autre");

    QByteArray keyDocument() const {
        return QJsonDocument(QJsonObject{{QStringLiteral("_id"), QStringLiteral("orvalie-key")},
                                         {QStringLiteral("salt"), QString::fromLatin1(salt.toBase64())},
                                         {QStringLiteral("check"), QString::fromLatin1(SyncCrypto::seal(key, "orvalie", "orvalie-key").toBase64())},
                                         {QStringLiteral("instance"), QStringLiteral("i-1")}})
            .toJson(QJsonDocument::Compact);
    }
    QJsonObject document(const SyncRecord& row, const QString& revision) const {
        Engine::Record record{row.entity, CloudSync::recordID(row.entity, row.uid), {}, {}, {}};
        CloudSync::fill(record, row, *SyncEntity::named(row.entity));
        QJsonObject doc = QJsonDocument::fromJson(Couch::sealed(record, key, origin)).object();
        doc.insert(QStringLiteral("_rev"), revision);
        return doc;
    }
    SyncRecord client() const {
        return {QStringLiteral("client"), QStringLiteral("client:nord"), 1767225600,
                {{QStringLiteral("name"), SyncValue::text(QStringLiteral("Nord"))}, {QStringLiteral("color"), SyncValue::text(QStringLiteral("teal"))}},
                false};
    }
    SyncRecord project() const {
        return {QStringLiteral("project"), QStringLiteral("project:nord:site"), 1767225700,
                {{QStringLiteral("client_id"), SyncValue::ref(QStringLiteral("client:nord"))},
                 {QStringLiteral("name"), SyncValue::text(QStringLiteral("Site"))},
                 {QStringLiteral("billable"), SyncValue::integer(1)},
                 {QStringLiteral("rate_kind"), SyncValue::text(QStringLiteral("hour"))},
                 {QStringLiteral("rate_cents"), SyncValue::integer(7000)},
                 {QStringLiteral("day_hours"), SyncValue::real(7)},
                 {QStringLiteral("rounding"), SyncValue::text(QStringLiteral("none"))},
                 {QStringLiteral("archived"), SyncValue::integer(0)}},
                false};
    }
    static QByteArray changes(const QJsonArray& docs, int lastSeq) {
        QJsonArray results;
        int seq = 0;
        for (const QJsonValue& d : docs) {
            const QJsonObject doc = d.toObject();
            QJsonObject row{{QStringLiteral("id"), doc.value(QStringLiteral("_id"))},
                            {QStringLiteral("seq"), ++seq},
                            {QStringLiteral("changes"), QJsonArray{QJsonObject{{QStringLiteral("rev"), doc.value(QStringLiteral("_rev"))}}}},
                            {QStringLiteral("doc"), doc}};
            if (doc.value(QStringLiteral("_deleted")).toBool())
                row.insert(QStringLiteral("deleted"), true);
            results.append(row);
        }
        return QJsonDocument(QJsonObject{{QStringLiteral("results"), results}, {QStringLiteral("last_seq"), lastSeq}})
            .toJson(QJsonDocument::Compact);
    }
};

const Honest& honest() {
    static const Honest h;  // one key derivation for the whole file
    return h;
}

// One computer syncing with the stub.
struct Computer {
    explicit Computer(const QString& server)
        : store(temp.db()),
          provider(network, [server] { return std::optional(CouchAccount{server, QString(), QString(), passphrase}); }),
          sync(store, provider) {
        provider.automatic = false;
        store.enable();
    }
    bool exchange() {
        bool finished = false;
        sync.syncNow([&] { finished = true; });
        return spin([&] { return finished; });
    }
    std::int64_t count(const QString& table) {
        return temp.db().query(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, [](const Row& r) { return r.int64(0); }).front();
    }

    QNetworkAccessManager network;
    TempDatabase temp;
    SyncStore store;
    CouchProvider provider;
    CloudSync sync;
};

// The stub's ordinary answers; `changes` gives the feed, `retry` the documents asked for again.
StubServer::Answer ordinary(const QByteArray& method, const QString& path, const QByteArray& body,
                            const std::function<QByteArray()>& changes, const std::function<QByteArray()>& retry) {
    if (method == "PUT" && path == QLatin1String("/orvalie-orvalie"))
        return {412, "{}"};
    if (path == QLatin1String("/orvalie-orvalie/orvalie-key"))
        return {200, honest().keyDocument()};
    if (path.startsWith(QLatin1String("/orvalie-orvalie/_changes?filter=_doc_ids")))
        return {200, retry()};
    if (path.startsWith(QLatin1String("/orvalie-orvalie/_changes")))
        return {200, changes()};
    if (path == QLatin1String("/orvalie-orvalie/_bulk_docs")) {
        QJsonArray answers;
        for (const QJsonValue& d : QJsonDocument::fromJson(body).object().value(QStringLiteral("docs")).toArray())
            answers.append(QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("id"), d.toObject().value(QStringLiteral("_id"))},
                                       {QStringLiteral("rev"), QStringLiteral("1-a")}});
        return {201, QJsonDocument(answers).toJson(QJsonDocument::Compact)};
    }
    return {200, "{}"};
}

// The server's checkpoint of a computer: kept as written, missing until then.
StubServer::Answer kept(const QByteArray& method, const QByteArray& body, QByteArray& checkpoint) {
    if (method == "PUT") {
        checkpoint = body;
        return {201, "{\"ok\":true,\"rev\":\"0-1\"}"};
    }
    return checkpoint.isEmpty() ? StubServer::Answer{404, "{\"error\":\"not_found\"}"} : StubServer::Answer{200, checkpoint};
}

// A fake clock that the program's code reads for as long as it lives.
struct SharedClock {
    FakeClock clock{1'800'000'000};
    SharedClock() { Clock::setShared(&clock); }
    ~SharedClock() { Clock::setShared(nullptr); }
};

using Kind = CloudSync::Status::Kind;

// The statuses (kind, date, text), for failure messages.
std::string shownAs(const std::vector<CloudSync::Status>& statuses) {
    std::string out;
    for (const CloudSync::Status& s : statuses)
        out += std::to_string(int(s.kind)) + " " + std::to_string(qint64(s.date)) + " " + s.text.toStdString() + "; ";
    return out;
}

}  // namespace

TEST(HostileServer, AnAlteredDocumentIsNeverAppliedAndArrivesOnceTheServerIsHonest) {
    const Honest& h = honest();
    const QJsonObject client = h.document(h.client(), QStringLiteral("1-c"));
    const QJsonObject project = h.document(h.project(), QStringLiteral("1-p"));
    QJsonObject relabelled = project;  // the project served as a client
    relabelled.insert(QStringLiteral("type"), QStringLiteral("client"));
    QJsonObject deletedSave = h.document(SyncRecord{QStringLiteral("client"), QStringLiteral("client:sud"), 1767225800,
                                                    {{QStringLiteral("name"), SyncValue::text(QStringLiteral("Sud"))}}, false},
                                         QStringLiteral("2-s"));
    deletedSave.insert(QStringLiteral("_deleted"), true);  // a save passed off as a deletion
    QJsonObject moved = client;  // another document's sealed value under this one's id
    moved.insert(QStringLiteral("_id"), project.value(QStringLiteral("_id")));
    bool lying = true;

    StubServer stub;
    stub.answer = [&](const QByteArray& method, const QString& path, const QByteArray& body) {
        return ordinary(method, path, body,
                        [&] { return Honest::changes(QJsonArray{client, lying ? relabelled : project, deletedSave}, 3); },
                        [&] { return Honest::changes(QJsonArray{lying ? moved : project, deletedSave}, 3); });
    };
    Computer c(stub.address());
    c.sync.start();
    ASSERT_TRUE(spin([&] { return c.sync.status().kind != Kind::syncing && !c.provider.engine->busy(); }));
    // The honest client is there; nothing came of the altered documents.
    EXPECT_EQ(c.count(QStringLiteral("client")), 1);
    EXPECT_EQ(c.count(QStringLiteral("project")), 0);
    EXPECT_TRUE(c.store.inbox().empty());
    EXPECT_EQ(c.sync.status(), CloudSync::Status::failed(CloudSync::message(Engine::Error{Engine::Error::alteredData, {}, true, {}})));

    // The server answers honestly again: what was altered arrives; the false deletion
    // stays a document that does not open.
    lying = false;
    ASSERT_TRUE(c.exchange());
    EXPECT_EQ(c.count(QStringLiteral("project")), 1);
    EXPECT_EQ(c.temp.db().query(QStringLiteral("SELECT name FROM client"), {}, [](const Row& r) { return r.text(0, QString()); }),
              std::vector<QString>{QStringLiteral("Nord")});
}

TEST(HostileServer, AnswersTooLargeOrUnreadableFailAndApplyNothing) {
    struct Case {
        const char* name;
        StubServer::Answer changes;
    };
    const Case cases[] = {
        {"a gigabyte", {200, {}, qint64(1) << 30}},
        {"not JSON", {200, "{\"results\": [ {\"id\": "}},
        {"not the protocol", {200, "{\"results\": \"rien\", \"last_seq\": 4}"}},
        {"no sequence", {200, "{\"results\": []}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StubServer stub;
        stub.answer = [&](const QByteArray& method, const QString& path, const QByteArray& body) {
            if (path.startsWith(QLatin1String("/orvalie-orvalie/_changes")))
                return c.changes;
            return ordinary(method, path, body, [] { return QByteArray(); }, [] { return QByteArray(); });
        };
        Computer computer(stub.address());
        computer.temp.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Est')"));
        const long before = residentKB("VmRSS:");
        resetPeak();
        computer.sync.start();
        // The gigabyte is asked for nine times, the page halved each time (500 down to 1),
        // and 32 MB of it is read each time: 8 s idle under the sanitizers, 49 s with three
        // busy loops per core, past 60 s beside a loaded suite. The bound only catches a hang.
        ASSERT_TRUE(spin([&] {
            return computer.sync.status().kind != Kind::syncing && computer.provider.engine && !computer.provider.engine->busy();
        }, 300000));
        const long grown = residentKB("VmHWM:") - before;
        EXPECT_EQ(computer.sync.status().kind, Kind::failed);
        EXPECT_EQ(computer.sync.status().text, CloudSync::message(Engine::Error{Engine::Error::badAnswer, {}, true, {}}));
        // Nothing sent after a fetch that failed, nothing applied.
        EXPECT_EQ(computer.store.pendingCount(), 1);
        EXPECT_EQ(computer.count(QStringLiteral("client")), 1);
        // The address sanitizer keeps freed memory aside and shadows it: a wider
        // bound there, still far below the 1 GB an unbounded read would take.
#if defined(__SANITIZE_ADDRESS__)
        constexpr long boundKB = 600 * 1024;
#else
        constexpr long boundKB = 200 * 1024;
#endif
        EXPECT_LT(grown, boundKB) << "kB more at the peak";
    }
}

// Requests cut short when sync stops (or the program quits) leave nothing on the
// standard error: there is nothing wrong to report.
TEST(HostileServer, StoppingDuringARequestIsSilent) {
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        messages << text;
    });
    StubServer stub;
    stub.answer = [](const QByteArray& method, const QString& path, const QByteArray& body) {
        if (path.startsWith(QLatin1String("/orvalie-orvalie/_changes")))
            return StubServer::Answer{200, {}, 0, true};  // never answers
        return ordinary(method, path, body, [] { return QByteArray(); }, [] { return QByteArray(); });
    };
    {
        Computer computer(stub.address());
        computer.sync.start();
        ASSERT_TRUE(spin([&] { return stub.asked.join(QLatin1Char(' ')).contains(QStringLiteral("_changes")); }));
        computer.sync.stop();
        spin([] { return false; }, 300);
    }
    qInstallMessageHandler(previous);
    for (const QString& m : messages)
        EXPECT_FALSE(m.contains(QStringLiteral("QIODevice"))) << m.toStdString();
}

// A clustered server (its positions are "N-…" texts) brought back from an older
// copy while a computer with nothing to send waits on its feed. A long poll that
// answers with a lower position, or the computer's checkpoint gone or moved
// there, makes it read the feed again from the start: what the copy holds
// arrives, and the card says "Synchronisation…", not "À jour", until it has.
TEST(HostileServer, AComputerWaitingOnTheFeedNoticesTheServerWentBack) {
    const Honest& h = honest();
    const QJsonObject client = h.document(h.client(), QStringLiteral("1-c"));
    const QJsonObject project = h.document(h.project(), QStringLiteral("1-p"));
    enum class Sign { lowerPosition, checkpointGone, checkpointMoved };
    const std::pair<const char*, Sign> cases[] = {{"a long poll answers with a lower position", Sign::lowerPosition},
                                                  {"the checkpoint is gone", Sign::checkpointGone},
                                                  {"the checkpoint is at an older position", Sign::checkpointMoved}};
    for (const auto& [name, sign] : cases) {
        SCOPED_TRACE(name);
        bool restored = false;
        QByteArray checkpoint;
        const QString position = QStringLiteral("5-g1AAAAbefore");
        const QString restoredPosition = QStringLiteral("2-g1AAAArestored");
        auto feed = [](const QJsonArray& docs, const QString& last) {
            QJsonObject answer = QJsonDocument::fromJson(Honest::changes(docs, 0)).object();
            answer.insert(QStringLiteral("last_seq"), last);
            return QJsonDocument(answer).toJson(QJsonDocument::Compact);
        };
        StubServer stub;
        stub.answer = [&](const QByteArray& method, const QString& path, const QByteArray& body) -> StubServer::Answer {
            if (path.startsWith(QLatin1String("/orvalie-orvalie/_local/")))
                return kept(method, body, checkpoint);
            const QString at = restored ? restoredPosition : position;
            if (path.contains(QLatin1String("feed=longpoll"))) {
                // A CouchDB answers empty once its wait is over, with where it stands.
                if (restored && sign == Sign::lowerPosition && !path.endsWith(at))
                    return {200, feed({}, at)};
                return {200, {}, 0, true};
            }
            if (path.startsWith(QLatin1String("/orvalie-orvalie/_changes?")) && !path.contains(QLatin1String("_doc_ids")))
                return {200, path.endsWith(QLatin1String("since=0")) ? feed(restored ? QJsonArray{client, project} : QJsonArray{client}, at)
                                                                      : feed({}, at)};
            return ordinary(method, path, body, [] { return QByteArray(); }, [] { return QByteArray(); });
        };
        Computer computer(stub.address());
        computer.provider.automatic = true;
        computer.provider.positionCheckMs = 200;
        std::vector<Kind> whenApplied;
        computer.sync.setOnApplied([&] { whenApplied.push_back(computer.sync.status().kind); });
        computer.sync.start();
        ASSERT_TRUE(spin([&] {
            return computer.sync.status().kind == Kind::upToDate && !computer.provider.engine->busy() && !checkpoint.isEmpty();
        }));
        ASSERT_EQ(computer.count(QStringLiteral("client")), 1);
        ASSERT_EQ(computer.count(QStringLiteral("project")), 0);

        restored = true;
        if (sign == Sign::checkpointGone)
            checkpoint.clear();
        else if (sign == Sign::checkpointMoved)
            checkpoint = "{\"_id\":\"_local/x\",\"_rev\":\"0-1\",\"since\":\"1-g1AAAAolder\"}";
        EXPECT_TRUE(spin([&] { return computer.count(QStringLiteral("project")) == 1; }));
        EXPECT_EQ(whenApplied, std::vector<Kind>(whenApplied.size(), Kind::syncing));
        EXPECT_TRUE(spin([&] { return computer.sync.status().kind == Kind::upToDate && !computer.provider.engine->busy(); }));
        computer.sync.stop();
    }
}

// A CouchDB answers a long poll empty once its wait is over (here when the
// computer has long been idle): the computer asks again at once, and a change
// made afterwards still arrives.
TEST(HostileServer, ALongPollThatEndsEmptyIsAskedAgain) {
    const Honest& h = honest();
    const QJsonObject client = h.document(h.client(), QStringLiteral("1-c"));
    const QJsonObject project = h.document(h.project(), QStringLiteral("1-p"));
    int polls = 0;
    StubServer stub;
    stub.answer = [&](const QByteArray& method, const QString& path, const QByteArray& body) -> StubServer::Answer {
        if (path.contains(QLatin1String("feed=longpoll"))) {
            if (path.endsWith(QLatin1String("since=2")))
                return {200, {}, 0, true};
            // Empty the first time, the project's change the next.
            if (++polls == 1)
                return {200, Honest::changes({}, 1), 0, false, 2000};
            return {200, Honest::changes({project}, 2)};
        }
        return ordinary(method, path, body,
                        [&] { return polls < 2 ? Honest::changes({client}, 1) : Honest::changes({client, project}, 2); },
                        [] { return QByteArray(); });
    };
    Computer computer(stub.address());
    computer.provider.automatic = true;
    computer.sync.start();
    EXPECT_TRUE(spin([&] { return computer.count(QStringLiteral("project")) == 1; }));
    EXPECT_EQ(computer.count(QStringLiteral("client")), 1);
    computer.sync.stop();
}

// A computer up to date and waiting on the feed: the wait fails (the server stops
// while the poll waits or during its answer, answers an error, or what is not the
// protocol) and the card says so at once, before the wait for the next try is over;
// nothing more is asked of the server until then, and "À jour" comes back only
// once that try's exchange has answered.
TEST(HostileServer, AFailedWaitOnTheFeedShowsAtOnceAndUpToDateOnlyAfterAnAnswer) {
    struct Case {
        const char* name;
        StubServer::Answer poll;
        bool stops;  // once the poll waits
        int code;
    };
    const Case cases[] = {
        {"the server stops while the poll waits", {200, {}, 0, true}, true, Engine::Error::networkUnavailable},
        {"the server stops during its answer", {200, {}, 0, false, 0, true}, true, Engine::Error::networkUnavailable},
        {"an error", {500, "{\"error\":\"unknown\"}"}, false, Engine::Error::general},
        {"not the protocol", {200, "{\"ok\":true}"}, false, Engine::Error::badAnswer},
    };
    const Honest& h = honest();
    const QJsonObject client = h.document(h.client(), QStringLiteral("1-c"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedClock shared;
        FakeClock& clock = shared.clock;
        bool honestAgain = false;
        QByteArray checkpoint;
        StubServer stub;
        stub.answer = [&](const QByteArray& method, const QString& path, const QByteArray& body) -> StubServer::Answer {
            if (path.startsWith(QLatin1String("/orvalie-orvalie/_local/")))
                return kept(method, body, checkpoint);
            if (path.contains(QLatin1String("feed=longpoll")))
                return honestAgain ? StubServer::Answer{200, {}, 0, true} : c.poll;  // honest: waits while nothing changes
            return ordinary(method, path, body, [&] { return Honest::changes({client}, 1); }, [] { return QByteArray(); });
        };
        Computer computer(stub.address());
        computer.provider.automatic = true;
        std::vector<CloudSync::Status> statuses;
        QObject::connect(&computer.sync, &CloudSync::statusChanged, [&] { statuses.push_back(computer.sync.status()); });
        computer.sync.start();
        if (c.stops) {
            ASSERT_TRUE(spin([&] {
                return computer.sync.status().kind == Kind::upToDate && !computer.provider.engine->busy() &&
                       !stub.asked.filter(QStringLiteral("feed=longpoll")).isEmpty();
            }, 30000));
            stub.stop();
        }
        ASSERT_TRUE(spin([&] { return computer.sync.status().kind == Kind::failed; }, 30000))
            << "still " << int(computer.sync.status().kind);
        const CloudSync::Status shown = CloudSync::Status::failed(CloudSync::message(Engine::Error{c.code, {}, true, {}}));
        const double first = clock.now();
        EXPECT_EQ(statuses, (std::vector<CloudSync::Status>{CloudSync::Status::syncing(), CloudSync::Status::upToDate(first), shown}))
            << shownAs(statuses);
        // The clock stands still: no try yet, and nothing asked since the poll failed.
        const qsizetype asked = stub.asked.size();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(stub.asked.size(), asked);
        EXPECT_EQ(computer.sync.status(), shown) << shownAs({computer.sync.status()});

        // The server answers again; the next try, once its wait is over, brings "À jour".
        honestAgain = true;
        if (c.stops) {
            ASSERT_TRUE(stub.resume());
        }
        clock.advance(5);
        ASSERT_TRUE(spin([&] { return computer.sync.status().kind == Kind::upToDate && !computer.provider.engine->busy(); }, 30000))
            << computer.sync.status().text.toStdString();
        EXPECT_EQ(statuses, (std::vector<CloudSync::Status>{CloudSync::Status::syncing(), CloudSync::Status::upToDate(first), shown,
                                                             CloudSync::Status::syncing(), CloudSync::Status::upToDate(first + 5)}))
            << shownAs(statuses);
        computer.sync.stop();
    }
}

namespace {

// The last exchange failed and none is under way.
bool failedAndIdle(Computer& computer) {
    return computer.sync.status().kind == Kind::failed && !computer.provider.engine->busy();
}

// The time from now, just after a failure, to the next try, the clock moved past the longest wait.
double waitBeforeNextTry(Computer& computer, FakeClock& clock) {
    const double failedAt = clock.now();
    double began = 0;
    QObject watching;
    QObject::connect(&computer.sync, &CloudSync::statusChanged, &watching, [&] {
        if (began == 0 && computer.sync.status().kind == Kind::syncing)
            began = clock.now();
    });
    clock.advance(100);
    return began - failedAt;
}

}

// A proxy passes reads and breaks writes: each try fetches, then its send fails.
// The wait before the next try grows (5 s, 10 s … up to a minute, so that the
// server's return is noticed within one), each shortened by the spread drawn for
// it; once a try has fetched and sent, a new failure begins again at 5 s.
TEST(HostileServer, TriesAfterFailedSendsWaitLongerUpToAMinuteAndSpreadApart) {
    struct Case {
        const char* name;
        double draw;
        std::vector<double> waits;  // after each failure, in seconds
    };
    const Case cases[] = {
        {"no spread", 0, {5, 10, 20, 40, 60, 60, 60}},
        {"the widest spread", 1, {2.5, 5, 10, 20, 30, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedClock shared;
        FakeClock& clock = shared.clock;
        bool writesFail = true;
        QByteArray checkpoint;
        StubServer stub;
        stub.answer = [&](const QByteArray& method, const QString& path, const QByteArray& body) -> StubServer::Answer {
            if (path.startsWith(QLatin1String("/orvalie-orvalie/_local/")))
                return kept(method, body, checkpoint);
            if (path.contains(QLatin1String("feed=longpoll")))
                return {200, {}, 0, true};  // waits while nothing changes
            if (writesFail && path == QLatin1String("/orvalie-orvalie/_bulk_docs"))
                return {502, "{\"error\":\"bad_gateway\"}"};
            return ordinary(method, path, body, [] { return Honest::changes({}, 0); }, [] { return QByteArray(); });
        };
        Computer computer(stub.address());
        computer.provider.retrySpread = [&] { return c.draw; };
        computer.temp.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
        computer.sync.start();
        ASSERT_TRUE(computer.provider.engine);
        // Automatic once the outbox is handed over: every try then comes from the test's clock.
        computer.provider.engine->setAutomatic(true);
        const auto failed = [&] { return failedAndIdle(computer); };
        const auto nextWait = [&] { return waitBeforeNextTry(computer, clock); };
        ASSERT_TRUE(spin(failed, 30000)) << computer.sync.status().text.toStdString();
        std::vector<double> waits;
        for (std::size_t i = 0; i < c.waits.size(); ++i) {
            waits.push_back(nextWait());
            ASSERT_TRUE(spin(failed, 30000)) << computer.sync.status().text.toStdString();
        }
        EXPECT_EQ(waits, c.waits);

        // Writes pass again: the next try fetches and sends; a later failure waits the least again.
        writesFail = false;
        nextWait();
        ASSERT_TRUE(spin([&] { return computer.sync.status().kind == Kind::upToDate && !computer.provider.engine->busy(); }, 30000))
            << computer.sync.status().text.toStdString();
        writesFail = true;
        computer.temp.db().run(QStringLiteral("UPDATE client SET color = 'peach'"));
        computer.provider.engine->setAutomatic(false);
        computer.sync.queuePending();
        computer.provider.engine->setAutomatic(true);
        ASSERT_TRUE(computer.exchange());
        ASSERT_TRUE(failed());
        EXPECT_EQ(nextWait(), c.waits.front());
        computer.sync.stop();
    }
}

// A proxy passes every exchange and breaks the long polls: each try fetches and
// sends, then its wait on the feed fails. The wait before the next try grows all
// the same while the polls fail; once one is answered, a failure waits the least again.
TEST(HostileServer, TriesWhileTheWaitsOnTheFeedFailWaitLonger) {
    SharedClock shared;
    FakeClock& clock = shared.clock;
    int pollsToAnswer = 0;
    QByteArray checkpoint;
    StubServer stub;
    stub.answer = [&](const QByteArray& method, const QString& path, const QByteArray& body) -> StubServer::Answer {
        if (path.startsWith(QLatin1String("/orvalie-orvalie/_local/")))
            return kept(method, body, checkpoint);
        if (path.contains(QLatin1String("feed=longpoll"))) {
            if (pollsToAnswer > 0) {
                --pollsToAnswer;
                return {200, Honest::changes({}, 0)};
            }
            return {502, "{\"error\":\"bad_gateway\"}"};
        }
        return ordinary(method, path, body, [] { return Honest::changes({}, 0); }, [] { return QByteArray(); });
    };
    Computer computer(stub.address());
    computer.provider.retrySpread = [] { return 0.0; };
    computer.temp.db().run(QStringLiteral("INSERT INTO client (name) VALUES ('Nord')"));
    computer.sync.start();
    ASSERT_TRUE(computer.provider.engine);
    computer.provider.engine->setAutomatic(true);
    const auto failed = [&] { return failedAndIdle(computer); };
    const auto nextWait = [&] { return waitBeforeNextTry(computer, clock); };
    ASSERT_TRUE(spin(failed, 30000)) << computer.sync.status().text.toStdString();
    std::vector<double> waits;
    for (int i = 0; i < 6; ++i) {
        waits.push_back(nextWait());
        ASSERT_TRUE(spin(failed, 30000)) << computer.sync.status().text.toStdString();
    }
    EXPECT_EQ(waits, (std::vector<double>{5, 10, 20, 40, 60, 60}));

    // One wait is answered, the next fails: that failure begins a new series.
    pollsToAnswer = 1;
    nextWait();
    ASSERT_TRUE(spin([&] { return pollsToAnswer == 0; }, 30000));
    ASSERT_TRUE(spin(failed, 30000)) << computer.sync.status().text.toStdString();
    EXPECT_EQ(nextWait(), 5);
    computer.sync.stop();
}
