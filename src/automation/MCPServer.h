#pragma once
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;
class Timer;

// The local HTTP/1.1 endpoint through which assistants on this computer reach
// the program with the Model Context Protocol: one JSON-RPC message posted to
// "/mcp" per connection, on 127.0.0.1 only, behind a bearer token and checks
// that the request comes from this machine. Lives on the main thread and never
// blocks it: sockets are read as their bytes arrive, and a handler may answer
// later (its long reads on a worker) while other connections are served. It
// knows nothing of tools or settings: MCPService gives it the token and the handler.
//
// Parsing, the gate and the formatting of answers are pure functions, so they
// can be checked without a socket.
class MCPServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString method;
        QString path;  // the request target, query included
        QHash<QString, QString> headers;  // names trimmed and lower-cased; the last one wins
        QByteArray body;
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QString contentType = QStringLiteral("application/json");
        bool operator==(const Response&) const = default;
    };
    // What the bytes received so far make.
    struct Parse {
        // tooLarge: the declared body cannot fit in a connection's buffer.
        enum class Kind { complete, incomplete, invalid, tooLarge };
        Kind kind = Kind::incomplete;
        Request request;  // complete only
    };
    // What a connection does after a read: answer the request, refuse, or read on.
    struct Step {
        enum class Kind { respond, refuse, wait };
        Kind kind = Kind::wait;
        Request request;    // respond
        Response refusal;   // refuse
    };

    // Answers one JSON-RPC message; none for a notification.
    using Handler = std::function<std::optional<QJsonObject>(const QJsonObject&)>;
    // The same answer given later, on this thread, exactly once.
    using Reply = std::function<void(const std::optional<QJsonObject>&)>;
    using Deferred = std::function<void(const QJsonObject&, Reply)>;
    // The bound port, or the failure's description.
    using Ready = std::function<void(std::optional<quint16> port, const QString& error)>;

    static constexpr qint64 readSize = 65536;
    // A request whose head and declared body reach this many bytes is refused
    // with 413 as soon as its head is read; every smaller one is read whole.
    static constexpr qint64 bufferLimit = 1016385;
    // A declared body above this is refused with 400 from the head alone.
    static constexpr qint64 bodyLimit = 1000000;
    // A connection has this long to bring its whole request, however it trickles,
    // and as long again after its answer to close its side.
    static constexpr double requestTimeout = 5;
    // Sockets served at once; the ones beyond wait in the listen queue, in their
    // order of arrival, until one of these closes.
    static constexpr int maxConnections = 32;
    static constexpr int listenBacklog = 256;

    MCPServer(QString token, Handler handler, QObject* parent = nullptr);
    MCPServer(QString token, Deferred handler, QObject* parent = nullptr);
    ~MCPServer() override;

    // Listens on 127.0.0.1 at `port` (0: any free port); `ready` is called once,
    // before this returns, with the bound port or the failure.
    void start(quint16 port, const Ready& ready);
    // Stops listening and drops the connections still open.
    void stop();
    quint16 port() const { return port_; }
    bool isListening() const;
    int openConnections() const { return connections_; }

    // The refusal for a request, none when it may be answered.
    std::optional<Response> check(const Request& request) const;
    static std::optional<Response> gate(const Request& request, const QString& token);
    // The answer to a request that passed the parser: refusal, invalid JSON, or
    // the handler's; given to `done` at once or once the handler has answered.
    void respond(const Request& request, std::function<void(const Response&)> done) const;
    // The same for a handler that answers at once (tests, the fuzz driver).
    Response respond(const Request& request) const;

    static Parse parse(const QByteArray& bytes);
    static Step step(const QByteArray& buffer);
    static bool isLocalHost(const QString& host);
    static bool isLocalOrigin(const QString& origin);
    // Time depends only on the lengths.
    static bool constantTimeEqual(const QByteArray& a, const QByteArray& b);
    // The JSON-RPC error object.
    static QJsonObject error(const QJsonValue& id, int code, const QString& message);
    // Compact JSON, keys sorted, every "/" written "\/".
    static QByteArray serialize(const QJsonObject& object);
    // The status line, the headers and the body, as sent.
    static QByteArray format(const Response& response);
    static QByteArray reason(int status);

private:
    struct Connection;
    void accept();
    void receive(Connection* connection);
    void send(Connection* connection, const Response& response);
    // Once the answer is written our side is shut, so the client sees its end at
    // once; what it still sends is read and dropped until it closes, so closing
    // never resets a connection whose answer is on its way.
    void shutWhenWritten(Connection* connection);
    void drain(Connection* connection);
    void drop(Connection* connection);
    void startDeadline(Connection* connection);

    QString token_;
    Deferred handler_;
    std::unique_ptr<QTcpServer> listener_;
    quint16 port_ = 0;
    int connections_ = 0;
};
