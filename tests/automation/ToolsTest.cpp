#include "automation/MCPTools.h"
#include "automation/URLCommands.h"
#include "classification/Catalog.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "focus/FocusController.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/ProjectStore.h"

#include "FileWrites.h"
#include "LanguageScope.h"
#include "TempDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

double paris(int y, int mo, int d, int h = 0, int mi = 0) { return ProgramCalendar::french().date(y, mo, d, h, mi); }

Activity activity(double start, double end, const QString& app, std::optional<QString> title,
                  Activity::Kind kind = Activity::Kind::app, std::optional<QString> domain = std::nullopt) {
    Activity a;
    a.start = start;
    a.end = end;
    a.bundleID = QStringLiteral("org.example.") + app;
    a.appName = app;
    a.title = std::move(title);
    a.domain = std::move(domain);
    a.kind = kind;
    return a;
}

// A tool result as the assistant reads it.
struct Result {
    bool isError = false;
    QString text;
    QJsonObject structured;
    bool hasStructured = false;
};

}

class MCPToolsTest : public ::testing::Test {
protected:
    // Wednesday 18 June 2025, 14:00 in Paris.
    MCPToolsTest() : language(QStringLiteral("fr")), clock(paris(2025, 6, 18, 14)) { Clock::setShared(&clock); }
    ~MCPToolsTest() override { Clock::setShared(nullptr); }

    std::int64_t add(const Activity& a) { return store.insert(a); }
    std::int64_t addProject(const QString& name, std::optional<std::int64_t> client = std::nullopt, bool archived = false) {
        Project p;
        p.name = name;
        p.clientID = client;
        p.archived = archived;
        p.rateKind = Project::RateKind::hour;
        p.rateCents = 7000;
        return projects.save(p);
    }
    QJsonObject message(const QString& method, const QJsonObject& params = {}, QJsonValue id = 1) {
        QJsonObject m{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), method}};
        if (!id.isUndefined())
            m.insert(QStringLiteral("id"), id);
        if (!params.isEmpty())
            m.insert(QStringLiteral("params"), params);
        return m;
    }
    Result call(const QString& name, const QJsonObject& arguments) {
        const auto answer = tools.handle(message(QStringLiteral("tools/call"), {{QStringLiteral("name"), name},
                                                                               {QStringLiteral("arguments"), arguments}}));
        Result r;
        if (!answer)
            return r;
        const QJsonObject result = answer->value(QStringLiteral("result")).toObject();
        r.isError = result.value(QStringLiteral("isError")).toBool();
        r.text = result.value(QStringLiteral("content")).toArray().first().toObject().value(QStringLiteral("text")).toString();
        r.hasStructured = result.contains(QStringLiteral("structuredContent"));
        r.structured = result.value(QStringLiteral("structuredContent")).toObject();
        return r;
    }
    QJsonObject ok(const QString& name, const QJsonObject& arguments) {
        const Result r = call(name, arguments);
        EXPECT_FALSE(r.isError) << name.toStdString() << ": " << r.text.toStdString();
        return r.structured;
    }
    QString error(const QString& name, const QJsonObject& arguments) {
        const Result r = call(name, arguments);
        EXPECT_TRUE(r.isError) << name.toStdString();
        return r.text;
    }
    // Turns the event loop until `done` holds (five minutes at most: a read of
    // the whole history at low priority on a machine with every core busy).
    static void turnUntil(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done())
                loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(300000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // `count` five-minute activities, `perDay` a day from 1 December 2024, one
    // in fifty idle; returns how many are not idle.
    std::int64_t fill(int count, int perDay) {
        temp.db().run(QStringLiteral(
                          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1)\n"
                          "INSERT INTO activity (start, end, bundle_id, app_name, title, kind)\n"
                          "SELECT ? + (i / ?) * 86400 + (i % ?) * 300, ? + (i / ?) * 86400 + (i % ?) * 300 + 290,\n"
                          "'org.example.Editor', 'Editor', 'notes ' || (i % 7), CASE i % 50 WHEN 49 THEN 'idle' ELSE 'app' END\n"
                          "FROM n"),
                      {count, paris(2024, 12, 1, 8), perDay, perDay, paris(2024, 12, 1, 8), perDay, perDay});
        store.refresh();
        return count - count / 50;
    }
    // assign_time applied to the project Karvel over the range, as the endpoint calls it.
    void applyToKarvel(const QString& from, const QString& to, const MCPTools::Reply& reply) {
        tools.handle(message(QStringLiteral("tools/call"),
                             {{QStringLiteral("name"), QStringLiteral("assign_time")},
                              {QStringLiteral("arguments"), QJsonObject{{QStringLiteral("project"), QStringLiteral("Karvel")},
                                                                        {QStringLiteral("from"), from},
                                                                        {QStringLiteral("to"), to},
                                                                        {QStringLiteral("dry_run"), false}}}}),
                     reply);
    }
    std::int64_t assigned(const QString& where) {
        return temp.db().query(QStringLiteral("SELECT COUNT(*) FROM assignment WHERE ") + where, {},
                               [](const Row& r) { return r.int64(0); })
            .front();
    }
    std::optional<Classified> item(std::int64_t id) {
        for (const Classified& c : workspace.items(paris(2024, 1, 1), paris(2026, 1, 1)))
            if (c.activity.id == id)
                return c;
        return std::nullopt;
    }

    LanguageScope language;
    FakeClock clock;
    TemporarySettings settings;
    TempDatabase temp;
    ActivityStore store{temp.db()};
    Catalog catalog{&temp.db()};
    ProjectStore projects{&temp.db()};
    Workspace workspace{&store, catalog, projects};
    MCPTools tools{workspace, projects, catalog, nullptr};
};

TEST_F(MCPToolsTest, HandshakePingAndUnknownMethods) {
    auto a = tools.handle(message(QStringLiteral("initialize"), {{QStringLiteral("protocolVersion"), QStringLiteral("2024-11-05")}}));
    ASSERT_TRUE(a);
    const QJsonObject init = a->value(QStringLiteral("result")).toObject();
    EXPECT_EQ(init.value(QStringLiteral("protocolVersion")).toString(), QStringLiteral("2024-11-05"));
    EXPECT_EQ(init.value(QStringLiteral("serverInfo")).toObject(),
              (QJsonObject{{QStringLiteral("name"), QStringLiteral("orvalie")}, {QStringLiteral("title"), QStringLiteral("Orvalie")},
                           {QStringLiteral("version"), QStringLiteral("0.1")}}));
    EXPECT_EQ(init.value(QStringLiteral("capabilities")).toObject(),
              (QJsonObject{{QStringLiteral("tools"), QJsonObject{{QStringLiteral("listChanged"), false}}}}));
    EXPECT_TRUE(init.value(QStringLiteral("instructions")).toString().contains(QStringLiteral("devise EUR (champs")));
    a = tools.handle(message(QStringLiteral("initialize")));
    EXPECT_EQ(a->value(QStringLiteral("result")).toObject().value(QStringLiteral("protocolVersion")).toString(),
              QStringLiteral("2025-06-18"));

    EXPECT_EQ(*tools.handle(message(QStringLiteral("ping"), {}, 7)),
              (QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 7},
                           {QStringLiteral("result"), QJsonObject()}}));
    EXPECT_TRUE(tools.handle(message(QStringLiteral("ping"), {}, QJsonValue::Null))->value(QStringLiteral("id")).isNull());
    // A notification gets no answer whatever its method; with an id the same method is unknown.
    EXPECT_FALSE(tools.handle(message(QStringLiteral("notifications/initialized"), {}, QJsonValue(QJsonValue::Undefined))));
    EXPECT_FALSE(tools.handle(message(QStringLiteral("ping"), {}, QJsonValue(QJsonValue::Undefined))));
    L10n::setLanguage(QStringLiteral("en"));
    const auto unknown = tools.handle(message(QStringLiteral("notifications/initialized"), {}, 4));
    EXPECT_EQ(unknown->value(QStringLiteral("error")).toObject(),
              (QJsonObject{{QStringLiteral("code"), -32601},
                           {QStringLiteral("message"), QStringLiteral("Unknown method: notifications/initialized")}}));
    EXPECT_EQ(unknown->value(QStringLiteral("id")).toInt(), 4);
    L10n::setLanguage(QStringLiteral("fr"));
    const auto noMethod = tools.handle(QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("method"), 3}});
    EXPECT_EQ(noMethod->value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString(),
              QStringLiteral("Méthode inconnue : "));
}

