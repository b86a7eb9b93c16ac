#pragma once
#include "platform/LanguageModel.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class Settings;

// How long and how much the local model server is given.
struct LocalModelLimits {
    int probeMilliseconds = 5000;     // a list of models (the first request of a process may be slow)
    int answerMilliseconds = 120000;  // one answer: the server may load the model first
    qint64 listBytes = 1 << 20;
    qint64 answerBytes = 256 << 10;
    int recheckMilliseconds = 30000;  // what was found is looked at again past this age
};

// The on-device model of a Linux desktop: a local model server the user
// installed and started (Ollama, llama.cpp's llama-server, LM Studio, LocalAI),
// reached over HTTP on a loopback address only. The server and its model are
// found by asking the usual local addresses (Ollama's /api/tags, the
// OpenAI-compatible /v1/models) unless the user chose them in the settings.
// Lives on the main thread, where every answer comes back.
class LocalServerLanguageModel final : public LanguageModel {
    Q_OBJECT
public:
    // Preference keys: the chosen server's address and the chosen model; absent
    // or empty means found automatically.
    static const QString serverKey;
    static const QString modelKey;

    using Limits = LocalModelLimits;
    enum class Protocol { ollama, openAI };
    // What a look found: the server, how it speaks and the model to use.
    struct Endpoint {
        QUrl base;
        Protocol protocol = Protocol::ollama;
        QString model;
        bool structured = true;  // whether the answer is asked for as JSON held to a schema
    };
    // One HTTP exchange as the model sees it.
    struct Exchange {
        int status = 0;  // 0 when no answer came
        QByteArray body;
        bool unreachable = false;  // refused, reset or closed before an answer
        bool timedOut = false;
        bool tooLarge = false;
        QString error;
    };

    // The addresses looked at when the user chose none, in order: Ollama,
    // LM Studio, then llama-server and LocalAI; or those that the variable
    // below lists, separated by spaces (none when it is set empty).
    static QStringList automaticServers();
    static constexpr const char* serversVariable = "ORVALIE_LOCAL_MODEL_SERVERS";

    // `settings` null: the program's standard preferences, read at each look.
    explicit LocalServerLanguageModel(Settings* settings = nullptr, Limits limits = Limits(),
                                      QStringList automatic = automaticServers());
    ~LocalServerLanguageModel() override;

    Availability availability() const override;
    std::unique_ptr<LanguageModelSession> makeSession(const QString& instructions) override;
    void refresh() override;
    QStringList models() const override;
    // What the last look found, if it found a usable model.
    std::optional<Endpoint> endpoint() const { return endpoint_; }

    // The form asked of every answer: {"answer": text}, the text one of
    // `choices` when there are some.
    static QJsonObject answerSchema(const QStringList& choices);
    static QJsonObject chatRequest(const Endpoint& endpoint, const QJsonArray& messages, const AnswerForm& form);
    // The assistant's raw message text, or why there is none (a refusal, an
    // error the server reported, a body that is not the protocol's).
    static LanguageModelAnswer readMessage(Protocol protocol, const QByteArray& body);
    // The text inside a message asked for as JSON; a message that does not
    // parse is no answer.
    static LanguageModelAnswer readStructured(const QString& message);

    // One request to a loopback server: the body is bounded, the exchange timed,
    // no proxy and no redirect are followed. `done` runs on a later turn with
    // `context` alive. Refuses (unreachable) any address that is not loopback.
    QNetworkReply* send(const QUrl& url, const std::optional<QByteArray>& json, qint64 maxBytes, int milliseconds,
                        QObject* context, std::function<void(const Exchange&)> done);
    // A request failed because the server went away: what was found no longer holds.
    void lost();
    void setStructured(bool on);
    const Limits& limits() const { return limits_; }

private:
    struct Found;
    struct Look;
    Settings& settings() const;
    void look();
    void lookAt(const QUrl& base, std::function<void(const Found&)> done);
    void conclude(const std::vector<Found>& found, bool automatic);
    void settle(const Availability& state, std::optional<Endpoint> endpoint, const QStringList& models);

    Settings* settings_;
    Limits limits_;
    QStringList automatic_;
    QNetworkAccessManager* network_;
    Availability state_;
    std::optional<Endpoint> endpoint_;
    QStringList models_;
    bool looking_ = false;
    bool again_ = false;
    bool scheduled_ = false;
    QElapsedTimer lookedAt_;
};
