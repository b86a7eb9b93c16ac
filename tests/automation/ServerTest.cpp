#include "automation/MCPServer.h"
#include "platform/fake/FakeClock.h"

#include "LanguageScope.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Kind = MCPServer::Parse::Kind;
const QString token = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

QByteArray post(const QByteArray& body, const QByteArray& extraHeaders = {}) {
    return "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:8473\r\nAuthorization: Bearer " + token.toUtf8() +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

MCPServer::Request request(const QString& method, const QString& path, QHash<QString, QString> headers) {
    MCPServer::Request r;
    r.method = method;
    r.path = path;
    r.headers = std::move(headers);
    return r;
}

bool waitFor(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}

TEST(MCPServerParse, CasesOfTheBytesReceived) {
    struct Case {
        QByteArray bytes;
        Kind kind;
        QByteArray body;
    };
    const std::vector<Case> cases = {
        {"", Kind::incomplete, {}},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 2\r\n", Kind::incomplete, {}},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 4\r\n\r\n{}", Kind::incomplete, {}},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", Kind::complete, "{}"},
        // Bytes after the declared body do not belong to it.
        {"POST /mcp HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}GET / HTTP/1.1\r\n\r\n", Kind::complete, "{}"},
        {"POST /mcp HTTP/1.1\r\n\r\n", Kind::complete, {}},
        {"POST /mcp HTTP/1.1\r\nContent-Length: +2\r\n\r\n{}", Kind::complete, "{}"},
        {"POST /mcp HTTP/1.1\r\nContent-Length: abc\r\n\r\n{}", Kind::complete, {}},
        {"POST /mcp HTTP/1.1\r\nContent-Length:\r\n\r\n", Kind::complete, {}},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", Kind::complete, {}},
        {"POST /mcp HTTP/1.1\r\nContent-Length: -1\r\n\r\n", Kind::invalid, {}},
        // The declared body may not pass 1,000,000 bytes, even where the buffer would hold it.
        {"POST /mcp HTTP/1.1\r\nContent-Length: 1000001\r\n\r\n", Kind::invalid, {}},
        {"POST /mcp HTTP/1.1\r\nContent-Length: +1000001\r\n\r\n", Kind::invalid, {}},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n", Kind::incomplete, {}},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 1016338\r\n\r\n", Kind::invalid, {}},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", Kind::invalid, {}},
        // A head of 16,385 bytes, blank line included, leaves no room for 1,000,000 more.
        {"POST /mcp HTTP/1.1\r\nContent-Length: 1000000\r\nX: " + QByteArray(16385 - 52, 'x') + "\r\n\r\n",
         Kind::tooLarge, {}},
        {"POST /mcp HTTP/1.1\r\nContent-Length: 1000000\r\nX: " + QByteArray(16385 - 53, 'x') + "\r\n\r\n",
         Kind::incomplete, {}},
        {"POST\r\n\r\n", Kind::invalid, {}},
        {"   \r\n\r\n", Kind::invalid, {}},
        {"POST /mcp\xff\xfe HTTP/1.1\r\n\r\n", Kind::invalid, {}},
    };
    for (const Case& c : cases) {
        const MCPServer::Parse p = MCPServer::parse(c.bytes);
        EXPECT_EQ(p.kind, c.kind) << c.bytes.constData();
        if (c.kind == Kind::complete) {
            EXPECT_EQ(p.request.body, c.body) << c.bytes.constData();
        }
    }
}

TEST(MCPServerParse, HeadersAreTrimmedLowerCasedAndTheLastWins) {
    const auto p = MCPServer::parse("post  /mcp?x=1  HTTP/1.1\r\n  X-One\t:\t a b  \r\nno colon here\r\n"
                                    "x-one: second\r\nOrigin: http://localhost:3000\r\n\r\n");
    ASSERT_EQ(p.kind, Kind::complete);
    EXPECT_EQ(p.request.method, QStringLiteral("post"));
    EXPECT_EQ(p.request.path, QStringLiteral("/mcp?x=1"));
    EXPECT_EQ(p.request.headers.value(QStringLiteral("x-one")), QStringLiteral("second"));
    EXPECT_EQ(p.request.headers.value(QStringLiteral("origin")), QStringLiteral("http://localhost:3000"));
    EXPECT_EQ(p.request.headers.size(), 2);
    const auto spaced = MCPServer::parse("POST /mcp\r\nName:\t a b  \r\n\r\n");
    EXPECT_EQ(spaced.request.headers.value(QStringLiteral("name")), QStringLiteral("a b"));
}

