#include "platform/linux/LocalServerLanguageModel.h"

#include "platform/Settings.h"
#include "platform/linux/LoopbackAddress.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {

// The JSON wrapper of a structured answer costs tokens of its own.
constexpr int wrapperTokens = 16;

const QString answerField = QStringLiteral("answer");

QString where(const QUrl& base) { return base.authority(); }

// Ollama names a model "name:tag"; "name" alone means "name:latest".
QString pick(const QStringList& models, const QString& wanted) {
    if (wanted.isEmpty()) {
        // Embedding models cannot chat.
        for (const QString& m : models)
            if (!m.contains(QLatin1String("embed"), Qt::CaseInsensitive))
                return m;
        return {};
    }
    for (const QString& m : models)
        if (m == wanted || m == wanted + QLatin1String(":latest"))
            return m;
    return {};
}

QStringList names(const QJsonArray& list, const QString& field, const QString& other = {}) {
    QStringList out;
    for (const QJsonValue& v : list) {
        QString name = v.toObject().value(field).toString();
        if (name.isEmpty() && !other.isEmpty())
            name = v.toObject().value(other).toString();
        if (!name.isEmpty() && !out.contains(name))
            out.append(name);
    }
    return out;
}

}

const QString LocalServerLanguageModel::serverKey = QStringLiteral("localModelServer");
const QString LocalServerLanguageModel::modelKey = QStringLiteral("localModelName");

struct LocalServerLanguageModel::Found {
    QUrl base;
    bool reachable = false;
    bool recognised = false;
    Protocol protocol = Protocol::ollama;
    QStringList models;
};

QStringList LocalServerLanguageModel::automaticServers() {
    // Set, even empty, it replaces the usual ports: the tests point the look at
    // a server of their own or at none, never at what this machine runs.
    if (qEnvironmentVariableIsSet(serversVariable))
        return qEnvironmentVariable(serversVariable).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {QStringLiteral("http://127.0.0.1:11434"), QStringLiteral("http://127.0.0.1:1234"),
            QStringLiteral("http://127.0.0.1:8080")};
}