TEST_F(MCPToolsTest, CatalogueInOrderInBothLanguages) {
    const QStringList order = {"get_summary", "get_timeline", "search_activity", "list_projects", "get_active_project",
                               "set_active_project", "stop_active_project", "assign_time", "start_focus"};
    const auto listed = tools.handle(message(QStringLiteral("tools/list")))->value(QStringLiteral("result")).toObject()
                            .value(QStringLiteral("tools")).toArray();
    QStringList names, withRequired;
    for (const QJsonValue& t : listed) {
        const QJsonObject o = t.toObject();
        names << o.value(QStringLiteral("name")).toString();
        const QJsonObject schema = o.value(QStringLiteral("inputSchema")).toObject();
        EXPECT_EQ(schema.value(QStringLiteral("type")).toString(), QStringLiteral("object"));
        EXPECT_EQ(schema.value(QStringLiteral("additionalProperties")), QJsonValue(false));
        if (!schema.value(QStringLiteral("required")).toArray().isEmpty())
            withRequired << names.last();
    }
    EXPECT_EQ(names, order);
    EXPECT_EQ(withRequired, (QStringList{"search_activity", "set_active_project", "assign_time"}));
    EXPECT_EQ(listed[7].toObject().value(QStringLiteral("inputSchema")).toObject().value(QStringLiteral("properties"))
                  .toObject().value(QStringLiteral("activity_ids")).toObject().value(QStringLiteral("items")).toObject(),
              (QJsonObject{{QStringLiteral("type"), QStringLiteral("integer")}}));
    EXPECT_TRUE(listed[0].toObject().value(QStringLiteral("description")).toString().startsWith(QStringLiteral("Résumé du temps")));
    L10n::setLanguage(QStringLiteral("en"));
    const QJsonArray english = MCPTools::definitions();
    EXPECT_EQ(english.size(), 9);
    for (int i = 0; i < english.size(); ++i)
        EXPECT_EQ(english[i].toObject().value(QStringLiteral("name")).toString(), order[i]);
    EXPECT_TRUE(english[0].toObject().value(QStringLiteral("description")).toString().startsWith(QStringLiteral("Time summary")));
}

TEST_F(MCPToolsTest, AToolAnswersTwiceAndFailuresAreResults) {
    const auto answer = tools.handle(message(QStringLiteral("tools/call"), {{QStringLiteral("name"), QStringLiteral("list_projects")}}));
    const QJsonObject result = answer->value(QStringLiteral("result")).toObject();
    EXPECT_EQ(result.value(QStringLiteral("isError")), QJsonValue(false));
    const QString text = result.value(QStringLiteral("content")).toArray().first().toObject().value(QStringLiteral("text")).toString();
    EXPECT_EQ(QJsonDocument::fromJson(text.toUtf8()).object(), result.value(QStringLiteral("structuredContent")).toObject());
    EXPECT_TRUE(text.contains(QLatin1Char('\n')));

    const Result nope = call(QStringLiteral("nope"), {});
    EXPECT_TRUE(nope.isError);
    EXPECT_FALSE(nope.hasStructured);
    EXPECT_EQ(nope.text, QStringLiteral("Outil inconnu : nope"));
    // Without arguments get_summary reports today.
    const QJsonObject today = ok(QStringLiteral("get_summary"), {});
    EXPECT_EQ(today.value(QStringLiteral("from")).toString(), QStringLiteral("2025-06-18"));
    EXPECT_EQ(today.value(QStringLiteral("to")).toString(), QStringLiteral("2025-06-18"));
}

TEST_F(MCPToolsTest, Periods) {
    struct Case {
        double now;
        QJsonObject arguments;
        QString from, to;
    };
    const std::vector<Case> cases = {
        {paris(2025, 3, 12, 10), {{QStringLiteral("period"), QStringLiteral("last_month")}}, "2025-02-01", "2025-02-28"},
        {paris(2025, 6, 18, 10), {{QStringLiteral("period"), QStringLiteral("week")}}, "2025-06-16", "2025-06-18"},
        {paris(2025, 6, 18, 10), {{QStringLiteral("period"), QStringLiteral("last_week")}}, "2025-06-09", "2025-06-15"},
        {paris(2025, 6, 18, 10), {{QStringLiteral("period"), QStringLiteral("month")}}, "2025-06-01", "2025-06-18"},
        {paris(2025, 6, 18, 10), {{QStringLiteral("period"), QStringLiteral("yesterday")}}, "2025-06-17", "2025-06-17"},
        {paris(2025, 1, 1, 0, 30), {{QStringLiteral("period"), QStringLiteral("yesterday")}}, "2024-12-31", "2024-12-31"},
        {paris(2025, 6, 18, 10), {{QStringLiteral("from"), QStringLiteral("2025-06-01")}}, "2025-06-01", "2025-06-18"},
        {paris(2025, 6, 18, 10), {{QStringLiteral("from"), QStringLiteral("2025-06-01")}, {QStringLiteral("to"), QStringLiteral("2025-06-03")},
                                  {QStringLiteral("period"), QStringLiteral("nonsense")}}, "2025-06-01", "2025-06-03"},
        // A "to" without "from" is ignored.
        {paris(2025, 6, 18, 10), {{QStringLiteral("to"), QStringLiteral("2025-01-01")}}, "2025-06-18", "2025-06-18"},
    };
    for (const Case& c : cases) {
        clock.set(c.now);
        const QJsonObject s = ok(QStringLiteral("get_summary"), c.arguments);
        EXPECT_EQ(s.value(QStringLiteral("from")).toString(), c.from) << c.from.toStdString();
        EXPECT_EQ(s.value(QStringLiteral("to")).toString(), c.to) << c.from.toStdString();
    }
    EXPECT_EQ(error(QStringLiteral("get_summary"), {{QStringLiteral("from"), QStringLiteral("2025-13-01")}}),
              QStringLiteral("Date invalide : 2025-13-01 (AAAA-MM-JJ)"));
    L10n::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(error(QStringLiteral("get_summary"), {{QStringLiteral("period"), QStringLiteral("Week")}}),
              QStringLiteral("Unknown period: Week"));
}

TEST_F(MCPToolsTest, MinutesRoundOnceHalvesAwayFromZero) {
    const std::vector<std::pair<double, std::int64_t>> cases = {
        {89, 1}, {90, 2}, {29, 0}, {30, 1}, {-90, -2}, {NAN, 0}, {INFINITY, 0}, {1e300, 1000000000000000}};
    for (const auto& [seconds, minutes] : cases)
        EXPECT_EQ(MCPTools::minutes(seconds), minutes) << seconds;
}