TEST(MCPServerParse, SplitReadsCompleteOnTheLastByte) {
    const QByteArray whole = post(R"({"jsonrpc":"2.0","id":1,"method":"ping"})");
    for (qsizetype cut = 0; cut < whole.size(); ++cut)
        EXPECT_NE(MCPServer::step(whole.left(cut)).kind, MCPServer::Step::Kind::respond) << cut;
    EXPECT_EQ(MCPServer::step(whole).kind, MCPServer::Step::Kind::respond);
}

TEST(MCPServerParse, ABufferAtTheLimitIsRefusedEvenWhenComplete) {
    const QByteArray big(MCPServer::bufferLimit, 'a');
    const auto s = MCPServer::step("POST /mcp HTTP/1.1\r\n\r\n" + big);
    EXPECT_EQ(s.kind, MCPServer::Step::Kind::refuse);
    EXPECT_EQ(s.refusal.status, 413);
    EXPECT_EQ(MCPServer::step("GET / HTTP/1.1\r\n\r").kind, MCPServer::Step::Kind::wait);
    EXPECT_EQ(MCPServer::step("POST /mcp HTTP/1.1\r\nContent-Length: -5\r\n\r\n").refusal.status, 400);
    // A declared body over 1,000,000 bytes is refused from the head with 400.
    const auto declared = MCPServer::step("POST /mcp HTTP/1.1\r\nContent-Length: 1000001\r\n\r\n");
    EXPECT_EQ(declared.kind, MCPServer::Step::Kind::refuse);
    EXPECT_EQ(declared.refusal.status, 400);
}

TEST(MCPServerGate, StatusInOrder) {
    const QString bearer = QStringLiteral("Bearer ") + token;
    struct Case {
        QString method;
        QString path;
        QHash<QString, QString> headers;
        int status;  // 0: passes
    };
    const QString auth = QStringLiteral("authorization"), host = QStringLiteral("host"), origin = QStringLiteral("origin");
    const std::vector<Case> cases = {
        {"POST", "/mcp", {{auth, bearer}}, 0},
        {"POST", "/mcp?session=1", {{auth, bearer}}, 0},
        {"POST", "/mcp/", {{auth, bearer}}, 404},
        {"GET", "/other", {}, 404},
        {"GET", "/mcp", {{auth, bearer}}, 405},
        {"post", "/mcp", {{auth, bearer}}, 405},
        {"POST", "/mcp", {{auth, bearer}, {host, "LOCALHOST:8473"}}, 0},
        {"POST", "/mcp", {{auth, bearer}, {host, "127.0.0.1"}}, 0},
        {"POST", "/mcp", {{auth, bearer}, {host, "evil.example:8473"}}, 403},
        {"POST", "/mcp", {{auth, bearer}, {host, ""}}, 403},
        {"POST", "/mcp", {{auth, bearer}, {origin, "http://localhost:3000"}}, 0},
        {"POST", "/mcp", {{auth, bearer}, {origin, "https://127.0.0.1"}}, 0},
        {"POST", "/mcp", {{auth, bearer}, {origin, "https://evil.example"}}, 403},
        {"POST", "/mcp", {{auth, bearer}, {origin, "null"}}, 403},
        // Host and Origin come before the token: a foreign page learns nothing about it.
        {"POST", "/mcp", {{host, "evil.example"}}, 403},
        {"POST", "/mcp", {}, 401},
        {"POST", "/mcp", {{auth, "Bearer nope"}}, 401},
        {"POST", "/mcp", {{auth, "bearer " + token}}, 401},
        {"POST", "/mcp", {{auth, bearer + " "}}, 401},
        {"POST", "/mcp", {{auth, token}}, 401},
    };
    for (const Case& c : cases) {
        const auto refusal = MCPServer::gate(request(c.method, c.path, c.headers), token);
        if (c.status == 0) {
            EXPECT_FALSE(refusal) << c.method.toStdString() << " " << c.path.toStdString();
        } else {
            ASSERT_TRUE(refusal) << c.method.toStdString() << " " << c.path.toStdString();
            EXPECT_EQ(refusal->status, c.status) << c.method.toStdString() << " " << c.path.toStdString();
            EXPECT_TRUE(refusal->body.isEmpty());
            EXPECT_EQ(refusal->contentType, QStringLiteral("application/json"));
        }
    }
}

