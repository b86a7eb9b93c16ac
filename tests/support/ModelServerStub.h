#pragma once
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <deque>
#include <functional>
#include <map>
#include <vector>

class QTcpSocket;

// A local model server for the tests: listens on 127.0.0.1 only and speaks
// Ollama's API or the OpenAI-compatible one, with the request and answer
// shapes those servers use. No model runs: each chat request takes the next
// scripted turn. Every request is recorded.
class ModelServerStub final : public QObject {
    Q_OBJECT
public:
    enum class Protocol { ollama, openAI };
    struct Request {
        QByteArray method;
        QString path;
        QJsonObject body;  // the parsed JSON body, empty for a GET
        bool structured() const;  // asked for an answer held to a JSON schema
    };
    // One scripted chat answer.
    struct Turn {
        QString text;             // what the model says
        bool wrap = true;         // sent as {"answer": text} when the request asked for the JSON form
        int status = 200;
        QByteArray body;          // when set, sent as it is instead of the protocol's answer
        int delayMilliseconds = 0;
        bool hangUp = false;      // the server goes away before it answers
        QString refusal;          // OpenAI-compatible: the model refuses, no content
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    // Limits for a model over this stub: generous, since a loaded machine may
    // take seconds over the first request of a process.
    static constexpr int patientMilliseconds = 20000;

    explicit ModelServerStub(Protocol protocol, QStringList models = {QStringLiteral("qwen2.5:3b")});
    QString address() const;
    quint16 port() const { return server_.serverPort(); }
    // The server goes away: no more connections, the open ones closed.
    void stop();

    static Turn saying(const QString& text) {
        Turn turn;
        turn.text = text;
        return turn;
    }
    void say(const QString& text) { turns.push_back(saying(text)); }
    QStringList paths() const;
    std::vector<Request> chats() const;  // the chat requests only

    // The protocols' own shapes.
    static QByteArray ollamaTags(const QStringList& models);
    static QByteArray ollamaChat(const QString& model, const QString& content);
    static QByteArray openAIModels(const QStringList& models);
    static QByteArray openAIChat(const QString& model, const QString& content, const QString& refusal = {});

    Protocol protocol;
    QStringList models;
    std::deque<Turn> turns;
    // Answers /api/tags and /v1/models (Ollama also serves the latter).
    bool listsModels = true;
    std::vector<Request> requests;

private:
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);
    void send(QTcpSocket* socket, int status, const QByteArray& body,
              const QList<QPair<QByteArray, QByteArray>>& headers = {});

    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> pending_;
};