TEST_F(MCPToolsTest, SummaryTotalsProjectsAndCategories) {
    const std::int64_t client = [&] {
        Client c;
        c.name = QStringLiteral("Atelier");
        projects.save(c);
        return projects.clients().front().id;
    }();
    const std::int64_t site = addProject(QStringLiteral("Site"), client);
    Project priced = projects.projects().front();
    priced.billable = true;
    projects.save(priced);
    const std::int64_t a = add(activity(paris(2025, 6, 18, 9), paris(2025, 6, 18, 10), QStringLiteral("Editor"), QStringLiteral("x")));
    add(activity(paris(2025, 6, 18, 10), paris(2025, 6, 18, 10, 30), QStringLiteral("Other"), QStringLiteral("y")));
    add(activity(paris(2025, 6, 18, 11), paris(2025, 6, 18, 12), QStringLiteral("Inactif"), std::nullopt, Activity::Kind::idle));
    ASSERT_TRUE(catalog.assign({a}, site, std::nullopt, QStringLiteral("manual")));
    const QJsonObject s = ok(QStringLiteral("get_summary"), {});
    EXPECT_EQ(s.value(QStringLiteral("active_minutes")).toInteger(), 90);
    EXPECT_EQ(s.value(QStringLiteral("billable_minutes")).toInteger(), 60);
    EXPECT_EQ(s.value(QStringLiteral("unassigned_minutes")).toInteger(), 30);
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("amount_eur")).toDouble(), 70.0);
    const QJsonArray byProject = s.value(QStringLiteral("by_project")).toArray();
    ASSERT_EQ(byProject.size(), 2);
    EXPECT_EQ(byProject[0].toObject().value(QStringLiteral("project")).toString(), QStringLiteral("Atelier › Site"));
    EXPECT_EQ(byProject[0].toObject().value(QStringLiteral("project_id")).toInteger(), site);
    EXPECT_EQ(byProject[1].toObject().value(QStringLiteral("project")).toString(), QStringLiteral("Sans projet"));
    EXPECT_TRUE(byProject[1].toObject().value(QStringLiteral("project_id")).isNull());
    for (const QJsonValue& c : s.value(QStringLiteral("by_category")).toArray())
        EXPECT_TRUE(c.toObject().value(QStringLiteral("category")).isString());
}

// Work that runs on past midnight: each day's minutes are those that fell on
// it, as the timeline shows them; its money is billed on the day it started.
TEST_F(MCPToolsTest, SummaryMinutesAsTheyFellAmountsAsBilled) {
    const std::int64_t audit = addProject(QStringLiteral("Audit"));
    Project p = projects.projects().front();
    ASSERT_EQ(p.id, audit);
    p.billable = true;
    p.rateKind = Project::RateKind::day;
    p.rateCents = 50000;
    p.rounding = Project::Rounding::day;
    p.dayHours = 7;
    projects.save(p);
    // Monday 16 June 23:00 to Tuesday 01:00, as the recorder cuts it at midnight.
    const std::int64_t a = add(activity(paris(2025, 6, 16, 23), paris(2025, 6, 17), QStringLiteral("Editor"), QStringLiteral("x")));
    const std::int64_t b = add(activity(paris(2025, 6, 17), paris(2025, 6, 17, 1), QStringLiteral("Editor"), QStringLiteral("x")));
    ASSERT_TRUE(catalog.assign({a, b}, audit, std::nullopt, QStringLiteral("manual")));
    struct Case {
        const char* from;
        const char* to;
        int minutes;
        double euros;
    };
    for (const Case& c : {Case{"2025-06-16", "2025-06-16", 60, 500}, Case{"2025-06-17", "2025-06-17", 60, 0},
                          Case{"2025-06-16", "2025-06-17", 120, 500}}) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        const QJsonObject s = ok(QStringLiteral("get_summary"), {{QStringLiteral("from"), QString::fromLatin1(c.from)},
                                                                 {QStringLiteral("to"), QString::fromLatin1(c.to)}});
        EXPECT_EQ(s.value(QStringLiteral("active_minutes")).toInteger(), c.minutes);
        EXPECT_EQ(s.value(QStringLiteral("billable_minutes")).toInteger(), c.minutes);
        EXPECT_DOUBLE_EQ(s.value(QStringLiteral("amount_eur")).toDouble(), c.euros);
        const QJsonArray byProject = s.value(QStringLiteral("by_project")).toArray();
        ASSERT_EQ(byProject.size(), 1);
        EXPECT_EQ(byProject[0].toObject().value(QStringLiteral("minutes")).toInteger(), c.minutes);
    }
}

// A default category reads in the program's language in the answers, as the
// block's title does; the stored name stays as it is.
TEST_F(MCPToolsTest, DefaultCategoriesInTheProgramLanguage) {
    std::optional<std::int64_t> meetings;
    for (const Category& c : catalog.categories())
        if (c.name == QStringLiteral("Réunions"))
            meetings = c.id;
    ASSERT_TRUE(meetings);
    const std::int64_t a = add(activity(paris(2025, 6, 17, 9), paris(2025, 6, 17, 10), QStringLiteral("Visio"), QStringLiteral("a")));
    ASSERT_TRUE(catalog.assign({a}, std::nullopt, meetings, QStringLiteral("manual")));
    for (const auto& [language, shown] : {std::pair{"fr", "Réunions"}, std::pair{"en", "Meetings"}}) {
        SCOPED_TRACE(language);
        L10n::setLanguage(QString::fromLatin1(language));
        L10n::installTranslator();  // English only; French is the source
        const QString name = QString::fromUtf8(shown);
        const QJsonObject t = ok(QStringLiteral("get_timeline"), {{QStringLiteral("date"), QStringLiteral("2025-06-17")}});
        const QJsonObject first = t.value(QStringLiteral("blocks")).toArray().first().toObject();
        EXPECT_EQ(first.value(QStringLiteral("category")).toString(), name);
        EXPECT_EQ(first.value(QStringLiteral("title")).toString(), name);
        const QJsonObject s = ok(QStringLiteral("get_summary"), {{QStringLiteral("period"), QStringLiteral("yesterday")}});
        QStringList categories;
        for (const QJsonValue& c : s.value(QStringLiteral("by_category")).toArray())
            categories << c.toObject().value(QStringLiteral("category")).toString();
        EXPECT_EQ(categories, QStringList{name});
        L10n::removeTranslator();
    }
    EXPECT_EQ(catalog.category(meetings)->name, QStringLiteral("Réunions"));
}

TEST_F(MCPToolsTest, TimelineBlocks) {
    const std::int64_t site = addProject(QStringLiteral("Site"));
    const std::int64_t a = add(activity(paris(2025, 6, 17, 9), paris(2025, 6, 17, 9, 20), QStringLiteral("Editor"), QStringLiteral("a")));
    const std::int64_t b = add(activity(paris(2025, 6, 17, 9, 20), paris(2025, 6, 17, 9, 40), QStringLiteral("Editor"), QStringLiteral("b")));
    const std::int64_t c = add(activity(paris(2025, 6, 17, 9, 40), paris(2025, 6, 17, 10), QStringLiteral("Browser"), QStringLiteral("c")));
    ASSERT_TRUE(catalog.assign({a, b, c}, site, std::nullopt, QStringLiteral("manual")));
    ASSERT_TRUE(catalog.setNote({c}, QStringLiteral("Maquette")));
    add(activity(paris(2025, 6, 17, 11), paris(2025, 6, 17, 12), QStringLiteral("Inactif"), std::nullopt, Activity::Kind::idle));
    const QJsonObject t = ok(QStringLiteral("get_timeline"), {{QStringLiteral("date"), QStringLiteral("2025-06-17")}});
    EXPECT_EQ(t.value(QStringLiteral("date")).toString(), QStringLiteral("2025-06-17"));
    const QJsonArray blocks = t.value(QStringLiteral("blocks")).toArray();
    ASSERT_GE(blocks.size(), 2);
    const QJsonObject first = blocks[0].toObject();
    EXPECT_EQ(first.value(QStringLiteral("start")).toString(), QStringLiteral("09:00"));
    EXPECT_EQ(first.value(QStringLiteral("title")).toString(), QStringLiteral("Site"));
    EXPECT_EQ(first.value(QStringLiteral("kind")).toString(), QStringLiteral("app"));
    EXPECT_EQ(first.value(QStringLiteral("note")).toString(), QStringLiteral("Maquette"));
    EXPECT_EQ(first.value(QStringLiteral("manual")), QJsonValue(true));
    EXPECT_EQ(first.value(QStringLiteral("activity_ids")).toArray(), (QJsonArray{qint64(a), qint64(b), qint64(c)}));
    EXPECT_EQ(first.value(QStringLiteral("apps_and_sites")).toArray().first().toString(), QStringLiteral("Editor (40 min)"));
    const QJsonObject idle = blocks.last().toObject();
    EXPECT_EQ(idle.value(QStringLiteral("kind")).toString(), QStringLiteral("idle"));
    EXPECT_EQ(idle.value(QStringLiteral("title")).toString(), QStringLiteral("Inactif"));
    EXPECT_TRUE(idle.value(QStringLiteral("note")).isNull());
    EXPECT_TRUE(idle.value(QStringLiteral("project")).isNull());
}

