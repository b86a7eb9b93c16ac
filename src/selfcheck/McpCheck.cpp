#include "selfcheck/McpCheck.h"

#include "automation/MCPServer.h"
#include "automation/MCPToken.h"
#include "automation/MCPTools.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "selfcheck/RulesCheck.h"
#include "selfcheck/SelfCheck.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/L10n.h"
#include "storage/ProjectStore.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace CommandLineTools {
namespace {

struct Answer {
    int status = -1;
    QJsonObject body;
};

// One HTTP request to the endpoint, waited for in an event loop of its own so the
// server, on this same thread, answers meanwhile.
class HttpClient {
public:
    explicit HttpClient(quint16 port) : url_(QStringLiteral("http://127.0.0.1:%1/mcp").arg(port)) {
        // Loopback requests must never go through a proxy of the environment.
        manager_.setProxy(QNetworkProxy::NoProxy);
    }

    Answer post(const QJsonObject& message, const std::optional<QString>& auth,
                const std::optional<QString>& origin = std::nullopt) {
        QNetworkRequest request{QUrl(url_)};
        request.setTransferTimeout(60000);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        if (auth)
            request.setRawHeader("Authorization", auth->toUtf8());
        if (origin)
            request.setRawHeader("Origin", origin->toUtf8());
        QNetworkReply* reply = manager_.post(request, QJsonDocument(message).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        Answer answer;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            answer.status = status.toInt();
            const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
            if (document.isObject())
                answer.body = document.object();
        }
        reply->deleteLater();
        return answer;
    }

    QString bearer;

    // The structured content of a tool call, an empty object when there is none.
    QJsonObject call(const QString& tool, const QJsonObject& arguments) {
        const Answer a = post({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                               {QStringLiteral("id"), 9},
                               {QStringLiteral("method"), QStringLiteral("tools/call")},
                               {QStringLiteral("params"), QJsonObject{{QStringLiteral("name"), tool},
                                                                      {QStringLiteral("arguments"), arguments}}}},
                              bearer);
        return a.body.value(QStringLiteral("result")).toObject().value(QStringLiteral("structuredContent")).toObject();
    }

private:
    QString url_;
    QNetworkAccessManager manager_;
};

QJsonObject request(int id, const QString& method, const QJsonObject& params = {}) {
    QJsonObject m{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id},
                  {QStringLiteral("method"), method}};
    if (!params.isEmpty())
        m.insert(QStringLiteral("params"), params);
    return m;
}

std::optional<qint64> integerOf(const QJsonValue& v) {
    if (!v.isDouble())
        return std::nullopt;
    const qint64 a = v.toInteger(0), b = v.toInteger(1);
    return a == b ? std::optional<qint64>(a) : std::nullopt;
}

QString shownNumber(const QJsonValue& v) {
    if (!v.isDouble())
        return QStringLiteral("?");
    if (const auto i = integerOf(v))
        return QString::number(*i);
    return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
}

const Classified* withID(const std::vector<Classified>& items, std::int64_t id) {
    for (const Classified& i : items)
        if (i.activity.id == id)
            return &i;
    return nullptr;
}

Activity fixtureActivity(double start, double end, const QString& bundle, const QString& app, const QString& title) {
    Activity a;
    a.start = start;
    a.end = end;
    a.bundleID = bundle;
    a.appName = app;
    a.title = title;
    a.kind = Activity::Kind::app;
    return a;
}

std::int64_t insertOrZero(ActivityStore& store, const Activity& a) {
    try {
        return store.insert(a);
    } catch (const DatabaseError&) {
        return 0;
    }
}

}