LocalServerLanguageModel::LocalServerLanguageModel(Settings* settings, Limits limits, QStringList automatic)
    : settings_(settings),
      limits_(limits),
      automatic_(std::move(automatic)),
      network_(new QNetworkAccessManager(this)),
      state_(Availability::no(tr("Recherche d'un serveur de modèle local…"))) {
    // Nothing goes through a proxy, even one set in the environment: the
    // request would leave the computer.
    network_->setProxy(QNetworkProxy::NoProxy);
    // A server that answers with a redirection is not followed elsewhere.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

LocalServerLanguageModel::~LocalServerLanguageModel() = default;

Settings& LocalServerLanguageModel::settings() const { return settings_ ? *settings_ : Settings::standard(); }

Availability LocalServerLanguageModel::availability() const {
    if (!looking_ && (!lookedAt_.isValid() || lookedAt_.elapsed() > limits_.recheckMilliseconds))
        const_cast<LocalServerLanguageModel*>(this)->refresh();
    return state_;
}

QStringList LocalServerLanguageModel::models() const { return models_; }

void LocalServerLanguageModel::refresh() {
    // A look not yet begun reads the preferences as they will be.
    if (scheduled_)
        return;
    if (looking_) {
        // The preferences may have changed since that look began.
        again_ = true;
        return;
    }
    looking_ = true;
    scheduled_ = true;
    // Never from inside a caller's reading: the look starts on the next turn.
    QTimer::singleShot(0, this, &LocalServerLanguageModel::look);
}

QNetworkReply* LocalServerLanguageModel::send(const QUrl& url, const std::optional<QByteArray>& json, qint64 maxBytes,
                                               int milliseconds, QObject* context,
                                               std::function<void(const Exchange&)> done) {
    if (!LoopbackAddress::isLoopbackHost(url.host())) {
        QTimer::singleShot(0, context, [done] {
            Exchange refused;
            refused.unreachable = true;
            refused.error = QStringLiteral("adresse hors de cet ordinateur refusée");
            done(refused);
        });
        return nullptr;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(milliseconds);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = json ? network_->post(request, *json) : network_->get(request);
    auto tooLarge = std::make_shared<bool>(false);
    // Past the bound the exchange is dropped, whatever the server still sends.
    const auto guard = [reply, maxBytes, tooLarge](qint64 received) {
        if (received > maxBytes && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, guard] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            guard(length.toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [guard](qint64 received, qint64) { guard(received); });
    // Held apart from the connection, and let go before it is called: what the
    // caller keeps alive through it (its conversation) ends with the call, never
    // with the reply's own destruction.
    auto pending = std::make_shared<std::function<void(const Exchange&)>>(std::move(done));
    auto answered = std::make_shared<QMetaObject::Connection>();
    *answered = connect(reply, &QNetworkReply::finished, context, [reply, tooLarge, pending] {
        Exchange e;
        e.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        e.tooLarge = *tooLarge;
        const QNetworkReply::NetworkError error = reply->error();
        const bool cut = error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError;
        if (!e.tooLarge && !cut)
            e.body = reply->readAll();
        if (e.tooLarge) {
            e.status = 0;
            e.error = QStringLiteral("réponse trop longue");
        } else if (cut) {
            e.status = 0;
            e.timedOut = true;
            e.error = QStringLiteral("pas de réponse dans le temps imparti");
        } else if (e.status == 0) {
            e.unreachable = true;
            e.error = reply->errorString();
        }
        reply->deleteLater();
        const auto done = std::move(*pending);
        *pending = nullptr;
        done(e);
    });
    // The context gone, the exchange is of no use to anyone; the answer is not
    // delivered (the network access's own connections stay).
    connect(context, &QObject::destroyed, reply, [reply, answered] {
        QObject::disconnect(*answered);
        reply->abort();
        reply->deleteLater();
    });
    return reply;
}

// ---- looking for the server --------------------------------------------------

void LocalServerLanguageModel::lookAt(const QUrl& base, std::function<void(const Found&)> done) {
    const auto at = [base](const QString& path) {
        QUrl url = base;
        url.setPath(base.path() + path);
        return url;
    };
    auto found = std::make_shared<Found>();
    found->base = base;
    const auto object = [](const Exchange& e) {
        return e.status == 200 ? QJsonDocument::fromJson(e.body).object() : QJsonObject();
    };
    send(at(QStringLiteral("/api/tags")), std::nullopt, limits_.listBytes, limits_.probeMilliseconds, this,
         [this, at, found, done, object](const Exchange& tags) {
             found->reachable = !tags.unreachable;
             const QJsonObject list = object(tags);
             if (list.value(QStringLiteral("models")).isArray()) {
                 found->recognised = true;
                 found->protocol = Protocol::ollama;
                 found->models = names(list.value(QStringLiteral("models")).toArray(), QStringLiteral("name"),
                                       QStringLiteral("model"));
                 done(*found);
                 return;
             }
             send(at(QStringLiteral("/v1/models")), std::nullopt, limits_.listBytes, limits_.probeMilliseconds, this,
                  [found, done, object](const Exchange& models) {
                      found->reachable = found->reachable || !models.unreachable;
                      const QJsonObject list = object(models);
                      if (list.value(QStringLiteral("data")).isArray()) {
                          found->recognised = true;
                          found->protocol = Protocol::openAI;
                          found->models = names(list.value(QStringLiteral("data")).toArray(), QStringLiteral("id"));
                      }
                      done(*found);
                  });
         });
}

void LocalServerLanguageModel::look() {
    scheduled_ = false;
    again_ = false;
    const QString chosen = settings().stringValue(serverKey).trimmed();
    std::vector<QUrl> servers;
    if (chosen.isEmpty()) {
        for (const QString& s : automatic_)
            if (const auto url = LoopbackAddress::check(s).url)
                servers.push_back(*url);
    } else {
        const LoopbackAddress address = LoopbackAddress::check(chosen);
        if (!address.url) {
            settle(Availability::no(address.refusal), std::nullopt, {});
            return;
        }
        servers.push_back(*address.url);
    }
    // Every address at once, so that a silent one costs one time-out, not one each.
    auto results = std::make_shared<std::vector<Found>>(servers.size());
    auto waiting = std::make_shared<std::size_t>(servers.size());
    const bool automatic = chosen.isEmpty();
    if (servers.empty()) {
        conclude({}, automatic);
        return;
    }
    for (std::size_t i = 0; i < servers.size(); ++i)
        lookAt(servers[i], [this, results, waiting, i, automatic](const Found& f) {
            (*results)[i] = f;
            if (--*waiting == 0)
                conclude(*results, automatic);
        });
}

void LocalServerLanguageModel::conclude(const std::vector<Found>& found, bool automatic) {
    const Found* server = nullptr;
    // The first that speaks a known protocol and has a model; else the first that speaks one.
    for (const Found& f : found)
        if (f.recognised && !f.models.isEmpty()) {
            server = &f;
            break;
        }
    if (!server)
        for (const Found& f : found)
            if (f.recognised) {
                server = &f;
                break;
            }
    if (!server) {
        const auto reachable = std::find_if(found.begin(), found.end(), [](const Found& f) { return f.reachable; });
        if (reachable != found.end())
            settle(Availability::no(tr("Le serveur de %1 ne parle ni le protocole d'Ollama ni celui d'OpenAI")
                                        .arg(where(reachable->base))),
                   std::nullopt, {});
        else if (automatic)
            settle(Availability::no(tr("Aucun serveur de modèle local ne répond (Ollama, llama.cpp, LM Studio ou "
                                       "LocalAI)")),
                   std::nullopt, {});
        else
            settle(Availability::no(tr("Le serveur de modèle local ne répond pas à %1").arg(where(found.front().base))),
                   std::nullopt, {});
        return;
    }
    if (server->models.isEmpty()) {
        settle(Availability::no(tr("Le serveur local n'a aucun modèle : téléchargez-en un "
                                   "(par exemple « ollama pull qwen2.5:3b »)")),
               std::nullopt, {});
        return;
    }
    const QString wanted = settings().stringValue(modelKey).trimmed();
    const QString model = pick(server->models, wanted);
    if (model.isEmpty()) {
        settle(Availability::no(tr("Le modèle « %1 » n'est pas sur le serveur local").arg(wanted)),
               std::nullopt, server->models);
        return;
    }
    Endpoint endpoint;
    endpoint.base = server->base;
    endpoint.protocol = server->protocol;
    endpoint.model = model;
    // A server found to refuse the JSON form keeps answering freely.
    if (endpoint_ && endpoint_->base == endpoint.base && endpoint_->protocol == endpoint.protocol)
        endpoint.structured = endpoint_->structured;
    settle(Availability{true, tr("Disponible sur cet ordinateur : %1 sur %2").arg(model, where(server->base))},
           endpoint, server->models);
}

void LocalServerLanguageModel::settle(const Availability& state, std::optional<Endpoint> endpoint,
                                      const QStringList& models) {
    state_ = state;
    endpoint_ = std::move(endpoint);
    models_ = models;
    lookedAt_.start();
    looking_ = false;
    if (again_) {
        refresh();
        return;
    }
    Q_EMIT changed();
}

void LocalServerLanguageModel::lost() {
    if (!endpoint_)
        return;
    state_ = Availability::no(tr("Le serveur de modèle local ne répond plus (%1)").arg(where(endpoint_->base)));
    endpoint_.reset();
    // The next reading looks again.
    lookedAt_.invalidate();
    Q_EMIT changed();
}

void LocalServerLanguageModel::setStructured(bool on) {
    if (endpoint_)
        endpoint_->structured = on;
}

// ---- the protocols -----------------------------------------------------------

QJsonObject LocalServerLanguageModel::answerSchema(const QStringList& choices) {
    QJsonObject text{{QStringLiteral("type"), QStringLiteral("string")}};
    if (!choices.isEmpty())
        text.insert(QStringLiteral("enum"), QJsonArray::fromStringList(choices));
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                       {QStringLiteral("properties"), QJsonObject{{answerField, text}}},
                       {QStringLiteral("required"), QJsonArray{answerField}},
                       {QStringLiteral("additionalProperties"), false}};
}

QJsonObject LocalServerLanguageModel::chatRequest(const Endpoint& endpoint, const QJsonArray& messages,
                                                  const AnswerForm& form) {
    const int tokens = form.maximumTokens + (endpoint.structured ? wrapperTokens : 0);
    QJsonObject body{{QStringLiteral("model"), endpoint.model},
                     {QStringLiteral("messages"), messages},
                     {QStringLiteral("stream"), false}};
    // Temperature 0: greedy sampling, the same prompt gives the same answer.
    if (endpoint.protocol == Protocol::ollama) {
        body.insert(QStringLiteral("options"),
                    QJsonObject{{QStringLiteral("temperature"), 0}, {QStringLiteral("num_predict"), tokens}});
        if (endpoint.structured)
            body.insert(QStringLiteral("format"), answerSchema(form.choices));
    } else {
        body.insert(QStringLiteral("temperature"), 0);
        body.insert(QStringLiteral("max_tokens"), tokens);
        if (endpoint.structured)
            body.insert(QStringLiteral("response_format"),
                        QJsonObject{{QStringLiteral("type"), QStringLiteral("json_schema")},
                                    {QStringLiteral("json_schema"),
                                     QJsonObject{{QStringLiteral("name"), answerField},
                                                 {QStringLiteral("strict"), true},
                                                 {QStringLiteral("schema"), answerSchema(form.choices)}}}});
    }
    return body;
}

LanguageModelAnswer LocalServerLanguageModel::readMessage(Protocol protocol, const QByteArray& body) {
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject())
        return LanguageModelAnswer::failure(QStringLiteral("réponse du serveur illisible"));
    const QJsonObject root = document.object();
    const QJsonValue error = root.value(QStringLiteral("error"));
    if (error.isString())
        return LanguageModelAnswer::failure(QStringLiteral("le serveur répond : ") + error.toString());
    if (error.isObject())
        return LanguageModelAnswer::failure(QStringLiteral("le serveur répond : ") +
                                            error.toObject().value(QStringLiteral("message")).toString());
    QJsonObject message;
    if (protocol == Protocol::ollama) {
        message = root.value(QStringLiteral("message")).toObject();
    } else {
        const QJsonObject choice = root.value(QStringLiteral("choices")).toArray().at(0).toObject();
        message = choice.value(QStringLiteral("message")).toObject();
        const QString refusal = message.value(QStringLiteral("refusal")).toString();
        if (!refusal.isEmpty())
            return LanguageModelAnswer::failure(QStringLiteral("le modèle refuse : ") + refusal);
        if (choice.value(QStringLiteral("finish_reason")).toString() == QLatin1String("content_filter"))
            return LanguageModelAnswer::failure(QStringLiteral("le modèle refuse de répondre"));
    }
    const QJsonValue content = message.value(QStringLiteral("content"));
    if (!content.isString())
        return LanguageModelAnswer::failure(QStringLiteral("réponse sans message"));
    return LanguageModelAnswer::success(content.toString());
}

LanguageModelAnswer LocalServerLanguageModel::readStructured(const QString& message) {
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(message.trimmed().toUtf8(), &parse);
    const QJsonValue text = document.object().value(answerField);
    if (parse.error != QJsonParseError::NoError || !text.isString())
        return LanguageModelAnswer::failure(QStringLiteral("réponse hors du format demandé"));
    return LanguageModelAnswer::success(text.toString());
}

// ---- conversations -----------------------------------------------------------

namespace {

class LocalServerSession final : public LanguageModelSession {
public:
    using Endpoint = LocalServerLanguageModel::Endpoint;
    LocalServerSession(LocalServerLanguageModel& model, std::optional<Endpoint> endpoint, const QString& instructions,
                       QString unavailable)
        : model_(&model), endpoint_(std::move(endpoint)), unavailable_(std::move(unavailable)) {
        messages_.append(message(QStringLiteral("system"), instructions));
    }

    void respond(const QString& prompt, const AnswerForm& form, Completion done) override {
        if (!endpoint_ || !model_) {
            const QString why = unavailable_;
            QTimer::singleShot(0, &context_, [done, why] { done(LanguageModelAnswer::failure(why)); });
            return;
        }
        messages_.append(message(QStringLiteral("user"), prompt));
        ask(form, std::move(done));
    }

private:
    static QJsonObject message(const QString& role, const QString& content) {
        return QJsonObject{{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
    }

    void ask(const AnswerForm& form, Completion done) {
        QUrl url = endpoint_->base;
        const bool ollama = endpoint_->protocol == LocalServerLanguageModel::Protocol::ollama;
        url.setPath(url.path() + (ollama ? QStringLiteral("/api/chat") : QStringLiteral("/v1/chat/completions")));
        const QByteArray body =
            QJsonDocument(LocalServerLanguageModel::chatRequest(*endpoint_, messages_, form)).toJson(QJsonDocument::Compact);
        const auto limits = model_->limits();
        model_->send(url, body, limits.answerBytes, limits.answerMilliseconds, &context_,
                     [this, form, done](const LocalServerLanguageModel::Exchange& e) { answered(e, form, done); });
    }

    void answered(const LocalServerLanguageModel::Exchange& e, const AnswerForm& form, const Completion& done) {
        // A server that does not know the JSON form refuses the request: ask it
        // again freely, and from then on.
        if (endpoint_->structured && (e.status == 400 || e.status == 422)) {
            endpoint_->structured = false;
            if (model_)
                model_->setStructured(false);
            ask(form, done);
            return;
        }
        if (e.unreachable && model_)
            model_->lost();
        LanguageModelAnswer answer;
        if (e.status == 0)
            answer = LanguageModelAnswer::failure(e.error);
        else if (e.status != 200) {
            // The server's own words, when its body carries an error.
            const LanguageModelAnswer said = LocalServerLanguageModel::readMessage(endpoint_->protocol, e.body);
            answer = LanguageModelAnswer::failure(QStringLiteral("HTTP %1").arg(e.status) +
                                                  (said.ok() ? QString() : QStringLiteral(", ") + said.error));
        }
        else
            answer = LocalServerLanguageModel::readMessage(endpoint_->protocol, e.body);
        if (answer.ok()) {
            // The conversation keeps the message as the model wrote it.
            messages_.append(message(QStringLiteral("assistant"), *answer.text));
            if (endpoint_->structured)
                answer = LocalServerLanguageModel::readStructured(*answer.text);
        }
        // Last: the caller may drop this session from here.
        done(answer);
    }

    QPointer<LocalServerLanguageModel> model_;
    std::optional<Endpoint> endpoint_;
    QString unavailable_;
    QJsonArray messages_;
    // Owns the pending exchanges: gone with the session, they end unanswered.
    QObject context_;
};

}

std::unique_ptr<LanguageModelSession> LocalServerLanguageModel::makeSession(const QString& instructions) {
    return std::make_unique<LocalServerSession>(*this, endpoint_, instructions, state_.reason);
}