TEST_F(MCPToolsTest, SearchGroupsAndBounds) {
    const double day = paris(2025, 6, 18, 9);
    add(activity(day, day + 45, QStringLiteral("Old"), QStringLiteral("Karvel doc")));
    add(activity(day + 100, day + 145, QStringLiteral("New"), QStringLiteral("Karvel doc")));
    add(activity(day + 200, day + 290, QStringLiteral("Browser"), std::nullopt, Activity::Kind::app, QStringLiteral("karvel.example")));
    add(activity(day + 300, day + 400, QStringLiteral("Karvel"), std::nullopt));
    const QJsonObject s = ok(QStringLiteral("search_activity"), {{QStringLiteral("query"), QStringLiteral("karvel")}});
    EXPECT_EQ(s.value(QStringLiteral("days")).toInteger(), 30);
    EXPECT_EQ(s.value(QStringLiteral("activity_ids")).toArray().size(), 4);
    EXPECT_EQ(s.value(QStringLiteral("total_minutes")).toInteger(), 5);
    QHash<QString, QJsonObject> byTitle;
    for (const QJsonValue& m : s.value(QStringLiteral("matches")).toArray())
        byTitle.insert(m.toObject().value(QStringLiteral("title")).toString(), m.toObject());
    ASSERT_EQ(byTitle.size(), 3);
    // Two times 45 s in one group: summed, then rounded once; the newer item names the app.
    EXPECT_EQ(byTitle.value(QStringLiteral("Karvel doc")).value(QStringLiteral("minutes")).toInteger(), 2);
    EXPECT_EQ(byTitle.value(QStringLiteral("Karvel doc")).value(QStringLiteral("app")).toString(), QStringLiteral("New"));
    EXPECT_TRUE(byTitle.contains(QStringLiteral("karvel.example")));
    EXPECT_TRUE(byTitle.contains(QStringLiteral("Karvel")));

    for (const QJsonValue& blank : {QJsonValue(QStringLiteral(" \t ")), QJsonValue(3), QJsonValue()})
        EXPECT_EQ(error(QStringLiteral("search_activity"), blank.isUndefined() ? QJsonObject() : QJsonObject{{QStringLiteral("query"), blank}}),
                  QStringLiteral("Paramètre « query » manquant."));
    const struct {
        QJsonValue days;
        qint64 answered;
    } dayCases[] = {{0, 0}, {-5, -5}, {1e12, 1000000000000}, {qint64(9000000000000000000), 9000000000000000000},
                    {2.5, 30}, {QStringLiteral("7"), 30}};
    for (const auto& c : dayCases) {
        const QJsonObject r = ok(QStringLiteral("search_activity"), {{QStringLiteral("query"), QStringLiteral("karvel")},
                                                                      {QStringLiteral("days"), c.days}});
        EXPECT_EQ(r.value(QStringLiteral("days")).toInteger(), c.answered);
    }
}

TEST_F(MCPToolsTest, FindingProjects) {
    Client client;
    client.name = QStringLiteral("Client A");
    projects.save(client);
    const std::int64_t clientID = projects.clients().front().id;
    const std::int64_t vitrine = addProject(QStringLiteral("Site vitrine Vardel"));
    const std::int64_t archived = addProject(QStringLiteral("Vitrine"), std::nullopt, true);
    const std::int64_t refonte = addProject(QStringLiteral("Refonte"));
    const std::int64_t site = addProject(QStringLiteral("Site"), clientID);
    const std::int64_t cafe = addProject(QStringLiteral("Café"));
    const std::int64_t web = addProject(QStringLiteral("Site web"));
    const struct {
        QJsonValue value;
        std::int64_t id;  // 0: not found
    } cases[] = {
        {QStringLiteral("vitrine"), vitrine},
        {QStringLiteral("  refonte "), refonte},
        {QStringLiteral("Client A › Site"), site},
        {QStringLiteral("site"), site},
        {QStringLiteral("cafe"), cafe},
        {QStringLiteral("Site w"), web},
        // An archived project is found by its id only.
        {QString::number(archived), archived},
        {qint64(archived), archived},
        {QStringLiteral("Vitrine"), vitrine},
        {QStringLiteral("+%1").arg(refonte), refonte},
        {QStringLiteral("Sit"), 0},
        {QStringLiteral("nothing"), 0},
        {QStringLiteral(" "), 0},
        {qint64(9999), 0},
        {14.5, 0},
        {QJsonValue::Null, 0},
    };
    QHash<std::int64_t, QString> names;
    for (const Project& p : projects.projects())
        names.insert(p.id, URLCommands::label(p, projects));
    for (const auto& c : cases) {
        // A dry run over no activity says which project it would take.
        const Result r = call(QStringLiteral("assign_time"), {{QStringLiteral("project"), c.value},
                                                              {QStringLiteral("activity_ids"), QJsonArray{9999}}});
        if (c.id == 0) {
            EXPECT_TRUE(r.isError) << r.text.toStdString();
            EXPECT_TRUE(r.text.startsWith(QStringLiteral("Projet introuvable : "))) << r.text.toStdString();
        } else {
            EXPECT_EQ(r.structured.value(QStringLiteral("to_project")).toString(), names.value(c.id)) << r.text.toStdString();
        }
    }
    EXPECT_EQ(error(QStringLiteral("assign_time"), {}), QStringLiteral("Projet introuvable : —. Voir list_projects."));
    EXPECT_EQ(error(QStringLiteral("set_active_project"), {{QStringLiteral("project"), qint64(9999)}}),
              QStringLiteral("Projet introuvable : 9999. Voir list_projects."));
}

