#include "ModelServerStub.h"
#include "platform/Settings.h"
#include "platform/linux/LocalServerLanguageModel.h"
#include "platform/linux/LoopbackAddress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using Model = LocalServerLanguageModel;
using Stub = ModelServerStub;

namespace {

bool waitFor(const std::function<bool()>& done, int milliseconds = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A loopback port nothing listens on.
QString closedAddress() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// A model of its own over a temporary preferences file; the automatic look
// sees only the addresses given.
struct Local {
    explicit Local(QStringList automatic, Model::Limits limits = quick()) : model(&settings, limits, std::move(automatic)) {}
    // Generous: a loaded machine may take seconds over the first request of a
    // process. Only the slow server's case waits less than its server.
    static Model::Limits quick() {
        Model::Limits l;
        l.probeMilliseconds = l.answerMilliseconds = Stub::patientMilliseconds;
        return l;
    }
    // Looks again and waits for the look to end.
    bool look() {
        QSignalSpy spy(&model, &LanguageModel::changed);
        model.refresh();
        return spy.wait(30000);
    }
    LanguageModelAnswer ask(LanguageModelSession& session, const QString& prompt, AnswerForm form = {12, {}}) {
        std::optional<LanguageModelAnswer> got;
        session.respond(prompt, form, [&](const LanguageModelAnswer& a) { got = a; });
        waitFor([&] { return got.has_value(); }, 30000);
        return got.value_or(LanguageModelAnswer::failure(QStringLiteral("no answer in the test's time")));
    }
    Settings settings{settingsPath()};
    Model model;

private:
    static QString settingsPath() {
        static QTemporaryDir dir;
        static int n = 0;
        return dir.filePath(QStringLiteral("prefs-%1.ini").arg(++n));
    }
};

}

TEST(LoopbackAddress, AcceptsOnlyThisComputer) {
    struct Case {
        const char* typed;
        const char* url;  // empty: refused or unreadable
    };
    const Case cases[] = {
        {"127.0.0.1:11434", "http://127.0.0.1:11434"},
        {"http://localhost:1234/v1", "http://localhost:1234"},
        {"http://LOCALHOST:1234/v1/", "http://localhost:1234"},
        {"http://localhost:11434/api", "http://localhost:11434"},
        {"http://[::1]:8080/", "http://[::1]:8080"},
        {"127.5.6.7", "http://127.5.6.7"},
        {"https://127.0.0.1:8443/llm", "https://127.0.0.1:8443/llm"},
        {"http://[::ffff:127.0.0.1]:11434", "http://[::ffff:127.0.0.1]:11434"},
        {"http://192.168.1.10:11434", ""},
        {"http://10.0.0.1", ""},
        {"http://0.0.0.0:11434", ""},
        {"http://[::ffff:10.0.0.1]:11434", ""},
        {"http://[fe80::1]:11434", ""},
        {"http://example.com", ""},
        {"http://localhost.example.com:11434", ""},
        {"http://127.0.0.1.nip.io:11434", ""},
        {"http://user:secret@127.0.0.1:11434", ""},
        {"ftp://127.0.0.1", ""},
        {"http://127.0.0.1:11434/?next=http://example.com", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const LoopbackAddress checked = LoopbackAddress::check(QString::fromUtf8(c.typed));
        if (*c.url) {
            ASSERT_TRUE(checked.url) << c.typed << " " << checked.refusal.toStdString();
            EXPECT_EQ(checked.url->toString(), QString::fromUtf8(c.url)) << c.typed;
        } else {
            EXPECT_FALSE(checked.url) << c.typed;
            EXPECT_FALSE(checked.refusal.isEmpty()) << c.typed;
        }
    }
    EXPECT_TRUE(LoopbackAddress::check(QStringLiteral("http://192.168.1.10:11434")).refusal.contains(QStringLiteral("rien de votre journée")));
}

TEST(LocalModelServer, FindsOllamaByItsModelList) {
    Stub ollama(Stub::Protocol::ollama, {QStringLiteral("nomic-embed-text:latest"), QStringLiteral("qwen2.5:3b")});
    Local local({closedAddress(), ollama.address()});
    EXPECT_FALSE(local.model.availability().available);  // not looked yet
    ASSERT_TRUE(local.look());
    const Availability a = local.model.availability();
    EXPECT_TRUE(a.available) << a.reason.toStdString();
    EXPECT_TRUE(a.reason.contains(QStringLiteral("qwen2.5:3b")));
    ASSERT_TRUE(local.model.endpoint());
    EXPECT_EQ(local.model.endpoint()->protocol, Model::Protocol::ollama);
    // An embedding model cannot chat: the first chat model is taken.
    EXPECT_EQ(local.model.endpoint()->model, QStringLiteral("qwen2.5:3b"));
    EXPECT_EQ(local.model.models(), ollama.models);
    EXPECT_EQ(ollama.paths(), QStringList{QStringLiteral("GET /api/tags")});
}

TEST(LocalModelServer, FindsAnOpenAICompatibleServer) {
    Stub server(Stub::Protocol::openAI, {QStringLiteral("qwen2.5-3b-instruct")});
    Local local({server.address()});
    ASSERT_TRUE(local.look());
    EXPECT_TRUE(local.model.availability().available);
    ASSERT_TRUE(local.model.endpoint());
    EXPECT_EQ(local.model.endpoint()->protocol, Model::Protocol::openAI);
    EXPECT_EQ(server.paths(), (QStringList{QStringLiteral("GET /api/tags"), QStringLiteral("GET /v1/models")}));
}

TEST(LocalModelServer, SaysWhyItCannotBeUsed) {
    Stub empty(Stub::Protocol::ollama, {});
    Stub qwen(Stub::Protocol::ollama, {QStringLiteral("qwen2.5:latest")});
    Stub mute(Stub::Protocol::openAI);
    mute.listsModels = false;
    const QString closed = closedAddress();
    struct Case {
        const char* name;
        QStringList automatic;
        QString server;  // the chosen one; empty: automatic
        QString model;
        bool available;
        QString reasonHas;
    };
    const Case cases[] = {
        {"nothing runs", {closed}, {}, {}, false, QStringLiteral("Aucun serveur de modèle local ne répond")},
        {"chosen server down", {}, closed, {}, false, QStringLiteral("ne répond pas à 127.0.0.1")},
        {"no model pulled", {empty.address()}, {}, {}, false, QStringLiteral("ollama pull")},
        {"chosen model absent", {qwen.address()}, {}, QStringLiteral("llama3.2"), false, QStringLiteral("«\u00a0llama3.2\u00a0»")},
        {"chosen model without tag", {qwen.address()}, {}, QStringLiteral("qwen2.5"), true, QStringLiteral("qwen2.5:latest")},
        {"another protocol", {}, mute.address(), {}, false, QStringLiteral("ni le protocole d'Ollama")},
        {"remote address", {qwen.address()}, QStringLiteral("http://192.168.1.20:11434"), {}, false, QStringLiteral("Adresse refusée")},
        {"chosen server", {closed}, qwen.address() + QStringLiteral("/v1/"), {}, true, QStringLiteral("qwen2.5:latest")},
    };
    for (const Case& c : cases) {
        Local local(c.automatic);
        if (!c.server.isEmpty())
            local.settings.setValue(Model::serverKey, c.server);
        if (!c.model.isEmpty())
            local.settings.setValue(Model::modelKey, c.model);
        ASSERT_TRUE(local.look()) << c.name;
        const Availability a = local.model.availability();
        EXPECT_EQ(a.available, c.available) << c.name << ": " << a.reason.toStdString();
        EXPECT_TRUE(a.reason.contains(c.reasonHas)) << c.name << ": " << a.reason.toStdString();
        EXPECT_EQ(bool(local.model.endpoint()), c.available) << c.name;
    }
    // A refused address is never asked.
    EXPECT_EQ(qwen.paths().count(), 3);
}

TEST(LocalModelServer, TheEnvironmentCanNameTheAddressesLookedAtOrNone) {
    const char* variable = Model::serversVariable;
    // The environment the other tests run in comes back, whatever fails below.
    struct Restore {
        const char* variable;
        std::optional<QByteArray> kept =
            qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt;
        ~Restore() { kept ? qputenv(variable, *kept) : qunsetenv(variable); }
    } restore{variable};
    struct Case {
        const char* name;
        std::optional<QByteArray> value;  // none: unset
        QStringList automatic;
    };
    const Case cases[] = {
        {"unset", std::nullopt,
         {QStringLiteral("http://127.0.0.1:11434"), QStringLiteral("http://127.0.0.1:1234"),
          QStringLiteral("http://127.0.0.1:8080")}},
        {"empty", QByteArray(), {}},
        {"two", QByteArray(" http://127.0.0.1:5  http://[::1]:6 "),
         {QStringLiteral("http://127.0.0.1:5"), QStringLiteral("http://[::1]:6")}},
    };
    for (const Case& c : cases) {
        if (c.value)
            qputenv(variable, *c.value);
        else
            qunsetenv(variable);
        EXPECT_EQ(Model::automaticServers(), c.automatic) << c.name;
    }
    // Set to a server of the test's, the program's own look finds it and nothing else.
    Stub ollama(Stub::Protocol::ollama);
    qputenv(variable, ollama.address().toUtf8());
    QTemporaryDir dir;
    Settings settings{dir.filePath(QStringLiteral("prefs.ini"))};
    Model model(&settings, Local::quick());
    QSignalSpy spy(&model, &LanguageModel::changed);
    model.refresh();
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_TRUE(model.availability().available) << model.availability().reason.toStdString();
    EXPECT_EQ(ollama.paths(), QStringList{QStringLiteral("GET /api/tags")});
}

TEST(LocalModelServer, AsksOllamaForAnAnswerHeldToTheCategories) {
    Stub ollama(Stub::Protocol::ollama);
    Local local({ollama.address()});
    ASSERT_TRUE(local.look());
    ollama.say(QStringLiteral("Code"));
    auto session = local.model.makeSession(QStringLiteral("Classe ce temps."));
    const LanguageModelAnswer a =
        local.ask(*session, QStringLiteral("Appli : Kate"), {12, {QStringLiteral("Code"), QStringLiteral("Aucune")}});
    EXPECT_EQ(a, LanguageModelAnswer::success(QStringLiteral("Code")));

    ASSERT_EQ(ollama.chats().size(), 1u);
    const QJsonObject body = ollama.chats()[0].body;
    EXPECT_EQ(ollama.chats()[0].path, QStringLiteral("/api/chat"));
    EXPECT_EQ(body.value(QStringLiteral("model")).toString(), QStringLiteral("qwen2.5:3b"));
    EXPECT_EQ(body.value(QStringLiteral("stream")), QJsonValue(false));
    const QJsonArray messages = body.value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject().value(QStringLiteral("role")).toString(), QStringLiteral("system"));
    EXPECT_EQ(messages[0].toObject().value(QStringLiteral("content")).toString(), QStringLiteral("Classe ce temps."));
    EXPECT_EQ(messages[1].toObject().value(QStringLiteral("role")).toString(), QStringLiteral("user"));
    EXPECT_EQ(messages[1].toObject().value(QStringLiteral("content")).toString(), QStringLiteral("Appli : Kate"));
    const QJsonObject options = body.value(QStringLiteral("options")).toObject();
    EXPECT_EQ(options.value(QStringLiteral("temperature")).toDouble(), 0.0);
    // The answer's tokens, and room for the JSON around it.
    EXPECT_GE(options.value(QStringLiteral("num_predict")).toInt(), 12);
    EXPECT_LE(options.value(QStringLiteral("num_predict")).toInt(), 40);
    const QJsonObject schema = body.value(QStringLiteral("format")).toObject();
    EXPECT_EQ(schema.value(QStringLiteral("required")).toArray(), QJsonArray{QStringLiteral("answer")});
    EXPECT_EQ(schema.value(QStringLiteral("properties")).toObject().value(QStringLiteral("answer")).toObject().value(QStringLiteral("enum")).toArray(),
              (QJsonArray{QStringLiteral("Code"), QStringLiteral("Aucune")}));
}

TEST(LocalModelServer, AsksAnOpenAICompatibleServerWithAJsonSchema) {
    Stub server(Stub::Protocol::openAI, {QStringLiteral("local-model")});
    Local local({server.address()});
    ASSERT_TRUE(local.look());
    server.say(QStringLiteral("Développement du site vitrine et revue des maquettes de la page"));
    auto session = local.model.makeSession(QStringLiteral("Écris une ligne."));
    EXPECT_EQ(local.ask(*session, QStringLiteral("Nature du travail : développement"), {120, {}}).text,
              QStringLiteral("Développement du site vitrine et revue des maquettes de la page"));
    ASSERT_EQ(server.chats().size(), 1u);
    const QJsonObject body = server.chats()[0].body;
    EXPECT_EQ(server.chats()[0].path, QStringLiteral("/v1/chat/completions"));
    EXPECT_EQ(body.value(QStringLiteral("model")).toString(), QStringLiteral("local-model"));
    EXPECT_EQ(body.value(QStringLiteral("temperature")).toDouble(), 0.0);
    EXPECT_GE(body.value(QStringLiteral("max_tokens")).toInt(), 120);
    const QJsonObject format = body.value(QStringLiteral("response_format")).toObject();
    EXPECT_EQ(format.value(QStringLiteral("type")).toString(), QStringLiteral("json_schema"));
    const QJsonObject answer = format.value(QStringLiteral("json_schema")).toObject().value(QStringLiteral("schema")).toObject()
                                   .value(QStringLiteral("properties")).toObject().value(QStringLiteral("answer")).toObject();
    EXPECT_EQ(answer.value(QStringLiteral("type")).toString(), QStringLiteral("string"));
    EXPECT_FALSE(answer.contains(QStringLiteral("enum")));  // a free phrase
}

TEST(LocalModelServer, ASecondPromptSeesTheFirstExchange) {
    Stub ollama(Stub::Protocol::ollama);
    Local local({ollama.address()});
    ASSERT_TRUE(local.look());
    ollama.say(QStringLiteral("une phrase bien trop longue"));
    ollama.say(QStringLiteral("plus courte"));
    auto session = local.model.makeSession(QStringLiteral("Instructions"));
    EXPECT_TRUE(local.ask(*session, QStringLiteral("premier")).ok());
    EXPECT_EQ(local.ask(*session, QStringLiteral("Trop long.")).text, QStringLiteral("plus courte"));
    ASSERT_EQ(ollama.chats().size(), 2u);
    const QJsonArray messages = ollama.chats()[1].body.value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(messages.size(), 4);
    EXPECT_EQ(messages[2].toObject().value(QStringLiteral("role")).toString(), QStringLiteral("assistant"));
    EXPECT_TRUE(messages[2].toObject().value(QStringLiteral("content")).toString().contains(QStringLiteral("bien trop longue")));
    EXPECT_EQ(messages[3].toObject().value(QStringLiteral("content")).toString(), QStringLiteral("Trop long."));
}

TEST(LocalModelServer, AnAnswerThatIsNotTheOneAskedForIsNoAnswer) {
    struct Case {
        const char* name;
        Stub::Protocol protocol;
        Stub::Turn turn;
        QString errorHas;
    };
    Stub::Turn notJson = Stub::saying(QStringLiteral("Code, évidemment."));
    notJson.wrap = false;
    Stub::Turn refusal;
    refusal.refusal = QStringLiteral("I'm sorry, I can't help with that.");
    Stub::Turn slow = Stub::saying(QStringLiteral("Code"));
    slow.delayMilliseconds = 20000;
    Stub::Turn garbage;
    garbage.body = "<html>502 Bad Gateway</html>";
    Stub::Turn missing;
    missing.status = 404;
    missing.body = R"({"error":"model \"qwen2.5:3b\" not found, try pulling it first"})";
    Stub::Turn huge;
    huge.body = "{\"message\":{\"role\":\"assistant\",\"content\":\"" + QByteArray(400 * 1024, 'a') + "\"}}";
    Stub::Turn hangUp;
    hangUp.hangUp = true;
    Stub::Turn redirect;
    redirect.status = 307;
    redirect.body = "{}";
    redirect.headers = {{"Location", "http://example.com/api/chat"}};
    const Case cases[] = {
        {"not JSON", Stub::Protocol::ollama, notJson, QStringLiteral("format")},
        {"refusal", Stub::Protocol::openAI, refusal, QStringLiteral("refuse")},
        {"slow", Stub::Protocol::ollama, slow, QStringLiteral("temps")},
        {"not the protocol", Stub::Protocol::openAI, garbage, QStringLiteral("illisible")},
        {"server error", Stub::Protocol::ollama, missing, QStringLiteral("not found")},
        {"too long", Stub::Protocol::ollama, huge, QStringLiteral("trop longue")},
        {"hang up", Stub::Protocol::openAI, hangUp, QString()},
        {"redirection", Stub::Protocol::ollama, redirect, QStringLiteral("307")},
    };
    for (const Case& c : cases) {
        Stub server(c.protocol);
        Model::Limits limits = Local::quick();
        if (c.turn.delayMilliseconds > 0)
            limits.answerMilliseconds = 1000;
        Local local({server.address()}, limits);
        ASSERT_TRUE(local.look()) << c.name;
        server.turns.push_back(c.turn);
        auto session = local.model.makeSession(QStringLiteral("Instructions"));
        const LanguageModelAnswer a = local.ask(*session, QStringLiteral("Appli : Kate"));
        EXPECT_FALSE(a.ok()) << c.name;
        EXPECT_TRUE(a.error.contains(c.errorHas)) << c.name << ": " << a.error.toStdString();
        // Asked once: nothing is followed elsewhere, nothing asked again.
        EXPECT_EQ(server.chats().size(), 1u) << c.name;
    }
}