TEST(MCPServerGate, ConstantTimeCompare) {
    EXPECT_TRUE(MCPServer::constantTimeEqual("", ""));
    EXPECT_TRUE(MCPServer::constantTimeEqual("abc", "abc"));
    EXPECT_FALSE(MCPServer::constantTimeEqual("abc", "abd"));
    EXPECT_FALSE(MCPServer::constantTimeEqual("abc", "abcd"));
    EXPECT_FALSE(MCPServer::constantTimeEqual("xbc", "abc"));
}

TEST(MCPServerFormat, HeadAndBodyAsSent) {
    EXPECT_EQ(MCPServer::format({401, {}, QStringLiteral("application/json")}),
              QByteArray("HTTP/1.1 401 Unauthorized\r\nContent-Type: application/json\r\nContent-Length: 0\r\n"
                         "Connection: close\r\nWWW-Authenticate: Bearer\r\n\r\n"));
    EXPECT_EQ(MCPServer::format({200, "{}", QStringLiteral("application/json")}),
              QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                         "Connection: close\r\n\r\n{}"));
    const std::vector<std::pair<int, QByteArray>> reasons = {
        {200, "OK"}, {202, "Accepted"}, {400, "Bad Request"}, {401, "Unauthorized"}, {403, "Forbidden"},
        {404, "Not Found"}, {405, "Method Not Allowed"}, {413, "Payload Too Large"}, {500, "Error"}};
    for (const auto& [status, text] : reasons)
        EXPECT_EQ(MCPServer::reason(status), text) << status;
}

TEST(MCPServerFormat, CompactSortedAndSlashesEscaped) {
    const QJsonObject o{{QStringLiteral("z"), 1}, {QStringLiteral("a"), QStringLiteral("a/b")},
                        {QStringLiteral("m"), QJsonObject{{QStringLiteral("y"), 2.5}, {QStringLiteral("b"), QJsonValue::Null}}}};
    EXPECT_EQ(MCPServer::serialize(o), QByteArray(R"({"a":"a\/b","m":{"b":null,"y":2.5},"z":1})"));
}

TEST(MCPServerRespond, InvalidJsonNotificationAndAnswer) {
    LanguageScope french;
    int calls = 0;
    MCPServer server(token, [&](const QJsonObject& m) -> std::optional<QJsonObject> {
        ++calls;
        if (!m.contains(QStringLiteral("id")))
            return std::nullopt;
        return QJsonObject{{QStringLiteral("id"), m.value(QStringLiteral("id"))}};
    });
    const auto answer = [&](const QByteArray& bytes) {
        return server.respond(MCPServer::parse(bytes).request);
    };
    const QByteArray invalid = R"({"error":{"code":-32700,"message":"JSON invalide"},"id":null,"jsonrpc":"2.0"})";
    for (const QByteArray& body : {QByteArray("[]"), QByteArray(), QByteArray("{"), QByteArray("\"text\"")}) {
        const auto r = answer(post(body));
        EXPECT_EQ(r.status, 400) << body.constData();
        EXPECT_EQ(r.body, invalid) << body.constData();
    }
    EXPECT_EQ(answer(post(R"({"jsonrpc":"2.0","method":"notifications/initialized"})")),
              (MCPServer::Response{202, {}, QStringLiteral("application/json")}));
    EXPECT_EQ(answer(post(R"({"id":7})")).body, QByteArray(R"({"id":7})"));
    // A refused request never reaches the handler.
    const int before = calls;
    EXPECT_EQ(answer("POST /mcp HTTP/1.1\r\nContent-Length: 8\r\n\r\n{\"id\":1}").status, 401);
    EXPECT_EQ(calls, before);
    L10n::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(answer(post("[]")).body,
              QByteArray(R"({"error":{"code":-32700,"message":"Invalid JSON"},"id":null,"jsonrpc":"2.0"})"));
}