TEST_F(MCPToolsTest, ActiveProjectChoiceAndNote) {
    addProject(QStringLiteral("Refonte"));
    QJsonObject a = ok(QStringLiteral("set_active_project"), {{QStringLiteral("project"), QStringLiteral("Refonte")},
                                                               {QStringLiteral("note"), QStringLiteral("Maquettes")}});
    EXPECT_EQ(a.value(QStringLiteral("since")).toString(), QStringLiteral("14:00"));
    EXPECT_EQ(a.value(QStringLiteral("note")).toString(), QStringLiteral("Maquettes"));
    clock.advance(600);
    a = ok(QStringLiteral("set_active_project"), {{QStringLiteral("project"), QStringLiteral("Refonte")},
                                                  {QStringLiteral("note"), QStringLiteral("Relecture")}});
    EXPECT_EQ(a.value(QStringLiteral("since")).toString(), QStringLiteral("14:00"));
    EXPECT_EQ(a.value(QStringLiteral("note")).toString(), QStringLiteral("Relecture"));
    a = ok(QStringLiteral("set_active_project"), {{QStringLiteral("project"), QStringLiteral("Refonte")}, {QStringLiteral("note"), QString()}});
    EXPECT_TRUE(a.value(QStringLiteral("note")).isNull());
    EXPECT_EQ(ok(QStringLiteral("get_active_project"), {}).value(QStringLiteral("project")).toString(), QStringLiteral("Refonte"));
    EXPECT_EQ(ok(QStringLiteral("stop_active_project"), {}), (QJsonObject{{QStringLiteral("active"), false}}));
    EXPECT_EQ(ok(QStringLiteral("stop_active_project"), {}), (QJsonObject{{QStringLiteral("active"), false}}));
}

TEST_F(MCPToolsTest, AnArchivedProjectIsRefusedAsActiveWithTheReason) {
    const std::int64_t refonte = addProject(QStringLiteral("Refonte"));
    const std::int64_t archived = addProject(QStringLiteral("Vitrine"), std::nullopt, true);
    ok(QStringLiteral("set_active_project"), {{QStringLiteral("project"), qint64(refonte)}});
    for (const QJsonValue& value : {QJsonValue(qint64(archived)), QJsonValue(QString::number(archived))}) {
        EXPECT_EQ(error(QStringLiteral("set_active_project"), {{QStringLiteral("project"), value}}),
                  QStringLiteral("Projet archivé : Vitrine. Il ne peut pas être le projet actif."));
        // Nothing changed: the project chosen before is still the active one.
        EXPECT_EQ(ok(QStringLiteral("get_active_project"), {}).value(QStringLiteral("project_id")).toInteger(), refonte);
    }
    L10n::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(error(QStringLiteral("set_active_project"), {{QStringLiteral("project"), qint64(archived)}}),
              QStringLiteral("Archived project: Vitrine. It cannot be the active project."));
}

TEST_F(MCPToolsTest, AssignDryRunThenForReal) {
    const std::int64_t site = addProject(QStringLiteral("Site"));
    const std::int64_t a = add(activity(paris(2025, 6, 17, 9), paris(2025, 6, 17, 10), QStringLiteral("Editor"), QStringLiteral("x")));
    const std::int64_t idle = add(activity(paris(2025, 6, 17, 10), paris(2025, 6, 17, 11), QStringLiteral("Inactif"), std::nullopt, Activity::Kind::idle));
    const QJsonObject ids{{QStringLiteral("project"), QStringLiteral("Site")},
                          {QStringLiteral("activity_ids"), QJsonArray{qint64(a), QString::number(idle), 14.5, qint64(idle)}}};
    QJsonObject r = ok(QStringLiteral("assign_time"), ids);
    EXPECT_EQ(r.value(QStringLiteral("dry_run")), QJsonValue(true));
    EXPECT_EQ(r.value(QStringLiteral("applied")), QJsonValue(false));
    EXPECT_EQ(r.value(QStringLiteral("activities")).toInteger(), 1);
    EXPECT_EQ(r.value(QStringLiteral("minutes")).toInteger(), 60);
    EXPECT_EQ(r.value(QStringLiteral("currently")).toObject(), (QJsonObject{{QStringLiteral("Sans projet"), 60}}));
    EXPECT_FALSE(item(a)->project);

    QJsonObject real = ids;
    real.insert(QStringLiteral("dry_run"), false);
    r = ok(QStringLiteral("assign_time"), real);
    EXPECT_EQ(r.value(QStringLiteral("applied")), QJsonValue(true));
    EXPECT_EQ(item(a)->project->id, site);
    EXPECT_TRUE(item(a)->manual);
    EXPECT_FALSE(item(idle)->project);

    // "none", any case, takes the project away again.
    r = ok(QStringLiteral("assign_time"), {{QStringLiteral("project"), QStringLiteral("NoNe")},
                                           {QStringLiteral("activity_ids"), QJsonArray{qint64(a)}},
                                           {QStringLiteral("dry_run"), false}});
    EXPECT_EQ(r.value(QStringLiteral("to_project")).toString(), QStringLiteral("Sans projet"));
    EXPECT_EQ(r.value(QStringLiteral("currently")).toObject(), (QJsonObject{{QStringLiteral("Site"), 60}}));
    EXPECT_FALSE(item(a)->project);
}

TEST_F(MCPToolsTest, AssignOverARange) {
    addProject(QStringLiteral("Site"));
    const std::int64_t a = add(activity(paris(2025, 6, 17, 8, 30), paris(2025, 6, 17, 9, 30), QStringLiteral("Editor"), QStringLiteral("x")));
    const QJsonObject r = ok(QStringLiteral("assign_time"), {{QStringLiteral("project"), QStringLiteral("Site")},
                                                             {QStringLiteral("from"), QStringLiteral("2025-06-17 09:00")},
                                                             {QStringLiteral("to"), QStringLiteral("2025-06-17T12:00")},
                                                             {QStringLiteral("dry_run"), false}});
    // Counted inside the range only, assigned whole.
    EXPECT_EQ(r.value(QStringLiteral("minutes")).toInteger(), 30);
    EXPECT_TRUE(item(a)->project);
    // An activity across midnight is one activity, though each day holds some of it.
    add(activity(paris(2025, 6, 16, 23, 30), paris(2025, 6, 17, 0, 30), QStringLiteral("Editor"), QStringLiteral("y")));
    const QJsonObject night = ok(QStringLiteral("assign_time"), {{QStringLiteral("project"), QStringLiteral("Site")},
                                                                 {QStringLiteral("from"), QStringLiteral("2025-06-16T00:00")},
                                                                 {QStringLiteral("to"), QStringLiteral("2025-06-18T00:00")}});
    EXPECT_EQ(night.value(QStringLiteral("activities")).toInteger(), 2);
    EXPECT_EQ(night.value(QStringLiteral("minutes")).toInteger(), 120);
    const struct {
        QString from, to, message;
    } failures[] = {
        {"2025-06-17T09:00", "2025-06-17T09:00", "La fin doit suivre le début."},
        {"2025-06-17", "2025-06-17T09:00", "Date et heure invalides : 2025-06-17 (AAAA-MM-JJTHH:MM)"},
        {"2025-06-17T09:00", "2025-06-17T25:00", "Date et heure invalides : 2025-06-17T25:00 (AAAA-MM-JJTHH:MM)"},
    };
    for (const auto& f : failures)
        EXPECT_EQ(error(QStringLiteral("assign_time"), {{QStringLiteral("project"), QStringLiteral("Site")},
                                                        {QStringLiteral("from"), f.from}, {QStringLiteral("to"), f.to}}),
                  f.message);
    EXPECT_EQ(error(QStringLiteral("assign_time"), {{QStringLiteral("project"), QStringLiteral("Site")},
                                                    {QStringLiteral("activity_ids"), QJsonArray()}}),
              QStringLiteral("Donnez activity_ids ou une plage from/to."));
}

