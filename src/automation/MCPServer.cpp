#include "automation/MCPServer.h"

#include "automation/TextRules.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/L10n.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <sys/socket.h>

namespace {

MCPServer::Response refusal(int status) { return {status, {}, QStringLiteral("application/json")}; }

}

struct MCPServer::Connection {
    QTcpSocket* socket = nullptr;
    QByteArray buffer;
    std::unique_ptr<Timer> deadline;
    bool answered = false;  // the request was taken: no more is parsed
    bool shut = false;      // our side is closed, the answer fully written
    bool dropped = false;
    qint64 drained = 0;
};

MCPServer::MCPServer(QString token, Handler handler, QObject* parent)
    : QObject(parent), token_(std::move(token)) {
    if (handler)
        handler_ = [handler = std::move(handler)](const QJsonObject& message, const Reply& reply) {
            reply(handler(message));
        };
}

MCPServer::MCPServer(QString token, Deferred handler, QObject* parent)
    : QObject(parent), token_(std::move(token)), handler_(std::move(handler)) {}

MCPServer::~MCPServer() { stop(); }

bool MCPServer::isListening() const { return listener_ && listener_->isListening(); }

void MCPServer::start(quint16 port, const Ready& ready) {
    auto listener = std::make_unique<QTcpServer>();
    // Clients beyond the ones served wait here for their turn rather than being refused.
    listener->setListenBacklogSize(listenBacklog);
    // The loopback address only, whatever is asked: the port is the one setting.
    if (!listener->listen(QHostAddress(QHostAddress::LocalHost), port)) {
        const QString description = listener->errorString();
        qCCritical(logMCP, "MCP : %s", qUtf8Printable(description));
        if (ready)
            ready(std::nullopt, description);
        return;
    }
    // Taken from the system only as fast as they are served: the rest stay queued there.
    listener->setMaxPendingConnections(1);
    connect(listener.get(), &QTcpServer::newConnection, this, &MCPServer::accept);
    port_ = listener->serverPort();
    listener_ = std::move(listener);
    qCInfo(logMCP, "MCP à l'écoute sur 127.0.0.1:%hu", port_);
    if (ready)
        ready(port_, {});
}

void MCPServer::stop() {
    if (!listener_)
        return;
    listener_->close();
    // The sockets are children of the listener and go with it.
    listener_.reset();
}