TEST(LocalModelServer, AServerWithoutTheJsonFormIsAskedFreely) {
    Stub server(Stub::Protocol::openAI);
    Local local({server.address()});
    ASSERT_TRUE(local.look());
    Stub::Turn refused;
    refused.status = 400;
    refused.body = R"({"error":{"code":400,"message":"response_format is not supported","type":"invalid_request_error"}})";
    server.turns.push_back(refused);
    server.say(QStringLiteral("Code"));
    server.say(QStringLiteral("Design"));
    auto session = local.model.makeSession(QStringLiteral("Instructions"));
    EXPECT_EQ(local.ask(*session, QStringLiteral("un")).text, QStringLiteral("Code"));
    EXPECT_EQ(local.ask(*local.model.makeSession(QStringLiteral("Instructions")), QStringLiteral("deux")).text,
              QStringLiteral("Design"));
    ASSERT_EQ(server.chats().size(), 3u);
    EXPECT_TRUE(server.chats()[0].structured());
    EXPECT_FALSE(server.chats()[1].structured());
    EXPECT_FALSE(server.chats()[2].structured());  // remembered for the next conversations
}

TEST(LocalModelServer, AServerThatGoesAwayIsNoLongerAvailable) {
    Stub ollama(Stub::Protocol::ollama);
    Local local({ollama.address()});
    ASSERT_TRUE(local.look());
    ASSERT_TRUE(local.model.availability().available);
    ollama.stop();
    QSignalSpy changed(&local.model, &LanguageModel::changed);
    auto session = local.model.makeSession(QStringLiteral("Instructions"));
    EXPECT_FALSE(local.ask(*session, QStringLiteral("Appli : Kate")).ok());
    EXPECT_GE(changed.count(), 1);
    const Availability a = local.model.availability();
    EXPECT_FALSE(a.available);
    EXPECT_TRUE(a.reason.contains(QStringLiteral("ne répond plus"))) << a.reason.toStdString();
    // A conversation made now fails at once, with the reason.
    EXPECT_FALSE(local.ask(*local.model.makeSession(QStringLiteral("Instructions")), QStringLiteral("x")).ok());
    // The next look finds nothing.
    ASSERT_TRUE(local.look());
    EXPECT_TRUE(local.model.availability().reason.contains(QStringLiteral("Aucun serveur")));
}

