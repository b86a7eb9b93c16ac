#include "ModelServerStub.h"

#include "HttpRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {
QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
}

bool ModelServerStub::Request::structured() const {
    return body.contains(QStringLiteral("format")) || body.contains(QStringLiteral("response_format"));
}

ModelServerStub::ModelServerStub(Protocol p, QStringList m) : protocol(p), models(std::move(m)) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QObject::destroyed, this, [this, socket] { pending_.erase(socket); });
        }
    });
}

QString ModelServerStub::address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void ModelServerStub::stop() {
    server_.close();
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->abort();
}

QStringList ModelServerStub::paths() const {
    QStringList list;
    for (const Request& r : requests)
        list.append(QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path);
    return list;
}

std::vector<ModelServerStub::Request> ModelServerStub::chats() const {
    std::vector<Request> list;
    for (const Request& r : requests)
        if (r.method == "POST")
            list.push_back(r);
    return list;
}

void ModelServerStub::read(QTcpSocket* socket) {
    QByteArray& buffer = pending_[socket];
    buffer += socket->readAll();
    while (const auto taken = HttpRequest::take(buffer)) {
        Request request;
        request.method = taken->method;
        request.path = taken->path;
        request.body = QJsonDocument::fromJson(taken->body).object();
        requests.push_back(request);
        answer(socket, request);
    }
}

void ModelServerStub::answer(QTcpSocket* socket, const Request& request) {
    const bool ollama = protocol == Protocol::ollama;
    const QByteArray notFound = ollama ? QByteArray("404 page not found")
                                       : compact(QJsonObject{{QStringLiteral("error"),
                                                              QJsonObject{{QStringLiteral("code"), 404},
                                                                          {QStringLiteral("message"), QStringLiteral("File Not Found")},
                                                                          {QStringLiteral("type"), QStringLiteral("not_found_error")}}}});
    if (request.method == "GET") {
        if (listsModels && ollama && request.path == QLatin1String("/api/tags"))
            send(socket, 200, ollamaTags(models));
        else if (listsModels && request.path == QLatin1String("/v1/models"))
            send(socket, 200, openAIModels(models));
        else
            send(socket, 404, notFound);
        return;
    }
    const QString chatPath = ollama ? QStringLiteral("/api/chat") : QStringLiteral("/v1/chat/completions");
    if (request.path != chatPath) {
        send(socket, 404, notFound);
        return;
    }
    if (turns.empty()) {
        send(socket, 500, compact(QJsonObject{{QStringLiteral("error"), QStringLiteral("nothing scripted")}}));
        return;
    }
    const Turn turn = turns.front();
    turns.pop_front();
    const QString model = request.body.value(QStringLiteral("model")).toString();
    const QString content = turn.wrap && request.structured()
                                ? QString::fromUtf8(compact(QJsonObject{{QStringLiteral("answer"), turn.text}}))
                                : turn.text;
    const QByteArray body = !turn.body.isEmpty() ? turn.body
                            : ollama             ? ollamaChat(model, content)
                                                 : openAIChat(model, content, turn.refusal);
    QPointer<QTcpSocket> guard(socket);
    const auto reply = [this, guard, turn, body] {
        if (!guard)
            return;
        if (turn.hangUp)
            stop();
        else
            send(guard, turn.status, body, turn.headers);
    };
    if (turn.delayMilliseconds > 0)
        QTimer::singleShot(turn.delayMilliseconds, this, reply);
    else
        reply();
}

void ModelServerStub::send(QTcpSocket* socket, int status, const QByteArray& body,
                           const QList<QPair<QByteArray, QByteArray>>& headers) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
                      "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n" + body);
}

QByteArray ModelServerStub::ollamaTags(const QStringList& models) {
    QJsonArray list;
    for (const QString& name : models)
        list.append(QJsonObject{
            {QStringLiteral("name"), name},
            {QStringLiteral("model"), name},
            {QStringLiteral("modified_at"), QStringLiteral("2025-05-10T08:06:48.639712648-07:00")},
            {QStringLiteral("size"), qint64(1929912432)},
            {QStringLiteral("digest"), QStringLiteral("357c53fb659c5076de1d65ccb0b397446227b71a42be9d1603d46168015c9e4b")},
            {QStringLiteral("details"),
             QJsonObject{{QStringLiteral("parent_model"), QString()},
                         {QStringLiteral("format"), QStringLiteral("gguf")},
                         {QStringLiteral("family"), QStringLiteral("qwen2")},
                         {QStringLiteral("families"), QJsonArray{QStringLiteral("qwen2")}},
                         {QStringLiteral("parameter_size"), QStringLiteral("3.1B")},
                         {QStringLiteral("quantization_level"), QStringLiteral("Q4_K_M")}}}});
    return compact(QJsonObject{{QStringLiteral("models"), list}});
}

QByteArray ModelServerStub::ollamaChat(const QString& model, const QString& content) {
    return compact(QJsonObject{
        {QStringLiteral("model"), model},
        {QStringLiteral("created_at"), QStringLiteral("2025-10-26T17:15:24.166576Z")},
        {QStringLiteral("message"),
         QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), content}}},
        {QStringLiteral("done_reason"), QStringLiteral("stop")},
        {QStringLiteral("done"), true},
        {QStringLiteral("total_duration"), qint64(5191566416)},
        {QStringLiteral("load_duration"), 2154458},
        {QStringLiteral("prompt_eval_count"), 26},
        {QStringLiteral("prompt_eval_duration"), qint64(383809000)},
        {QStringLiteral("eval_count"), 9},
        {QStringLiteral("eval_duration"), 479992100}});
}

QByteArray ModelServerStub::openAIModels(const QStringList& models) {
    QJsonArray list;
    for (const QString& name : models)
        list.append(QJsonObject{{QStringLiteral("id"), name},
                                {QStringLiteral("object"), QStringLiteral("model")},
                                {QStringLiteral("created"), 1735689600},
                                {QStringLiteral("owned_by"), QStringLiteral("llamacpp")}});
    return compact(QJsonObject{{QStringLiteral("object"), QStringLiteral("list")}, {QStringLiteral("data"), list}});
}

QByteArray ModelServerStub::openAIChat(const QString& model, const QString& content, const QString& refusal) {
    QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                        {QStringLiteral("content"), refusal.isEmpty() ? QJsonValue(content) : QJsonValue()},
                        {QStringLiteral("refusal"), refusal.isEmpty() ? QJsonValue() : QJsonValue(refusal)}};
    return compact(QJsonObject{
        {QStringLiteral("id"), QStringLiteral("chatcmpl-B9MBs8CjcvOU2jLn4n570S5qMJKcT")},
        {QStringLiteral("object"), QStringLiteral("chat.completion")},
        {QStringLiteral("created"), 1741569952},
        {QStringLiteral("model"), model},
        {QStringLiteral("choices"),
         QJsonArray{QJsonObject{{QStringLiteral("index"), 0},
                                {QStringLiteral("message"), message},
                                {QStringLiteral("logprobs"), QJsonValue()},
                                {QStringLiteral("finish_reason"), QStringLiteral("stop")}}}},
        {QStringLiteral("usage"), QJsonObject{{QStringLiteral("prompt_tokens"), 19},
                                              {QStringLiteral("completion_tokens"), 10},
                                              {QStringLiteral("total_tokens"), 29}}},
        {QStringLiteral("system_fingerprint"), QStringLiteral("b5600-af6f91db")}});
}