void MCPServer::accept() {
    // At the cap the next one waits: a socket that closes calls this again.
    while (listener_ && connections_ < maxConnections && listener_->hasPendingConnections()) {
        QTcpSocket* socket = listener_->nextPendingConnection();
        if (!socket)
            return;
        ++connections_;
        socket->setReadBufferSize(readSize);
        auto* connection = new Connection;
        connection->socket = socket;
        connection->deadline = Clock::shared().makeTimer();
        // The socket's end is the connection's end, however it comes.
        connect(socket, &QObject::destroyed, this, [this, connection] {
            if (!connection->dropped)
                --connections_;
            delete connection;
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { receive(connection); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, connection] { shutWhenWritten(connection); });
        connect(socket, &QTcpSocket::disconnected, this, [this, connection] { drop(connection); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, connection](QAbstractSocket::SocketError) {
            if (connection->socket->state() == QAbstractSocket::UnconnectedState)
                drop(connection);
        });
        startDeadline(connection);
        if (socket->bytesAvailable() > 0)
            receive(connection);
    }
}

void MCPServer::startDeadline(Connection* connection) {
    connection->deadline->stop();
    connection->deadline->start(requestTimeout, 0, false, [this, connection] {
        connection->socket->abort();
        drop(connection);
    });
}

void MCPServer::drop(Connection* connection) {
    if (connection->dropped)
        return;
    connection->dropped = true;
    --connections_;
    connection->deadline->stop();
    connection->socket->deleteLater();
    // A place is free: the next waiting client is taken once this handler has returned.
    QMetaObject::invokeMethod(this, &MCPServer::accept, Qt::QueuedConnection);
}

void MCPServer::receive(Connection* connection) {
    if (connection->dropped)
        return;
    if (connection->answered) {
        drain(connection);
        return;
    }
    QTcpSocket* socket = connection->socket;
    while (socket->bytesAvailable() > 0) {
        const QByteArray bytes = socket->read(readSize);
        if (bytes.isEmpty())
            break;
        connection->buffer += bytes;
        const Step next = step(connection->buffer);
        switch (next.kind) {
        case Step::Kind::wait:
            continue;
        case Step::Kind::refuse:
            send(connection, next.refusal);
            return;
        case Step::Kind::respond: {
            connection->answered = true;
            connection->buffer.clear();
            // The handler may answer after the connection is gone: the socket's
            // end is then known, and nothing is sent.
            QPointer<QTcpSocket> alive(socket);
            connection->deadline->stop();
            respond(next.request, [this, alive, connection](const Response& response) {
                if (alive && !connection->dropped)
                    send(connection, response);
            });
            return;
        }
        }
    }
    // A stream that ended before a whole request gets no reply: disconnected() drops it.
}

void MCPServer::send(Connection* connection, const Response& response) {
    connection->answered = true;
    connection->buffer = QByteArray();
    QTcpSocket* socket = connection->socket;
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write(format(response));
    // The client has the same time again to read the answer and close its side.
    startDeadline(connection);
    socket->flush();
    shutWhenWritten(connection);
    drain(connection);
}

void MCPServer::shutWhenWritten(Connection* connection) {
    QTcpSocket* socket = connection->socket;
    if (!connection->answered || connection->shut || connection->dropped || socket->bytesToWrite() > 0)
        return;
    connection->shut = true;
    // Our end of the stream: a client reading to the end has it now, while its
    // own bytes, if any still come, are read (not reset) until it closes.
    ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
}

void MCPServer::drain(Connection* connection) {
    QTcpSocket* socket = connection->socket;
    while (socket->bytesAvailable() > 0) {
        const qint64 skipped = socket->skip(readSize);
        if (skipped <= 0)
            break;
        connection->drained += skipped;
    }
    // Whatever arrives after the request never counts as activity: a client
    // that keeps sending is still cut at the deadline.
}

MCPServer::Step MCPServer::step(const QByteArray& buffer) {
    Step s;
    if (buffer.size() >= bufferLimit) {
        s.kind = Step::Kind::refuse;
        s.refusal = refusal(413);
        return s;
    }
    Parse p = parse(buffer);
    switch (p.kind) {
    case Parse::Kind::complete:
        s.kind = Step::Kind::respond;
        s.request = std::move(p.request);
        break;
    case Parse::Kind::invalid:
        s.kind = Step::Kind::refuse;
        s.refusal = refusal(400);
        break;
    case Parse::Kind::tooLarge:
        s.kind = Step::Kind::refuse;
        s.refusal = refusal(413);
        break;
    case Parse::Kind::incomplete:
        s.kind = Step::Kind::wait;
        break;
    }
    return s;
}

MCPServer::Parse MCPServer::parse(const QByteArray& bytes) {
    Parse result;
    const qsizetype separator = bytes.indexOf("\r\n\r\n");
    if (separator < 0)
        return result;
    result.kind = Parse::Kind::invalid;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString head = decoder(bytes.left(separator));
    if (decoder.hasError())
        return result;

    const QStringList lines = head.split(QStringLiteral("\r\n"));
    const QStringList requestLine = lines.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (requestLine.size() < 2)
        return result;
    Request request;
    request.method = requestLine[0];
    request.path = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        request.headers.insert(TextRules::trimBlanks(lines[i].left(colon)).toLower(),
                               TextRules::trimBlanks(lines[i].mid(colon + 1)));
    }
    const qint64 length = TextRules::decimal64(request.headers.value(QStringLiteral("content-length"), QStringLiteral("0")))
                              .value_or(0);
    if (length < 0 || length > bodyLimit)
        return result;
    const qsizetype bodyStart = separator + 4;
    // Known from the head alone: a head this long leaves no room for its body.
    if (length >= bufferLimit - bodyStart) {
        result.kind = Parse::Kind::tooLarge;
        return result;
    }
    if (bytes.size() - bodyStart < length) {
        result.kind = Parse::Kind::incomplete;
        return result;
    }
    request.body = bytes.mid(bodyStart, length);
    result.kind = Parse::Kind::complete;
    result.request = std::move(request);
    return result;
}