TEST(LocalModelServer, AConversationDroppedBeforeItsAnswerHearsNothing) {
    Stub ollama(Stub::Protocol::ollama);
    Local local({ollama.address()});
    ASSERT_TRUE(local.look());
    Stub::Turn slow = Stub::saying(QStringLiteral("Code"));
    slow.delayMilliseconds = 200;
    ollama.turns.push_back(slow);
    bool called = false;
    {
        auto session = local.model.makeSession(QStringLiteral("Instructions"));
        session->respond(QStringLiteral("x"), {12, {}}, [&](const LanguageModelAnswer&) { called = true; });
        waitFor([&] { return !ollama.chats().empty(); });
    }
    waitFor([] { return false; }, 500);
    EXPECT_FALSE(called);
}

TEST(LocalModelServer, LooksAgainOnceWhatItFoundHasAged) {
    Stub ollama(Stub::Protocol::ollama);
    Model::Limits limits = Local::quick();
    limits.recheckMilliseconds = 1000;
    Local local({ollama.address()}, limits);
    // What the model found is younger than `older` and older than `younger`:
    // a machine too busy to ask again while it is fresh skips that part.
    QElapsedTimer older, younger;
    older.start();
    ASSERT_TRUE(local.look());
    younger.start();
    const auto looks = ollama.paths().count();
    QSignalSpy looked(&local.model, &LanguageModel::changed);
    local.model.availability();
    if (older.elapsed() < limits.recheckMilliseconds) {
        waitFor([] { return false; }, 20);
        EXPECT_EQ(ollama.paths().count(), looks) << "fresh: no new look";
    } else {
        ASSERT_TRUE(!looked.isEmpty() || looked.wait(30000));  // the look it started, over
        younger.start();
    }
    waitFor([&] { return younger.elapsed() > limits.recheckMilliseconds + 100; });
    const auto before = ollama.paths().count();
    QSignalSpy changed(&local.model, &LanguageModel::changed);
    local.model.availability();
    EXPECT_TRUE(changed.wait(30000));
    EXPECT_EQ(ollama.paths().count(), before + 1);
}