TEST_F(MCPToolsTest, DateTimeForms) {
    const struct {
        QString text;
        double time;
    } cases[] = {
        {"2025-06-18T09:30:00Z", paris(2025, 6, 18, 11, 30)},
        {"2025-06-18T09:30:00+02:00", paris(2025, 6, 18, 9, 30)},
        {"2025-06-18T09:30:15", paris(2025, 6, 18, 9, 30) + 15},
        {"2025-06-18T09:30", paris(2025, 6, 18, 9, 30)},
        {"2025-06-18 09:30", paris(2025, 6, 18, 9, 30)},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(MCPTools::parseDateTime(c.text), c.time) << c.text.toStdString();
    for (const QString bad : {"2025-06-18", "2025-06-18T09:30:00.5Z", "18/06/2025 09:30", "2025-06-18 09:30:00", ""})
        EXPECT_THROW(MCPTools::parseDateTime(bad), MCPTools::ToolError) << bad.toStdString();
}

TEST_F(MCPToolsTest, AFailedWriteIsNotReportedAsApplied) {
    addProject(QStringLiteral("Site"));
    const std::int64_t a = add(activity(paris(2025, 6, 17, 9), paris(2025, 6, 17, 10), QStringLiteral("Editor"), QStringLiteral("x")));
    temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON assignment BEGIN SELECT RAISE(ABORT, 'refusé'); END"));
    const Result r = call(QStringLiteral("assign_time"), {{QStringLiteral("project"), QStringLiteral("Site")},
                                                          {QStringLiteral("activity_ids"), QJsonArray{qint64(a)}},
                                                          {QStringLiteral("dry_run"), false}});
    EXPECT_TRUE(r.isError);
    EXPECT_EQ(r.text, QStringLiteral("Affectation impossible : rien n'a été modifié."));
    EXPECT_EQ(r.structured.value(QStringLiteral("applied")), QJsonValue(false));
    EXPECT_FALSE(item(a)->project);
}

TEST_F(MCPToolsTest, FocusSessions) {
    EXPECT_EQ(error(QStringLiteral("start_focus"), {}), QStringLiteral("Le focus n'est pas disponible."));
    FocusController focus;
    focus.setProjects(&projects);
    MCPTools withFocus(workspace, projects, catalog, &focus);
    addProject(QStringLiteral("Site"));
    const auto start = [&](const QJsonObject& arguments) {
        return withFocus.handle(message(QStringLiteral("tools/call"), {{QStringLiteral("name"), QStringLiteral("start_focus")},
                                                                       {QStringLiteral("arguments"), arguments}}))
            ->value(QStringLiteral("result")).toObject();
    };
    QJsonObject r = start({});
    EXPECT_EQ(r.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("minutes")).toInteger(), 25);
    ASSERT_TRUE(focus.session());
    EXPECT_TRUE(focus.session()->plannedEnd);
    r = start({{QStringLiteral("minutes"), 0}, {QStringLiteral("project"), QStringLiteral("Site")}});
    EXPECT_EQ(r.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("project")).toString(), QStringLiteral("Site"));
    EXPECT_FALSE(focus.session()->plannedEnd);
    const double before = clock.now();
    // Only a length whose end no date holds is refused; the running session stays.
    for (const QJsonValue& impossible : {QJsonValue(1e18), QJsonValue(qint64(9223372036854775807)),
                                         QJsonValue(qint64(4'300'000'000))}) {
        r = start({{QStringLiteral("minutes"), impossible}});
        EXPECT_EQ(r.value(QStringLiteral("isError")), QJsonValue(true));
        EXPECT_FALSE(focus.session()->plannedEnd) << "the running session stays";
    }
    // A day and more is taken as given.
    r = start({{QStringLiteral("minutes"), 1441}});
    EXPECT_EQ(r.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("minutes")).toInteger(), 1441);
    ASSERT_TRUE(focus.session()->plannedEnd);
    EXPECT_EQ(*focus.session()->plannedEnd, clock.now() + 1441 * 60.0);
    // Zero or less: a session without planned end, the minutes answered as asked.
    r = start({{QStringLiteral("minutes"), -5}});
    EXPECT_EQ(r.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("minutes")).toInteger(), -5);
    EXPECT_FALSE(focus.session()->plannedEnd);
    r = start({{QStringLiteral("project"), QJsonValue::Null}});
    EXPECT_EQ(r.value(QStringLiteral("isError")), QJsonValue(true));
    EXPECT_EQ(clock.now(), before);
}

// The calls that may read the whole history (a summary, a search, the time an
// assignment covers) answer later, from a worker's read, whatever their span,
// with what the same call answered at once gives; a search text too long is
// refused in the tool's words.
TEST_F(MCPToolsTest, LongReadsAnswerLaterWithTheSameResult) {
    const std::int64_t karvel = addProject(QStringLiteral("Karvel"));
    const std::int64_t first = add(activity(paris(2025, 6, 16, 9), paris(2025, 6, 16, 10), QStringLiteral("Code"),
                                            QStringLiteral("Karvel site")));
    add(activity(paris(2025, 6, 17, 9), paris(2025, 6, 17, 11), QStringLiteral("Firefox"), QStringLiteral("notes")));
    const QJsonObject wide{{QStringLiteral("from"), QStringLiteral("0001-01-01")}, {QStringLiteral("to"), QStringLiteral("9999-12-31")}};
    const QJsonObject everything{{QStringLiteral("project"), QStringLiteral("none")},
                                 {QStringLiteral("from"), QStringLiteral("0001-01-01T00:00")},
                                 {QStringLiteral("to"), QStringLiteral("9999-12-31T23:59")}};
    struct Case {
        const char* name;
        QJsonObject arguments;
        bool later;
    };
    const Case cases[] = {
        {"get_summary", wide, true},
        {"get_summary", {{QStringLiteral("period"), QStringLiteral("week")}}, true},
        {"search_activity", {{QStringLiteral("query"), QStringLiteral("Karvel")}, {QStringLiteral("days"), 36500}}, true},
        {"search_activity", {{QStringLiteral("query"), QString(MCPTools::maxQueryLength + 1, QLatin1Char('a'))}}, false},
        {"assign_time", everything, true},
        {"assign_time", {{QStringLiteral("project"), QStringLiteral("none")}, {QStringLiteral("activity_ids"), QJsonArray{qint64(first)}}}, true},
        {"get_summary", {{QStringLiteral("from"), QStringLiteral("2025-13-01")}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject m = message(QStringLiteral("tools/call"), {{QStringLiteral("name"), QString::fromLatin1(c.name)},
                                                                    {QStringLiteral("arguments"), c.arguments}});
        std::optional<QJsonObject> answer;
        int answers = 0;
        tools.handle(m, [&](const std::optional<QJsonObject>& a) {
            answer = a;
            ++answers;
        });
        EXPECT_EQ(answers, c.later ? 0 : 1) << "answered inside the call";
        turnUntil([&] { return answers > 0; });
        ASSERT_EQ(answers, 1);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, *tools.handle(m));
    }
    // A worker posts its answer just before its thread ends.
    turnUntil([&] { return tools.reading() == 0; });
    EXPECT_EQ(tools.reading(), 0);
    const QString tooLong = error(QStringLiteral("search_activity"),
                                  {{QStringLiteral("query"), QString(60000, QLatin1Char('a'))}});
    EXPECT_TRUE(tooLong.contains(QStringLiteral("1000"))) << tooLong.toStdString();
    EXPECT_FALSE(tooLong.contains(QStringLiteral("LIKE"))) << tooLong.toStdString();

    // An assignment applied from a worker's read.
    QJsonObject apply = everything;
    apply.insert(QStringLiteral("project"), QString::number(karvel));
    apply.insert(QStringLiteral("dry_run"), false);
    std::optional<QJsonObject> applied;
    tools.handle(message(QStringLiteral("tools/call"), {{QStringLiteral("name"), QStringLiteral("assign_time")},
                                                       {QStringLiteral("arguments"), apply}}),
                 [&](const std::optional<QJsonObject>& a) { applied = a; });
    turnUntil([&] { return applied.has_value(); });
    ASSERT_TRUE(applied);
    const QJsonObject result = applied->value(QStringLiteral("result")).toObject();
    EXPECT_TRUE(result.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("applied")).toBool());
    const auto assigned = item(first);
    ASSERT_TRUE(assigned && assigned->project);
    EXPECT_EQ(assigned->project->id, karvel);
}