std::optional<MCPServer::Response> MCPServer::check(const Request& request) const { return gate(request, token_); }

std::optional<MCPServer::Response> MCPServer::gate(const Request& request, const QString& token) {
    const QStringList segments = request.path.split(QLatin1Char('?'), Qt::SkipEmptyParts);
    const QString path = segments.isEmpty() ? request.path : segments.first();
    if (path != QLatin1String("/mcp"))
        return refusal(404);
    if (request.method != QLatin1String("POST"))
        return refusal(405);
    const auto host = request.headers.constFind(QStringLiteral("host"));
    if (host != request.headers.constEnd() && !isLocalHost(*host))
        return refusal(403);
    const auto origin = request.headers.constFind(QStringLiteral("origin"));
    if (origin != request.headers.constEnd() && !isLocalOrigin(*origin))
        return refusal(403);
    const auto authorization = request.headers.constFind(QStringLiteral("authorization"));
    if (authorization != request.headers.constEnd() &&
        constantTimeEqual(authorization->toUtf8(), (QStringLiteral("Bearer ") + token).toUtf8()))
        return std::nullopt;
    return refusal(401);
}

void MCPServer::respond(const Request& request, std::function<void(const Response&)> done) const {
    if (auto refused = check(request)) {
        done(*refused);
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        const QString message = L10n::isEnglish() ? QStringLiteral("Invalid JSON") : QStringLiteral("JSON invalide");
        done({400, serialize(error(QJsonValue::Null, -32700, message)), QStringLiteral("application/json")});
        return;
    }
    const auto answered = [done = std::move(done)](const std::optional<QJsonObject>& answer) {
        if (!answer)
            done({202, {}, QStringLiteral("application/json")});
        else
            done({200, serialize(*answer), QStringLiteral("application/json")});
    };
    if (!handler_) {
        answered(std::nullopt);
        return;
    }
    handler_(document.object(), answered);
}

MCPServer::Response MCPServer::respond(const Request& request) const {
    auto response = std::make_shared<std::optional<Response>>();
    respond(request, [response](const Response& r) { *response = r; });
    // A handler that did not answer at once: no answer here.
    return response->value_or(Response{202, {}, QStringLiteral("application/json")});
}

bool MCPServer::isLocalHost(const QString& host) {
    const QStringList segments = host.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString name = segments.isEmpty() ? QString() : segments.first().toLower();
    return name == QLatin1String("127.0.0.1") || name == QLatin1String("localhost");
}

bool MCPServer::isLocalOrigin(const QString& origin) {
    const QUrl url(origin, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString name = url.host().toLower();
    return name == QLatin1String("127.0.0.1") || name == QLatin1String("localhost");
}

bool MCPServer::constantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    // Every byte is looked at: no early exit tells how much of a guess was right.
    volatile unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference = difference | static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QJsonObject MCPServer::error(const QJsonValue& id, int code, const QString& message) {
    return {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
            {QStringLiteral("id"), id.isUndefined() ? QJsonValue(QJsonValue::Null) : id},
            {QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}};
}

QByteArray MCPServer::serialize(const QJsonObject& object) {
    // QJsonObject keeps its keys sorted. A "/" byte only occurs inside strings in
    // JSON and never inside a multi-byte UTF-8 sequence, so escaping every one is exact.
    return QJsonDocument(object).toJson(QJsonDocument::Compact).replace("/", "\\/");
}

QByteArray MCPServer::reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 202: return "Accepted";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    default: return "Error";
    }
}

QByteArray MCPServer::format(const Response& response) {
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    bytes += "Content-Type: " + response.contentType.toUtf8() + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    bytes += "Connection: close\r\n";
    if (response.status == 401)
        bytes += "WWW-Authenticate: Bearer\r\n";
    bytes += "\r\n";
    return bytes + response.body;
}