int testMCP() {
    // The active project of checks 5 and 6 goes to throw-away preferences, never the user's.
    TemporarySettings settings;
    SelfCheck c;
    // The file goes once the run has reached its end, after every store on it:
    // declared first, so destroyed last.
    struct RemovedAtEnd {
        QString path;
        bool reached = false;
        ~RemovedAtEnd() {
            if (reached)
                QFile::remove(path);
        }
    } file;
    std::unique_ptr<Database> db;
    try {
        file.path = SelfCheck::temporaryPath(QStringLiteral("mcp"), QStringLiteral(".sqlite"));
        db = std::make_unique<Database>(file.path);
    } catch (const DatabaseError& e) {
        return SelfCheck::setupFailure(e.description());
    }
    ActivityStore store(*db);
    store.refresh();
    Catalog catalog(db.get());
    catalog.reload();
    ProjectStore projects(db.get());
    Workspace workspace(&store, catalog, projects);
    MCPTools tools(workspace, projects, catalog, nullptr);

    Client karvel;
    karvel.name = QStringLiteral("Atelier Karvel");
    karvel.color = QStringLiteral("vospel");
    projects.save(karvel);
    Project refonte = sampleProject(QStringLiteral("Refonte"), Project::RateKind::day, 55000, Project::Rounding::none);
    refonte.clientID = projects.clients().empty() ? std::nullopt : std::optional(projects.clients().front().id);
    projects.save(refonte);
    if (projects.projects().empty())
        return SelfCheck::setupFailure(QStringLiteral("projet de test non enregistré"));
    const Project p = projects.projects().front();
    Rule rule;
    rule.field = Rule::Field::title;
    rule.pattern = QStringLiteral("karvel");
    rule.projectID = p.id;
    catalog.save(rule);

    const ProgramCalendar cal = Format::calendar();
    const double yesterday = cal.addDays(cal.startOfDay(Clock::shared().now()), -1);
    insertOrZero(store, fixtureActivity(yesterday + 32400, yesterday + 39600, QStringLiteral("com.apple.dt.Xcode"),
                                        QStringLiteral("Xcode"), QStringLiteral("Karvel — HomeView.txt")));
    const std::int64_t mailID = insertOrZero(
        store, fixtureActivity(yesterday + 39600, yesterday + 41400, QStringLiteral("com.apple.mail"),
                               QStringLiteral("Mail"), QStringLiteral("Devis")));

    // A fresh token of this run only, never written to the secret store.
    QString randomError;
    const std::optional<QString> token = MCPToken::random(&randomError);
    if (!token)
        return SelfCheck::setupFailure(randomError);
    MCPServer server(*token, [&tools](const QJsonObject& message) { return tools.handle(message); });
    std::optional<quint16> bound;
    server.start(0, [&](std::optional<quint16> port, const QString&) { bound = port; });
    if (!bound) {
        SelfCheck::line(QStringLiteral("ÉCHEC : serveur non démarré"));
        return 1;
    }

    HttpClient client(*bound);
    const QString bearer = QStringLiteral("Bearer ") + *token;
    client.bearer = bearer;

    // 1-3: the handshake, a notification and the tool list.
    Answer a = client.post(request(1, QStringLiteral("initialize"),
                                   {{QStringLiteral("protocolVersion"), QStringLiteral("2025-06-18")},
                                    {QStringLiteral("capabilities"), QJsonObject()},
                                    {QStringLiteral("clientInfo"), QJsonObject{{QStringLiteral("name"), QStringLiteral("test")},
                                                                               {QStringLiteral("version"), QStringLiteral("1")}}}}),
                           bearer);
    const QJsonValue serverName = a.body.value(QStringLiteral("result")).toObject().value(QStringLiteral("serverInfo"))
                                      .toObject().value(QStringLiteral("name"));
    c.check(QStringLiteral("initialize : 200 et serveur « orvalie »"),
            a.status == 200 && serverName.isString() && serverName.toString() == QLatin1String("orvalie"));
    a = client.post({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                     {QStringLiteral("method"), QStringLiteral("notifications/initialized")}},
                    bearer);
    c.check(QStringLiteral("notification : 202 sans réponse"), a.status == 202);
    a = client.post(request(2, QStringLiteral("tools/list")), bearer);
    QStringList names;
    for (const QJsonValue& t : a.body.value(QStringLiteral("result")).toObject().value(QStringLiteral("tools")).toArray())
        if (t.toObject().value(QStringLiteral("name")).isString())
            names << t.toObject().value(QStringLiteral("name")).toString();
    c.check(QStringLiteral("tools/list : 9 outils (%1)").arg(names.size()),
            names.size() == 9 && names.contains(QStringLiteral("assign_time")));

    // 4-10: six tools over HTTP, their answers and their writes.
    QJsonObject s = client.call(QStringLiteral("get_summary"), {{QStringLiteral("period"), QStringLiteral("yesterday")}});
    const QJsonValue active = s.value(QStringLiteral("active_minutes")), billable = s.value(QStringLiteral("billable_minutes")),
                     amount = s.value(QStringLiteral("amount_eur"));
    c.check(QStringLiteral("get_summary : 150 min actives, 120 facturables, 157,14 € (2 h sur 7 h à 550 €) (%1, %2, %3)")
                .arg(shownNumber(active), shownNumber(billable), shownNumber(amount)),
            integerOf(active) == 150 && integerOf(billable) == 120 && amount.isDouble() && amount.toDouble() == 157.14);

    s = client.call(QStringLiteral("set_active_project"),
                    {{QStringLiteral("project"), QStringLiteral("Refonte")}, {QStringLiteral("note"), QStringLiteral("Maquettes")}});
    const std::optional<Project> chosen = projects.activeProject();
    c.check(QStringLiteral("set_active_project : projet en cours et note"),
            s.value(QStringLiteral("active")).isBool() && s.value(QStringLiteral("active")).toBool() && chosen &&
                chosen->id == p.id && projects.activeNote() == QStringLiteral("Maquettes"));
    client.call(QStringLiteral("stop_active_project"), {});
    c.check(QStringLiteral("stop_active_project"), !projects.activeProject());

    s = client.call(QStringLiteral("assign_time"), {{QStringLiteral("project"), QStringLiteral("Refonte")},
                                                   {QStringLiteral("activity_ids"), QJsonArray{qint64(mailID)}},
                                                   {QStringLiteral("dry_run"), true}});
    std::vector<Classified> day = workspace.day(yesterday);
    const Classified* mail = withID(day, mailID);
    c.check(QStringLiteral("assign_time dry_run : impact 30 min, rien écrit"),
            !(mail && mail->project) && integerOf(s.value(QStringLiteral("minutes"))) == 30 &&
                s.value(QStringLiteral("applied")).isBool() && !s.value(QStringLiteral("applied")).toBool());
    client.call(QStringLiteral("assign_time"), {{QStringLiteral("project"), QStringLiteral("Refonte")},
                                               {QStringLiteral("activity_ids"), QJsonArray{qint64(mailID)}},
                                               {QStringLiteral("dry_run"), false}});
    day = workspace.day(yesterday);
    mail = withID(day, mailID);
    c.check(QStringLiteral("assign_time : appliqué"), mail && mail->project && mail->project->id == p.id);

    s = client.call(QStringLiteral("get_timeline"), {{QStringLiteral("date"), MCPTools::dayText(yesterday)}});
    const QJsonValue blocks = s.value(QStringLiteral("blocks"));
    bool objects = blocks.isArray() && !blocks.toArray().isEmpty();
    for (const QJsonValue& b : blocks.toArray())
        objects = objects && b.isObject();
    c.check(QStringLiteral("get_timeline : blocs du jour"), objects);

    s = client.call(QStringLiteral("search_activity"), {{QStringLiteral("query"), QStringLiteral("karvel")}});
    c.check(QStringLiteral("search_activity : 120 min pour « karvel »"), integerOf(s.value(QStringLiteral("total_minutes"))) == 120);

    // 11-15: the token, the Origin and the Host.
    c.check(QStringLiteral("sans jeton : 401"), client.post(request(3, QStringLiteral("ping")), std::nullopt).status == 401);
    c.check(QStringLiteral("mauvais jeton : 401"),
            client.post(request(4, QStringLiteral("ping")), QStringLiteral("Bearer nope")).status == 401);
    c.check(QStringLiteral("Origin externe : 403"),
            client.post(request(5, QStringLiteral("ping")), bearer, QStringLiteral("https://evil.example.com")).status == 403);
    c.check(QStringLiteral("Origin locale acceptée : 200"),
            client.post(request(6, QStringLiteral("ping")), bearer, QStringLiteral("http://localhost:3000")).status == 200);
    MCPServer::Request foreign;
    foreign.method = QStringLiteral("POST");
    foreign.path = QStringLiteral("/mcp");
    foreign.headers.insert(QStringLiteral("host"), QStringLiteral("evil.example.com:8473"));
    foreign.headers.insert(QStringLiteral("authorization"), bearer);
    const auto refused = server.check(foreign);
    c.check(QStringLiteral("Host non local refusé"), refused && refused->status == 403);

    // 16-17: the same endpoint in English.
    const QString former = L10n::language();
    L10n::setLanguage(QStringLiteral("en"));
    const QJsonArray english = MCPTools::definitions();
    a = client.post(request(10, QStringLiteral("tools/call"),
                            {{QStringLiteral("name"), QStringLiteral("get_summary")},
                             {QStringLiteral("arguments"), QJsonObject{{QStringLiteral("period"), QStringLiteral("decade")}}}}),
                    bearer);
    const QJsonValue content = a.body.value(QStringLiteral("result")).toObject().value(QStringLiteral("content"));
    const QJsonValue first = content.toArray().isEmpty() ? QJsonValue() : content.toArray().first();
    const QString errorText = first.toObject().value(QStringLiteral("text")).toString();
    L10n::setLanguage(former);
    QStringList englishNames;
    for (const QJsonValue& t : english)
        englishNames << t.toObject().value(QStringLiteral("name")).toString();
    const QString firstDescription =
        english.isEmpty() ? QString() : english.first().toObject().value(QStringLiteral("description")).toString();
    c.check(QStringLiteral("Appli en anglais : descriptions en anglais, mêmes noms d'outils"),
            englishNames == names && firstDescription.startsWith(QLatin1String("Time summary")));
    c.check(QStringLiteral("Appli en anglais : erreurs en anglais (%1)").arg(errorText),
            errorText.startsWith(QLatin1String("Unknown period")));

    server.stop();
    file.reached = true;
    return c.exitStatus();
}

}