// An assignment applied over a long history never holds the main thread: it is
// written a slice at a time, the event loop turning between slices, and the
// answer comes once, after the last slice, with every activity it counted assigned.
TEST_F(MCPToolsTest, AnAppliedAssignmentIsWrittenASliceAtATime) {
    const std::int64_t karvel = addProject(QStringLiteral("Karvel"));
    const std::int64_t wanted = fill(12000, 60);
    const QString byTool = QStringLiteral("project_id = %1 AND source = 'manual'").arg(karvel);
    std::vector<std::int64_t> seen;  // the tool's rows each time the loop turned
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] { seen.push_back(assigned(byTool)); });
    turns.start(0);
    int answers = 0;
    std::int64_t atAnswer = -1;
    std::optional<QJsonObject> answer;
    applyToKarvel(QStringLiteral("0001-01-01T00:00"), QStringLiteral("9999-12-31T23:59"),
                  [&](const std::optional<QJsonObject>& a) {
                      ++answers;
                      answer = a;
                      atAnswer = assigned(byTool);
                  });
    EXPECT_EQ(answers, 0);
    turnUntil([&] { return answers > 0; });
    // A while longer: a second answer would come now.
    const std::size_t turned = seen.size();
    turnUntil([&] { return seen.size() > turned + 20; });
    turns.stop();

    ASSERT_EQ(answers, 1);
    EXPECT_EQ(atAnswer, wanted) << "answered before the last slice";
    const QJsonObject result = answer->value(QStringLiteral("result")).toObject();
    ASSERT_FALSE(result.value(QStringLiteral("isError")).toBool())
        << result.value(QStringLiteral("content")).toArray().first().toObject().value(QStringLiteral("text")).toString().toStdString();
    const QJsonObject structured = result.value(QStringLiteral("structuredContent")).toObject();
    EXPECT_EQ(structured.value(QStringLiteral("applied")), QJsonValue(true));
    EXPECT_EQ(structured.value(QStringLiteral("activities")).toInteger(), wanted);
    EXPECT_EQ(structured.value(QStringLiteral("to_project")).toString(), QStringLiteral("Karvel"));
    // Idle time is never assigned.
    EXPECT_EQ(assigned(QStringLiteral("1")), wanted);

    // Between two slices the loop turned at least once: the tool's rows were
    // seen at every slice's end, never all at once.
    std::set<std::int64_t> partial;
    for (std::int64_t n : seen)
        if (n > 0 && n < wanted)
            partial.insert(n);
    const std::int64_t slices = (wanted + std::int64_t(Catalog::sliceIds) - 1) / std::int64_t(Catalog::sliceIds);
    EXPECT_GE(std::int64_t(partial.size()), slices - 1);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

// Fifty clients at once: their reads take turns on a few workers (fifty threads
// at once made the main thread wait behind their allocations and memory maps),
// and every call is answered once, with its own figures. Each read has a
// read-only connection of its own for as long as it reads: those open at once
// are counted, not threads, which may still be ending after their read.
struct WithFileWrites {
    FileWrites writes;  // before every connection
};

class ManyClients : public WithFileWrites, public MCPToolsTest {};

TEST_F(ManyClients, FiftyCallsAtOnceReadOnAFewWorkers) {
    addProject(QStringLiteral("Karvel"));
    fill(6000, 60);
    constexpr int calls = 50;
    std::vector<int> answers(calls, 0);
    std::vector<std::int64_t> activities(calls, -1), expected(calls, 0);
    for (int k = 0; k < calls; ++k) {
        const QDate date = QDate(2024, 12, 1).addDays(k), next = date.addDays(1);
        expected[std::size_t(k)] = temp.db().query(
            QStringLiteral("SELECT COUNT(*) FROM activity WHERE kind != 'idle' AND start >= ? AND start < ?"),
            {paris(date.year(), date.month(), date.day()), paris(next.year(), next.month(), next.day())},
            [](const Row& r) { return r.int64(0); }).front();
    }
    const int before = writes.open();
    writes.clear();
    for (int k = 0; k < calls; ++k) {
        // Each call a day of its own.
        const QString day = QDate(2024, 12, 1).addDays(k).toString(Qt::ISODate);
        tools.handle(message(QStringLiteral("tools/call"),
                             {{QStringLiteral("name"), QStringLiteral("assign_time")},
                              {QStringLiteral("arguments"), QJsonObject{{QStringLiteral("project"), QStringLiteral("Karvel")},
                                                                        {QStringLiteral("from"), day + QStringLiteral("T00:00")},
                                                                        {QStringLiteral("to"), day + QStringLiteral("T23:59")}}}},
                             k + 1),
                     [&, k](const std::optional<QJsonObject>& a) {
                         ++answers[std::size_t(k)];
                         activities[std::size_t(k)] = a->value(QStringLiteral("result")).toObject()
                                                          .value(QStringLiteral("structuredContent")).toObject()
                                                          .value(QStringLiteral("activities")).toInteger(-1);
                     });
    }
    // The answer comes a turn after its read ended: wait for every answer, not only for the reads.
    turnUntil([&] { return tools.reading() == 0 && std::count(answers.begin(), answers.end(), 0) == 0; });
    EXPECT_LE(writes.mostOpen() - before, MCPTools::readersAtOnce()) << "connections reading at once";
    for (int k = 0; k < calls; ++k) {
        EXPECT_EQ(answers[std::size_t(k)], 1) << k;
        EXPECT_EQ(activities[std::size_t(k)], expected[std::size_t(k)]) << k;
    }
}

// Summaries waiting for the day digests (a recompute on a worker) all come
// ready at its end: the totals of each span are added up once for all the calls
// that ask for it, and one span at a time, each in a turn of the event loop of
// its own, so the window is never held for the lot.
TEST_F(MCPToolsTest, WaitingSummariesAreAnsweredOneSpanATurn) {
    fill(6000, 60);
    const QJsonObject spans[] = {
        {{QStringLiteral("from"), QStringLiteral("0001-01-01")}, {QStringLiteral("to"), QStringLiteral("9999-12-31")}},
        {{QStringLiteral("period"), QStringLiteral("week")}},
        {{QStringLiteral("from"), QStringLiteral("2025-01-01")}, {QStringLiteral("to"), QStringLiteral("2025-02-15")}},
    };
    constexpr int perSpan = 10;
    std::vector<std::optional<QJsonObject>> answers(3 * perSpan);
    const int added = workspace.digestCounts().added;
    for (int k = 0; k < 3 * perSpan; ++k)
        tools.handle(message(QStringLiteral("tools/call"),
                             {{QStringLiteral("name"), QStringLiteral("get_summary")},
                              {QStringLiteral("arguments"), spans[k % 3]}},
                             k + 1),
                     [&, k](const std::optional<QJsonObject>& a) { answers[std::size_t(k)] = a; });
    ASSERT_TRUE(workspace.reading()) << "the calls wait for the digests";
    const auto answered = [&] { return std::count_if(answers.begin(), answers.end(), [](const auto& a) { return bool(a); }); };
    // Each turn of the loop adds up the totals of one span at most.
    QTimer wake;
    wake.start(5);
    for (int turn = 0; turn < 100000 && answered() < 3 * perSpan; ++turn) {
        const int before = workspace.digestCounts().added;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ASSERT_LE(workspace.digestCounts().added - before, 1) << "totals added up twice in one turn";
    }
    ASSERT_EQ(answered(), 3 * perSpan);
    EXPECT_EQ(workspace.digestCounts().added - added, 3) << "once for each span";
    for (int k = 0; k < 3 * perSpan; ++k) {
        const QJsonObject result = answers[std::size_t(k)]->value(QStringLiteral("result")).toObject();
        EXPECT_FALSE(result.value(QStringLiteral("isError")).toBool()) << k;
        EXPECT_EQ(result, answers[std::size_t(k % 3)]->value(QStringLiteral("result")).toObject()) << k;
    }
    const QJsonObject wide = answers[0]->value(QStringLiteral("result")).toObject()
                                 .value(QStringLiteral("structuredContent")).toObject();
    EXPECT_EQ(wide.value(QStringLiteral("active_minutes")).toInteger(), (6000 - 6000 / 50) * 290 / 60);
}