// Over a real socket: a request over several reads, the request deadline, the cap and the end of a connection.
class MCPServerSocket : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setShared(&clock);
        server = std::make_unique<MCPServer>(token, [](const QJsonObject& m) -> std::optional<QJsonObject> {
            return QJsonObject{{QStringLiteral("id"), m.value(QStringLiteral("id"))}};
        });
        server->start(0, [&](std::optional<quint16> p, const QString&) { port = p.value_or(0); });
        ASSERT_NE(port, 0);
    }
    void TearDown() override {
        server.reset();
        Clock::setShared(nullptr);
    }
    std::unique_ptr<QTcpSocket> connectClient() {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, port);
        // A connection beyond the cap may be closed before it is seen open.
        EXPECT_TRUE(waitFor([&] { return s->state() != QAbstractSocket::ConnectingState &&
                                         s->state() != QAbstractSocket::HostLookupState; }));
        return s;
    }
    QByteArray readAll(QTcpSocket& s) {
        QByteArray got;
        waitFor([&] {
            got += s.readAll();
            return s.state() == QAbstractSocket::UnconnectedState;
        });
        return got + s.readAll();
    }
    FakeClock clock{1000};
    std::unique_ptr<MCPServer> server;
    quint16 port = 0;
};

TEST_F(MCPServerSocket, ARequestOverSeveralReadsIsAnsweredOnce) {
    auto s = connectClient();
    const QByteArray whole = post(R"({"jsonrpc":"2.0","id":3,"method":"ping"})");
    s->write(whole.left(20));
    s->flush();
    waitFor([] { return false; }, 100);
    s->write(whole.mid(20, whole.size() - 21));
    s->flush();
    waitFor([] { return false; }, 100);
    EXPECT_EQ(s->bytesAvailable(), 0);
    s->write(whole.right(1));
    const QByteArray got = readAll(*s);
    EXPECT_TRUE(got.startsWith("HTTP/1.1 200 OK\r\n")) << got.constData();
    EXPECT_TRUE(got.endsWith(R"({"id":3})")) << got.constData();
}

TEST_F(MCPServerSocket, SilentAndTricklingConnectionsAreClosedAtTheDeadline) {
    auto silent = connectClient();
    auto trickling = connectClient();
    ASSERT_TRUE(waitFor([&] { return server->openConnections() == 2; }));
    auto other = connectClient();
    other->write(post(R"({"id":1})"));
    EXPECT_TRUE(readAll(*other).startsWith("HTTP/1.1 200 OK"));
    // A byte a second never makes a request: sending does not buy more time.
    const QByteArray whole = post(R"({"id":2})");
    for (int second = 0; second + 1 < MCPServer::requestTimeout; ++second) {
        trickling->write(whole.mid(second, 1));
        trickling->flush();
        waitFor([] { return false; }, 20);
        clock.advance(1);
    }
    EXPECT_EQ(silent->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(trickling->state(), QAbstractSocket::ConnectedState);
    trickling->write(whole.mid(int(MCPServer::requestTimeout) - 1, 1));
    trickling->flush();
    waitFor([] { return false; }, 20);
    clock.advance(1.5);
    EXPECT_EQ(server->openConnections(), 0);
    EXPECT_TRUE(readAll(*silent).isEmpty());
    EXPECT_TRUE(readAll(*trickling).isEmpty());
    EXPECT_EQ(trickling->state(), QAbstractSocket::UnconnectedState);
}

// Every one of more clients than it serves at once gets its answer: the ones beyond wait their turn.
TEST_F(MCPServerSocket, ClientsBeyondTheCapWaitTheirTurn) {
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < 50; ++i) {
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->connectToHost(QHostAddress::LocalHost, port);
        clients.back()->write(post("{\"id\":" + QByteArray::number(i) + "}"));
    }
    for (int i = 0; i < 50; ++i) {
        const QByteArray got = readAll(*clients[i]);
        EXPECT_TRUE(got.startsWith("HTTP/1.1 200 OK")) << i << ": " << got.constData();
        EXPECT_TRUE(got.endsWith("{\"id\":" + QByteArray::number(i) + "}")) << i;
    }
    EXPECT_TRUE(waitFor([&] { return server->openConnections() == 0; }));
}

// Idle sockets cannot shut others out: beside a few the request is answered at once, and
// beside as many as the server takes it waits, never reset, until their deadline frees a place.
TEST_F(MCPServerSocket, IdleSocketsDoNotLockOutAWorkingClient) {
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 16; ++i)
        idle.push_back(connectClient());
    ASSERT_TRUE(waitFor([&] { return server->openConnections() == 16; }));
    auto first = connectClient();
    first->write(post(R"({"id":1})"));
    EXPECT_TRUE(readAll(*first).startsWith("HTTP/1.1 200 OK"));

    while (int(idle.size()) < MCPServer::maxConnections)
        idle.push_back(connectClient());
    ASSERT_TRUE(waitFor([&] { return server->openConnections() == MCPServer::maxConnections; }));
    auto waiting = connectClient();
    waiting->write(post(R"({"id":2})"));
    waitFor([] { return false; }, 200);
    EXPECT_EQ(waiting->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(waiting->bytesAvailable(), 0);
    // Taken only now, so its own deadline starts now.
    clock.advance(MCPServer::requestTimeout + 0.5);
    const QByteArray got = readAll(*waiting);
    EXPECT_TRUE(got.startsWith("HTTP/1.1 200 OK")) << got.constData();
    EXPECT_TRUE(got.endsWith(R"({"id":2})"));
    EXPECT_TRUE(waitFor([&] {
        return std::all_of(idle.begin(), idle.end(),
                           [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; });
    }));
}

// After its answer a connection ends at once, whatever the client still sends, so a
// client reading to the end has the answer and the end together.
TEST_F(MCPServerSocket, AnswersEndTheConnectionAtOnce) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray status;
    };
    // A JSON object of exactly `size` bytes, which the handler would answer.
    const auto padded = [](qsizetype size) { return R"({"id":6,"pad":")" + QByteArray(size - 17, 'p') + R"("})"; };
    const QByteArray tooLong = post(padded(1000001));
    const std::vector<Case> cases = {
        {"declared body of 1,000,001 bytes, sent whole", tooLong, "HTTP/1.1 400 "},
        {"declared body of 1,000,001 bytes, head only", tooLong.left(tooLong.indexOf("\r\n\r\n") + 4), "HTTP/1.1 400 "},
        {"a buffer reaching the limit", QByteArray(MCPServer::bufferLimit, 'a'), "HTTP/1.1 413 "},
        {"more than the limit", QByteArray(MCPServer::bufferLimit * 2, 'a'), "HTTP/1.1 413 "},
        {"bytes after the request", post(R"({"id":5})") + QByteArray(300000, 'z'), "HTTP/1.1 200 "},
        {"a body of 1,000,000 bytes", post(padded(1000000)), "HTTP/1.1 200 "},
    };
    for (const Case& c : cases) {
        auto s = connectClient();
        s->write(c.bytes);
        const QByteArray got = readAll(*s);
        EXPECT_TRUE(got.startsWith(c.status)) << c.what << ": " << got.left(40).constData();
        EXPECT_EQ(s->state(), QAbstractSocket::UnconnectedState) << c.what;
        EXPECT_TRUE(waitFor([&] { return server->openConnections() == 0; })) << c.what;
    }
}

TEST_F(MCPServerSocket, AClientThatLeavesEarlyGetsNothingAndIsCountedOff) {
    auto s = connectClient();
    s->write("POST /mcp HTTP/1.1\r\nContent-Length: 10\r\n\r\n{");
    s->flush();
    ASSERT_TRUE(waitFor([&] { return server->openConnections() == 1; }));
    s->disconnectFromHost();
    EXPECT_TRUE(waitFor([&] { return server->openConnections() == 0; }));
}

TEST(MCPServerStart, ABusyPortIsReported) {
    MCPServer first(token, MCPServer::Handler{});
    quint16 port = 0;
    first.start(0, [&](std::optional<quint16> p, const QString&) { port = p.value_or(0); });
    ASSERT_NE(port, 0);
    MCPServer second(token, MCPServer::Handler{});
    QString error;
    bool failed = false;
    second.start(port, [&](std::optional<quint16> p, const QString& e) {
        failed = !p;
        error = e;
    });
    EXPECT_TRUE(failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(second.isListening());
}