// Assignments applied at once take turns: one slice, then the event loop,
// then one slice of any, so the loop never waits for a slice of each.
TEST_F(MCPToolsTest, AssignmentsAppliedAtOnceTakeTurnsSliceBySlice) {
    const std::int64_t karvel = addProject(QStringLiteral("Karvel"));
    const std::int64_t wanted = fill(30000, 150);
    const QString byTool = QStringLiteral("project_id = %1 AND source = 'manual'").arg(karvel);
    std::vector<std::int64_t> seen;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] { seen.push_back(assigned(byTool)); });
    turns.start(0);
    int answers = 0;
    const auto answered = [&](const std::optional<QJsonObject>&) { ++answers; };
    constexpr int calls = 6;  // each about 35 days, three slices
    for (int k = 0; k < calls; ++k) {
        const QDate from = QDate(2024, 12, 1).addDays(35 * k);
        applyToKarvel(from.toString(Qt::ISODate) + QStringLiteral("T00:00"),
                      from.addDays(35).toString(Qt::ISODate) + QStringLiteral("T00:00"), answered);
    }
    turnUntil([&] { return answers == calls; });
    turns.stop();
    ASSERT_EQ(answers, calls);
    EXPECT_EQ(assigned(byTool), wanted);
    std::int64_t most = 0;
    for (std::size_t i = 1; i < seen.size(); ++i)
        most = std::max(most, seen[i] - seen[i - 1]);
    EXPECT_LE(most, std::int64_t(Catalog::sliceIds)) << "more than one slice between two turns of the loop";
}

// A write that fails midway keeps the slices before it and says how far it went.
TEST_F(MCPToolsTest, AnAssignmentCutMidwaySaysHowFarItWent) {
    addProject(QStringLiteral("Karvel"));
    const std::int64_t wanted = fill(6000, 60);
    const std::int64_t last = temp.db().query(QStringLiteral("SELECT MAX(id) FROM activity WHERE kind = 'app'"), {},
                                              [](const Row& r) { return r.int64(0); }).front();
    bool refused = false;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (refused || assigned(QStringLiteral("1")) == 0)
            return;
        refused = true;
        temp.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON assignment WHEN NEW.activity_id = %1 "
                                         "BEGIN SELECT RAISE(ABORT, 'disque plein'); END").arg(last));
    });
    turns.start(0);
    std::optional<QJsonObject> answer;
    applyToKarvel(QStringLiteral("2024-01-01T00:00"), QStringLiteral("2026-01-01T00:00"),
                  [&](const std::optional<QJsonObject>& a) { answer = a; });
    turnUntil([&] { return answer.has_value(); });
    turns.stop();
    ASSERT_TRUE(refused);
    ASSERT_TRUE(answer);
    const QJsonObject result = answer->value(QStringLiteral("result")).toObject();
    EXPECT_TRUE(result.value(QStringLiteral("isError")).toBool());
    const std::int64_t written = assigned(QStringLiteral("1"));
    EXPECT_GT(written, 0);
    EXPECT_LT(written, wanted);
    EXPECT_EQ(result.value(QStringLiteral("content")).toArray().first().toObject().value(QStringLiteral("text")).toString(),
              MCPTools::interruptedText(std::size_t(written), std::size_t(wanted)));
    const QJsonObject structured = result.value(QStringLiteral("structuredContent")).toObject();
    EXPECT_EQ(structured.value(QStringLiteral("applied")), QJsonValue(false));
    EXPECT_EQ(structured.value(QStringLiteral("activities")).toInteger(), wanted);
}

// An assignment applied over a long history while a worker's long read keeps
// the log from being copied into the file: the program's connection never
// copies it itself, neither between the slices nor at the recorder's next
// commit once the read is over (the copy of a log that long held the main
// thread most of a second, waiting on the disk).
class AssignmentWrites : public WithFileWrites, public MCPToolsTest {
protected:
    ~AssignmentWrites() override { QThreadPool::globalInstance()->waitForDone(); }
};

TEST_F(AssignmentWrites, theProgramsConnectionNeverCopiesTheLog) {
    addProject(QStringLiteral("Karvel"));
    const std::int64_t wanted = fill(80000, 150);
    Database reader(temp.path(), Database::ReadOnly{});
    reader.execute(QStringLiteral("BEGIN"));
    reader.forEachRow(QStringLiteral("SELECT COUNT(*) FROM assignment"), {}, [](const Row&) {});
    const Qt::HANDLE here = QThread::currentThreadId();
    writes.clear();

    std::optional<QJsonObject> answer;
    applyToKarvel(QStringLiteral("0001-01-01T00:00"), QStringLiteral("9999-12-31T23:59"),
                  [&](const std::optional<QJsonObject>& a) { answer = a; });
    turnUntil([&] { return answer.has_value(); });
    ASSERT_TRUE(answer);
    const QJsonObject result = answer->value(QStringLiteral("result")).toObject();
    ASSERT_FALSE(result.value(QStringLiteral("isError")).toBool());
    EXPECT_EQ(result.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("activities")).toInteger(),
              wanted);
    QThreadPool::globalInstance()->waitForDone();
    const std::optional<Database::Checkpoint> held = Database::checkpoint(temp.path());
    ASSERT_TRUE(held);
    ASSERT_GT(held->logFrames - held->copiedFrames, 1000) << "the read kept a long log uncopied";

    // The read ends; the recorder writes its next row.
    reader.execute(QStringLiteral("COMMIT"));
    add(activity(clock.now(), clock.now() + 5, QStringLiteral("Firefox"), QStringLiteral("Docs")));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(writes.count(FileWrites::File::database, false, here), 0) << "the log was copied on the main thread";
    EXPECT_EQ(writes.count(FileWrites::File::database, true, here), 0);
    EXPECT_GT(writes.count(FileWrites::File::database, false, here, false), 0) << "nothing was copied aside";
}

// The answer of an interrupted assignment: French agrees with the activities
// changed (0 and 1 singular), English with the activities asked for.
TEST(ToolTexts, interruptedAssignmentIsSingularOrPluralInBothLanguages) {
    struct Case {
        const char* language;
        std::size_t written, total;
        const char* text;
    };
    const QString before = L10n::language();
    for (const Case& c : std::vector<Case>{
             {"fr", 0, 1, "Affectation interrompue\u202f: 0 activité sur 1 modifiée."},
             {"fr", 1, 2, "Affectation interrompue\u202f: 1 activité sur 2 modifiée."},
             {"fr", 2, 3, "Affectation interrompue\u202f: 2 activités sur 3 modifiées."},
             {"en", 0, 1, "Assignment interrupted: 0 of 1 activity changed."},
             {"en", 1, 2, "Assignment interrupted: 1 of 2 activities changed."},
             {"en", 2, 3, "Assignment interrupted: 2 of 3 activities changed."}}) {
        L10n::setLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(MCPTools::interruptedText(c.written, c.total), QString::fromUtf8(c.text))
            << c.language << " " << c.written;
    }
    L10n::setLanguage(before);
}
