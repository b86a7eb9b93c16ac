#include "automation/MCPTools.h"

#include "automation/MCPServer.h"
#include "automation/TextRules.h"
#include "automation/URLCommands.h"
#include "classification/Catalog.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "platform/ThreadPriority.h"
#include "storage/Database.h"
#include "storage/DatabaseError.h"
#include "storage/Format.h"
#include "storage/L10n.h"
#include "storage/ProjectStore.h"
#include "timeline/BlockStyle.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

QString pick(const char* french, const char* english) {
    return L10n::isEnglish() ? QString::fromUtf8(english) : QString::fromUtf8(french);
}

[[noreturn]] void fail(const QString& message) { throw MCPTools::ToolError{message}; }

std::optional<QString> text(const QJsonObject& arguments, const QString& key) {
    const QJsonValue v = arguments.value(key);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// A whole number that fits 64 bits; a fraction, a text or anything else is none.
std::optional<qint64> integer(const QJsonValue& v) {
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return std::nullopt;
    const qint64 a = v.toInteger(0), b = v.toInteger(1);
    return a == b ? std::optional<qint64>(a) : std::nullopt;
}

std::optional<qint64> integer(const QJsonObject& arguments, const QString& key) { return integer(arguments.value(key)); }

std::optional<bool> boolean(const QJsonObject& arguments, const QString& key) {
    const QJsonValue v = arguments.value(key);
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

QJsonValue orNull(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); }

double units(std::int64_t cents) { return double(cents) / 100.0; }

QString noProject() { return pick("Sans projet", "No project"); }

// The plain text of an argument as the failure messages show it.
QString shown(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        if (const auto i = integer(value))
            return QString::number(*i);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isNull())
        return QStringLiteral("null");
    return QString::fromUtf8(QJsonDocument(value.isArray() ? QJsonDocument(value.toArray())
                                                           : QJsonDocument(value.toObject()))
                                 .toJson(QJsonDocument::Compact));
}

QJsonObject property(const QString& type, const char* french, const char* english) {
    return {{QStringLiteral("type"), type}, {QStringLiteral("description"), pick(french, english)}};
}

QJsonObject tool(const QString& name, const char* french, const char* english, const QJsonObject& properties,
                 const QStringList& required) {
    QJsonArray names;
    for (const QString& r : required)
        names.append(r);
    return {{QStringLiteral("name"), name},
            {QStringLiteral("description"), pick(french, english)},
            {QStringLiteral("inputSchema"),
             QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                         {QStringLiteral("properties"), properties},
                         {QStringLiteral("required"), names},
                         {QStringLiteral("additionalProperties"), false}}}};
}

QString pretty(const QJsonObject& object) {
    QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented).replace("/", "\\/");
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

}

MCPTools::MCPTools(Workspace& workspace, ProjectStore& projects, Catalog& catalog, FocusController* focus)
    : workspace_(workspace), projects_(projects), catalog_(catalog), focus_(focus), home_(std::make_unique<QObject>()),
      stop_(std::make_shared<std::atomic<bool>>(false)) {}

MCPTools::~MCPTools() {
    // The reads stop between two days or statements; none outlives the stores.
    waiting_.clear();
    *stop_ = true;
    for (const QPointer<QThread>& worker : workers_)
        if (worker)
            worker->wait();
}

int MCPTools::reading() const {
    int n = int(waiting_.size());
    for (const QPointer<QThread>& worker : workers_)
        if (worker && !worker->isFinished())
            ++n;
    return n;
}

namespace {

QJsonObject answered(const QJsonValue& id, const QJsonObject& result) {
    return QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("result"), result}};
}

QJsonObject toolAnswer(const QJsonValue& id, const QJsonObject& result) {
    return answered(id, {{QStringLiteral("content"),
                          QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                                 {QStringLiteral("text"), pretty(result)}}}},
                         {QStringLiteral("structuredContent"), result},
                         {QStringLiteral("isError"), false}});
}

QJsonObject toolFailure(const QJsonValue& id, const MCPTools::ToolError& e) {
    QJsonObject result{{QStringLiteral("content"),
                        QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                               {QStringLiteral("text"), e.message}}}},
                       {QStringLiteral("isError"), true}};
    if (e.details)
        result.insert(QStringLiteral("structuredContent"), *e.details);
    return answered(id, result);
}

QString readFailure(const QString& error) { return pick("Lecture impossible : ", "Reading failed: ") + error; }

// A read that failed would give silently short totals: the tool reports it instead.
void requireRead(const Workspace& workspace) {
    if (const auto& failure = workspace.readError())
        fail(readFailure(*failure));
}

}

std::optional<QJsonObject> MCPTools::handle(const QJsonObject& message) {
    // A message without an id is a notification, which gets no answer at all.
    if (!message.contains(QStringLiteral("id")))
        return std::nullopt;
    const QJsonValue id = message.value(QStringLiteral("id"));
    const QJsonValue methodValue = message.value(QStringLiteral("method"));
    const QString method = methodValue.isString() ? methodValue.toString() : QString();
    const QJsonValue paramsValue = message.value(QStringLiteral("params"));
    const QJsonObject params = paramsValue.isObject() ? paramsValue.toObject() : QJsonObject();

    if (method == QLatin1String("initialize")) {
        const QJsonValue version = params.value(QStringLiteral("protocolVersion"));
        return answered(id, {{QStringLiteral("protocolVersion"),
                              version.isString() ? version.toString() : QStringLiteral("2025-06-18")},
                             {QStringLiteral("capabilities"),
                              QJsonObject{{QStringLiteral("tools"), QJsonObject{{QStringLiteral("listChanged"), false}}}}},
                             {QStringLiteral("serverInfo"),
                              QJsonObject{{QStringLiteral("name"), QStringLiteral("orvalie")},
                                          {QStringLiteral("title"), QStringLiteral("Orvalie")},
                                          {QStringLiteral("version"), QStringLiteral("0.1")}}},
                             {QStringLiteral("instructions"), instructions()}});
    }
    if (method == QLatin1String("ping"))
        return answered(id, {});
    if (method == QLatin1String("tools/list"))
        return answered(id, {{QStringLiteral("tools"), definitions()}});
    if (method == QLatin1String("tools/call")) {
        const QJsonValue nameValue = params.value(QStringLiteral("name"));
        const QJsonValue argumentsValue = params.value(QStringLiteral("arguments"));
        const QString name = nameValue.isString() ? nameValue.toString() : QString();
        const QJsonObject arguments = argumentsValue.isObject() ? argumentsValue.toObject() : QJsonObject();
        try {
            return toolAnswer(id, call(name, arguments));
        } catch (const ToolError& e) {
            return toolFailure(id, e);
        }
    }
    return MCPServer::error(id, -32601, pick("Méthode inconnue : ", "Unknown method: ") + method);
}

void MCPTools::handle(const QJsonObject& message, Reply reply) {
    const QJsonObject params = message.value(QStringLiteral("params")).toObject();
    if (message.contains(QStringLiteral("id")) && message.value(QStringLiteral("method")) == QLatin1String("tools/call")) {
        const QJsonValue id = message.value(QStringLiteral("id"));
        const QJsonValue nameValue = params.value(QStringLiteral("name"));
        const QJsonValue argumentsValue = params.value(QStringLiteral("arguments"));
        const QString name = nameValue.isString() ? nameValue.toString() : QString();
        const QJsonObject arguments = argumentsValue.isObject() ? argumentsValue.toObject() : QJsonObject();
        try {
            if (defer(id, name, arguments, reply))
                return;
        } catch (const ToolError& e) {
            reply(toolFailure(id, e));
            return;
        }
    }
    reply(handle(message));
}

void MCPTools::runOnWorker(std::function<std::function<void()>()> work) {
    waiting_.push_back(std::move(work));
    startWaiting();
}

int MCPTools::readersAtOnce() { return std::clamp(QThread::idealThreadCount() - 1, 1, 4); }

void MCPTools::startWaiting() {
    std::erase_if(workers_, [](const QPointer<QThread>& w) { return !w || w->isFinished(); });
    QObject* home = home_.get();
    while (!waiting_.empty() && int(workers_.size()) < readersAtOnce()) {
        std::function<std::function<void()>()> work = std::move(waiting_.front());
        waiting_.pop_front();
        QThread* worker = QThread::create([home, work = std::move(work)] {
            ThreadPriority::background();
            std::function<void()> then = work();
            // Queued to this thread; an event for a deleted object is never delivered.
            QMetaObject::invokeMethod(home, std::move(then), Qt::QueuedConnection);
        });
        QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        // The next call waiting reads once this one is done.
        QObject::connect(worker, &QThread::finished, home, [this] { startWaiting(); }, Qt::QueuedConnection);
        workers_.emplace_back(worker);
        worker->start(QThread::LowPriority);
    }
}

bool MCPTools::defer(const QJsonValue& id, const QString& name, const QJsonObject& arguments, const Reply& reply) {
    const QPointer<QObject> home(home_.get());
    if (name == QLatin1String("get_summary")) {
        // The day digests give the totals; the days they lack are read on a worker.
        const auto [start, end] = period(arguments);
        workspace_.requestTotals(start, end, [this, home, id, reply, start = start, end = end](const SpanTotals& t) {
            if (!home)
                return;
            try {
                requireRead(workspace_);
                reply(toolAnswer(id, summaryOf(t, start, end)));
            } catch (const ToolError& e) {
                reply(toolFailure(id, e));
            }
        });
        return true;
    }
    if (name == QLatin1String("search_activity")) {
        const QString query = searchQuery(arguments);
        const auto [from, to] = searchSpan(arguments);
        auto read = workspace_.searchRead(query, from, to);
        if (!read)
            return false;
        runOnWorker([this, id, reply, arguments, stop = stop_, read = std::move(*read)]() -> std::function<void()> {
            std::vector<Classified> found;
            std::optional<QString> error;
            try {
                Database db(read.path, Database::ReadOnly{});
                db.stopWhen(stop.get());
                found = read.items(db);
            } catch (const DatabaseError& e) {
                error = e.description();
            }
            auto kept = std::make_shared<std::vector<Classified>>(std::move(found));
            return [this, id, reply, arguments, kept, error] {
                workspace_.searched(error);
                if (error)
                    reply(toolFailure(id, ToolError{readFailure(*error)}));
                else
                    reply(toolAnswer(id, searchResult(arguments, *kept)));
            };
        });
        return true;
    }
    if (name == QLatin1String("assign_time")) {
        const Assignment a = assignment(arguments);
        auto read = workspace_.spanRead(a.from, a.to);
        if (!read)
            return false;
        auto span = std::make_shared<Workspace::SpanRead>(std::move(*read));
        runOnWorker([this, id, reply, a, span, stop = stop_]() -> std::function<void()> {
            // The items are counted here: a range over the whole history may hold a million.
            auto tally = std::make_shared<Tally>();
            std::optional<QString> error;
            try {
                Database db(span->path, Database::ReadOnly{});
                db.execute(QStringLiteral("BEGIN"));
                *tally = Tally::of(a, span->items(db, stop.get()));
                db.execute(QStringLiteral("COMMIT"));
            } catch (const DatabaseError& e) {
                error = e.description();
            }
            return [this, id, reply, a, span, tally, error] {
                workspace_.keep(std::move(*span));
                if (error) {
                    reply(toolFailure(id, ToolError{readFailure(*error)}));
                    return;
                }
                const QJsonObject answer = impact(a, *tally);
                if (a.dryRun)
                    reply(toolAnswer(id, answer));
                else
                    applyInSlices(id, a, std::move(tally->ids), answer, reply);
            };
        });
        return true;
    }
    return false;
}

QJsonObject MCPTools::call(const QString& name, const QJsonObject& arguments) {
    if (name == QLatin1String("get_summary"))
        return summary(arguments);
    if (name == QLatin1String("get_timeline"))
        return timeline(arguments);
    if (name == QLatin1String("search_activity"))
        return search(arguments);
    if (name == QLatin1String("list_projects"))
        return listProjects();
    if (name == QLatin1String("get_active_project"))
        return active();
    if (name == QLatin1String("set_active_project"))
        return setActive(arguments);
    if (name == QLatin1String("stop_active_project"))
        return stopActive();
    if (name == QLatin1String("assign_time"))
        return assign(arguments);
    if (name == QLatin1String("start_focus"))
        return startFocus(arguments);
    fail(pick("Outil inconnu : ", "Unknown tool: ") + name);
}

QString MCPTools::instructions() {
    const QString currency = Format::currency();
    if (L10n::isEnglish())
        return QStringLiteral("Orvalie tracks the user's work time on their computer (apps, windows, sites) and links it "
                              "to clients and projects. Durations in minutes, amounts excluding tax in ") +
               currency +
               QStringLiteral(" (fields amount_eur and rate_eur, historical names). Dates as YYYY-MM-DD, local time. "
                              "Before reassigning time, call assign_time with dry_run=true and show the impact.");
    return QStringLiteral("Orvalie suit le temps de travail de l'utilisateur sur son ordinateur (applis, fenêtres, "
                          "sites) et le rattache à des clients et projets. Durées en minutes, montants hors taxes dans "
                          "la devise ") +
           currency +
           QStringLiteral(" (champs amount_eur et rate_eur, noms historiques). Dates au format AAAA-MM-JJ, heures "
                          "locales. Avant de reclasser du temps, appelez assign_time avec dry_run=true et montrez "
                          "l'impact.");
}

QJsonArray MCPTools::definitions() {
    const QString string = QStringLiteral("string"), integerType = QStringLiteral("integer");
    QJsonObject ids = property(QStringLiteral("array"), "Identifiants d'activités (voir get_timeline).",
                               "Activity ids (see get_timeline).");
    ids.insert(QStringLiteral("items"), QJsonObject{{QStringLiteral("type"), integerType}});
    return {
        tool(QStringLiteral("get_summary"),
             "Résumé du temps sur une période : temps actif, facturable, montant HT, par projet et par catégorie.",
             "Time summary over a period: active and billable time, amount excluding tax, by project and by category.",
             {{QStringLiteral("period"),
               property(string,
                        "today, yesterday, week (semaine en cours), last_week, month (mois en cours) ou last_month. "
                        "Ignoré si from est donné.",
                        "today, yesterday, week (current week), last_week, month (current month) or last_month. "
                        "Ignored when from is given.")},
              {QStringLiteral("from"), property(string, "Premier jour (AAAA-MM-JJ).", "First day (YYYY-MM-DD).")},
              {QStringLiteral("to"),
               property(string, "Dernier jour inclus (AAAA-MM-JJ).", "Last day, included (YYYY-MM-DD).")}},
             {}),
        tool(QStringLiteral("get_timeline"),
             "Blocs de temps d'une journée (heures, projet, catégorie, applis et sites, note, ids d'activités).",
             "Time blocks of a day (hours, project, category, apps and sites, note, activity ids).",
             {{QStringLiteral("date"),
               property(string, "Jour (AAAA-MM-JJ), aujourd'hui par défaut.", "Day (YYYY-MM-DD), today by default.")}},
             {}),
        tool(QStringLiteral("search_activity"), "Cherche du temps par appli, titre de fenêtre, site ou document.",
             "Finds time by app, window title, site or document.",
             {{QStringLiteral("query"), property(string, "Texte cherché, ex. « Karvel ».", "Text to find, e.g. \"Varnock\".")},
              {QStringLiteral("days"), property(integerType, "Nombre de jours en arrière (30 par défaut).",
                                                "Number of days back (30 by default).")}},
             {QStringLiteral("query")}),
        tool(QStringLiteral("list_projects"), "Liste les clients et projets (tarif, facturable, archivé).",
             "Lists clients and projects (rate, billable, archived).", {}, {}),
        tool(QStringLiteral("get_active_project"), "Le projet « Je travaille pour… » en cours, s'il y en a un.",
             "The current \"Working on…\" project, if any.", {}, {}),
        tool(QStringLiteral("set_active_project"),
             "Choisit le projet pour lequel tout le temps suivant est noté (jusqu'à minuit ou un changement).",
             "Picks the project all upcoming time is recorded for (until midnight or a change).",
             {{QStringLiteral("project"), property(string, "Nom (ou « client › projet ») ou identifiant du projet.",
                                                   "Name (or \"client › project\") or id of the project.")},
              {QStringLiteral("note"), property(string, "Sur quoi, facultatif.", "Doing what, optional.")}},
             {QStringLiteral("project")}),
        tool(QStringLiteral("stop_active_project"), "Revient au classement automatique par les règles.",
             "Goes back to automatic classification by the rules.", {}, {}),
        tool(QStringLiteral("assign_time"),
             "Rattache du temps enregistré à un projet (correction manuelle). Utilisez d'abord dry_run=true.",
             "Assigns recorded time to a project (manual correction). Use dry_run=true first.",
             {{QStringLiteral("project"), property(string, "Nom ou identifiant du projet ; « none » pour retirer le projet.",
                                                   "Name or id of the project; \"none\" to remove the project.")},
              {QStringLiteral("activity_ids"), ids},
              {QStringLiteral("from"), property(string, "Début de plage (AAAA-MM-JJTHH:MM, heure locale).",
                                                "Start of the range (YYYY-MM-DDTHH:MM, local time).")},
              {QStringLiteral("to"),
               property(string, "Fin de plage (AAAA-MM-JJTHH:MM).", "End of the range (YYYY-MM-DDTHH:MM).")},
              {QStringLiteral("dry_run"),
               property(QStringLiteral("boolean"), "true (par défaut) : renvoie l'impact sans rien modifier.",
                        "true (default): returns the impact without changing anything.")}},
             {QStringLiteral("project")}),
        tool(QStringLiteral("start_focus"), "Démarre une session de concentration.", "Starts a focus session.",
             {{QStringLiteral("minutes"), property(integerType, "Durée (25 par défaut ; 0 = libre).",
                                                   "Length (25 by default; 0 = open-ended).")},
              {QStringLiteral("project"), property(string, "Projet facultatif.", "Optional project.")}},
             {}),
    };
}

QString MCPTools::label(const Project& project) const { return URLCommands::label(project, projects_); }

std::int64_t MCPTools::minutes(double seconds) {
    if (!std::isfinite(seconds))
        return 0;
    // Far beyond any history; keeps the conversion defined.
    const double m = std::clamp(seconds / 60.0, -1e15, 1e15);
    return static_cast<std::int64_t>(std::llround(m));
}

QString MCPTools::dayText(double time) {
    const QDate d = Format::calendar().day(time);
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

double MCPTools::parseDay(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto m = shape.match(text);
    const QDate d = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    if (!d.isValid())
        fail(pick("Date invalide : ", "Invalid date: ") + text + pick(" (AAAA-MM-JJ)", " (YYYY-MM-DD)"));
    return Format::calendar().startOfDay(d);
}

double MCPTools::parseDateTime(const QString& text) {
    // An internet date and time: seconds and a zone designator are both required.
    static const QRegularExpression internet(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    if (internet.match(text).hasMatch()) {
        const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
        if (dt.isValid())
            return double(dt.toMSecsSinceEpoch()) / 1000.0;
    }
    static const QRegularExpression local(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:T(\\d{2}):(\\d{2})(?::(\\d{2}))?| (\\d{2}):(\\d{2}))$"));
    const auto m = local.match(text);
    if (m.hasMatch()) {
        const bool spaced = m.capturedLength(7) > 0;
        const int hour = m.captured(spaced ? 7 : 4).toInt(), minute = m.captured(spaced ? 8 : 5).toInt();
        const int second = m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0;
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (d.isValid() && QTime::isValid(hour, minute, second))
            return Format::calendar().date(d.year(), d.month(), d.day(), hour, minute, second);
    }
    fail(pick("Date et heure invalides : ", "Invalid date and time: ") + text +
         pick(" (AAAA-MM-JJTHH:MM)", " (YYYY-MM-DDTHH:MM)"));
}

// The timeline's own title, in the program's language.
QString MCPTools::blockTitle(const Block& block) { return BlockStyle::title(block); }

std::pair<double, double> MCPTools::period(const QJsonObject& arguments) const {
    const ProgramCalendar cal = Format::calendar();
    const double today = cal.startOfDay(Clock::shared().now());
    const double tomorrow = cal.addDays(today, 1);
    if (const auto from = text(arguments, QStringLiteral("from"))) {
        const double start = parseDay(*from);
        const auto to = text(arguments, QStringLiteral("to"));
        const double last = to ? parseDay(*to) : today;
        return {start, cal.addDays(last, 1)};
    }
    const QString keyword = text(arguments, QStringLiteral("period")).value_or(QStringLiteral("today"));
    const double week = cal.startOfWeek(today), month = cal.startOfMonth(today);
    if (keyword == QLatin1String("today"))
        return {today, tomorrow};
    if (keyword == QLatin1String("yesterday"))
        return {cal.addDays(today, -1), today};
    if (keyword == QLatin1String("week"))
        return {week, tomorrow};
    if (keyword == QLatin1String("last_week"))
        return {cal.addDays(week, -7), week};
    if (keyword == QLatin1String("month"))
        return {month, tomorrow};
    if (keyword == QLatin1String("last_month"))
        return {cal.addMonths(month, -1), month};
    fail(pick("Période inconnue : ", "Unknown period: ") + keyword);
}


QJsonObject MCPTools::summary(const QJsonObject& arguments) {
    const auto [start, end] = period(arguments);
    const SpanTotals totals = workspace_.totals(start, end);
    requireRead(workspace_);
    return summaryOf(totals, start, end);
}

QJsonObject MCPTools::summaryOf(const SpanTotals& s, double start, double end) const {
    QJsonArray byProject, byCategory;
    double unassigned = 0;
    for (const ProjectTotal& t : s.byProject) {
        if (!t.project)
            unassigned = t.seconds;
        byProject.append(QJsonObject{
            {QStringLiteral("project"), t.project ? label(*t.project) : noProject()},
            {QStringLiteral("project_id"), t.project ? QJsonValue(qint64(t.project->id)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("minutes"), qint64(minutes(t.seconds))},
            {QStringLiteral("amount_eur"), units(t.amountCents)}});
    }
    for (const CategoryTotal& t : s.byCategory)
        byCategory.append(QJsonObject{
            {QStringLiteral("category"), t.category ? Catalog::displayName(*t.category) : pick("Non classé", "Uncategorized")},
            {QStringLiteral("minutes"), qint64(minutes(t.seconds))}});
    return {{QStringLiteral("from"), dayText(start)},
            {QStringLiteral("to"), dayText(end - 1)},
            {QStringLiteral("active_minutes"), qint64(minutes(s.active))},
            {QStringLiteral("billable_minutes"), qint64(minutes(s.billable))},
            {QStringLiteral("distraction_minutes"), qint64(minutes(s.distraction))},
            {QStringLiteral("unassigned_minutes"), qint64(minutes(unassigned))},
            {QStringLiteral("amount_eur"), units(s.amountCents)},
            {QStringLiteral("by_project"), byProject},
            {QStringLiteral("by_category"), byCategory}};
}

QJsonObject MCPTools::timeline(const QJsonObject& arguments) {
    const auto date = text(arguments, QStringLiteral("date"));
    const double day = date ? parseDay(*date) : Format::calendar().startOfDay(Clock::shared().now());
    const std::vector<Classified> items = workspace_.day(day);
    requireRead(workspace_);
    QJsonArray blocks;
    for (const Block& b : Insights::blocks(items)) {
        const Classified* first = b.items.empty() ? nullptr : &b.items.front();
        std::optional<QString> note;
        for (const Classified& i : b.items)
            if (i.note) {
                note = i.note;
                break;
            }
        QJsonArray labels, ids;
        const std::vector<LabelTotal> totals = b.labels();
        for (std::size_t i = 0; i < totals.size() && i < 5; ++i)
            labels.append(totals[i].label + QStringLiteral(" (") + QString::number(minutes(totals[i].seconds)) +
                          QStringLiteral(" min)"));
        for (std::int64_t id : b.activityIDs())
            ids.append(qint64(id));
        blocks.append(QJsonObject{
            {QStringLiteral("start"), Format::clockTime(b.start())},
            {QStringLiteral("end"), Format::clockTime(b.end())},
            {QStringLiteral("minutes"), qint64(minutes(b.seconds()))},
            {QStringLiteral("kind"), first ? Activity::rawValue(first->activity.kind) : QStringLiteral("app")},
            {QStringLiteral("title"), blockTitle(b)},
            {QStringLiteral("project"), orNull(first && first->project ? std::optional(label(*first->project)) : std::nullopt)},
            {QStringLiteral("category"),
             orNull(first && first->category ? std::optional(Catalog::displayName(*first->category)) : std::nullopt)},
            {QStringLiteral("note"), orNull(note)},
            {QStringLiteral("manual"), b.manual()},
            {QStringLiteral("apps_and_sites"), labels},
            {QStringLiteral("activity_ids"), ids}});
    }
    return {{QStringLiteral("date"), dayText(day)}, {QStringLiteral("blocks"), blocks}};
}

QString MCPTools::searchQuery(const QJsonObject& arguments) const {
    const auto query = text(arguments, QStringLiteral("query"));
    static const QRegularExpression spacesAndTabs(QStringLiteral("^[ \\t]*$"));
    if (!query || spacesAndTabs.match(*query).hasMatch())
        fail(pick("Paramètre « query » manquant.", "Missing \"query\" parameter."));
    if (query->size() > maxQueryLength)
        fail(pick("Texte cherché trop long : %1 caractères au plus.", "Search text too long: %1 characters at most.")
                 .arg(maxQueryLength));
    return *query;
}

std::pair<double, double> MCPTools::searchSpan(const QJsonObject& arguments) const {
    const std::int64_t days = integer(arguments, QStringLiteral("days")).value_or(30);
    // Bounded before the calendar sees it: a century back is more than any history.
    const std::int64_t back = std::clamp<std::int64_t>(days, 1, maxSearchDays);
    const double now = Clock::shared().now();
    return {Format::calendar().addDays(now, -back), now};
}

QJsonObject MCPTools::search(const QJsonObject& arguments) {
    const QString query = searchQuery(arguments);
    const auto [from, to] = searchSpan(arguments);
    const std::vector<Classified> found = workspace_.search(query, from, to);
    requireRead(workspace_);
    return searchResult(arguments, found);
}

QJsonObject MCPTools::searchResult(const QJsonObject& arguments, const std::vector<Classified>& found) const {
    const QString query = arguments.value(QStringLiteral("query")).toString();
    const std::int64_t days = integer(arguments, QStringLiteral("days")).value_or(30);
    struct Group {
        QString key;
        QString app;
        std::optional<QString> project;
        double minutes = 0;
    };
    std::vector<Group> groups;
    QHash<QString, std::size_t> index;
    double total = 0;
    QJsonArray ids;
    for (const Classified& item : found) {
        const Activity& a = item.activity;
        const double seconds = Insights::seconds(item);
        total += seconds;
        ids.append(qint64(a.id));
        const QString key = a.title && !a.title->isEmpty()     ? *a.title
                            : a.domain && !a.domain->isEmpty() ? *a.domain
                                                               : a.appName;
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            it = index.insert(key, groups.size());
            groups.push_back({key, a.appName, item.project ? std::optional(label(*item.project)) : std::nullopt, 0});
        }
        groups[*it].minutes += seconds / 60.0;
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.minutes > b.minutes; });
    QJsonArray matches;
    for (std::size_t i = 0; i < groups.size() && i < 30; ++i)
        matches.append(QJsonObject{{QStringLiteral("title"), groups[i].key},
                                   {QStringLiteral("app"), groups[i].app},
                                   {QStringLiteral("minutes"), qint64(minutes(groups[i].minutes * 60.0))},
                                   {QStringLiteral("project"), orNull(groups[i].project)}});
    return {{QStringLiteral("query"), query},
            {QStringLiteral("days"), qint64(days)},
            {QStringLiteral("total_minutes"), qint64(minutes(total))},
            {QStringLiteral("activity_ids"), ids},
            {QStringLiteral("matches"), matches}};
}

QJsonObject MCPTools::describe(const Project& project) const {
    const std::optional<Client> client = projects_.client(project.clientID);
    return {{QStringLiteral("id"), qint64(project.id)},
            {QStringLiteral("name"), project.name},
            {QStringLiteral("client"), orNull(client ? std::optional(client->name) : std::nullopt)},
            {QStringLiteral("billable"), project.billable},
            {QStringLiteral("rate_kind"),
             project.rateKind == Project::RateKind::day ? QStringLiteral("day") : QStringLiteral("hour")},
            {QStringLiteral("rate_eur"), units(project.rateCents)},
            {QStringLiteral("archived"), project.archived}};
}

QJsonObject MCPTools::listProjects() {
    QJsonArray list;
    for (const Project& p : projects_.projects())
        list.append(describe(p));
    return {{QStringLiteral("projects"), list}};
}

QJsonObject MCPTools::active() const {
    const std::optional<Project> project = projects_.activeProject();
    if (!project)
        return {{QStringLiteral("active"), false}};
    const std::optional<double> since = projects_.activeSince();
    return {{QStringLiteral("active"), true},
            {QStringLiteral("project"), label(*project)},
            {QStringLiteral("project_id"), qint64(project->id)},
            {QStringLiteral("since"), orNull(since ? std::optional(Format::clockTime(*since)) : std::nullopt)},
            {QStringLiteral("note"), orNull(projects_.activeNote())}};
}

Project MCPTools::findProject(const std::optional<QJsonValue>& value) const {
    const auto byID = [&](qint64 id) -> std::optional<Project> {
        for (const Project& p : projects_.projects())
            if (p.id == id)
                return p;
        return std::nullopt;
    };
    std::optional<Project> found;
    if (value) {
        if (const auto id = integer(*value)) {
            found = byID(*id);
        } else if (value->isString()) {
            if (const auto id = TextRules::decimal64(value->toString()))
                found = byID(*id);
            if (!found)
                found = URLCommands::find(value->toString(), projects_);
        }
    }
    if (!found)
        fail(pick("Projet introuvable : ", "Project not found: ") + (value ? shown(*value) : QStringLiteral("—")) +
             pick(". Voir list_projects.", ". See list_projects."));
    return *found;
}

std::pair<double, double> MCPTools::range() {
    const ProgramCalendar cal = Format::calendar();
    const double now = Clock::shared().now();
    return {cal.addDays(now, -400), cal.addDays(now, 1)};
}

namespace {
std::optional<QJsonValue> argument(const QJsonObject& arguments, const QString& key) {
    return arguments.contains(key) ? std::optional(arguments.value(key)) : std::nullopt;
}
}

QJsonObject MCPTools::setActive(const QJsonObject& arguments) {
    const Project project = findProject(argument(arguments, QStringLiteral("project")));
    // Found by its id, an archived project could be chosen but never be active.
    if (project.archived)
        fail(pick("Projet archivé : ", "Archived project: ") + label(project) +
             pick(". Il ne peut pas être le projet actif.", ". It cannot be the active project."));
    projects_.setActive(project);
    if (const auto note = text(arguments, QStringLiteral("note")))
        projects_.setActiveNote(*note);
    return active();
}

QJsonObject MCPTools::stopActive() {
    projects_.setActive(std::nullopt);
    return active();
}

QJsonObject MCPTools::startFocus(const QJsonObject& arguments) {
    if (!focus_)
        fail(pick("Le focus n'est pas disponible.", "Focus is not available."));
    const std::int64_t asked = integer(arguments, QStringLiteral("minutes")).value_or(25);
    const double now = Clock::shared().now();
    // Any length is taken as given, except one whose end no date can hold.
    if (asked >= 1 && !FocusController::plannedEnd(now, asked))
        fail(pick("Durée impossible : ", "Impossible length: ") + QString::number(asked) +
             pick(" min ne finissent à aucune date.", " min end on no date."));
    std::optional<Project> project;
    if (const auto value = argument(arguments, QStringLiteral("project")))
        project = findProject(value);
    const std::optional<std::int64_t> planned = asked >= 1 ? std::optional(asked) : std::nullopt;
    focus_->startFocus(planned, project ? std::optional(project->id) : std::nullopt, now);
    return {{QStringLiteral("started"), true},
            {QStringLiteral("minutes"), qint64(asked)},
            {QStringLiteral("project"), orNull(project ? std::optional(label(*project)) : std::nullopt)}};
}

MCPTools::Assignment MCPTools::assignment(const QJsonObject& arguments) const {
    Assignment a;
    const QJsonValue projectValue = arguments.value(QStringLiteral("project"));
    if (!(projectValue.isString() && projectValue.toString().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0))
        a.target = findProject(argument(arguments, QStringLiteral("project")));
    a.dryRun = boolean(arguments, QStringLiteral("dry_run")).value_or(true);
    const QJsonValue idsValue = arguments.value(QStringLiteral("activity_ids"));
    if (idsValue.isArray() && !idsValue.toArray().isEmpty()) {
        a.wanted.emplace();
        for (const QJsonValue& v : idsValue.toArray())
            if (const auto id = integer(v))
                a.wanted->insert(*id);
        std::tie(a.from, a.to) = range();
        return a;
    }
    const auto fromText = text(arguments, QStringLiteral("from"));
    const auto toText = text(arguments, QStringLiteral("to"));
    if (!fromText || !toText)
        fail(pick("Donnez activity_ids ou une plage from/to.", "Give activity_ids or a from/to range."));
    a.from = parseDateTime(*fromText);
    a.to = parseDateTime(*toText);
    if (!(a.to > a.from))
        fail(pick("La fin doit suivre le début.", "The end must come after the start."));
    return a;
}

MCPTools::Tally MCPTools::Tally::of(const Assignment& a, const std::vector<Classified>& items) {
    Tally t;
    std::unordered_set<std::int64_t> seen;
    for (const Classified& item : items) {
        if (item.activity.kind == Activity::Kind::idle || (a.wanted && !a.wanted->count(item.activity.id)))
            continue;
        const double seconds = Insights::seconds(item);
        t.seconds += seconds;
        const std::int64_t project = item.project ? item.project->id : 0;
        auto found = std::find_if(t.byProject.begin(), t.byProject.end(),
                                  [&](const auto& p) { return p.first.id == project; });
        if (found == t.byProject.end()) {
            t.byProject.emplace_back(item.project ? *item.project : Project{}, 0.0);
            found = t.byProject.end() - 1;
        }
        found->second += seconds;
        // An activity across midnight comes cut at each midnight: it is counted and written once.
        if (seen.insert(item.activity.id).second)
            t.ids.push_back(item.activity.id);
    }
    return t;
}

QJsonObject MCPTools::assign(const QJsonObject& arguments) {
    const Assignment a = assignment(arguments);
    const std::vector<Classified> items = workspace_.items(a.from, a.to);
    requireRead(workspace_);
    return assignTally(a, Tally::of(a, items));
}

QJsonObject MCPTools::impact(const Assignment& a, const Tally& tally) const {
    QMap<QString, double> currently;
    for (const auto& [project, seconds] : tally.byProject)
        currently[project.id != 0 ? label(project) : noProject()] += seconds;
    QJsonObject breakdown;
    for (auto it = currently.constBegin(); it != currently.constEnd(); ++it)
        breakdown.insert(it.key(), qint64(minutes(it.value())));
    QJsonObject answer{{QStringLiteral("dry_run"), a.dryRun},
                       {QStringLiteral("applied"), false},
                       {QStringLiteral("activities"), qint64(tally.ids.size())},
                       {QStringLiteral("minutes"), qint64(minutes(tally.seconds))},
                       {QStringLiteral("to_project"), a.target ? label(*a.target) : noProject()},
                       {QStringLiteral("currently"), breakdown}};
    return answer;
}

namespace {
QString nothingChanged() {
    return pick("Affectation impossible : rien n'a été modifié.", "Assignment failed: nothing was changed.");
}
}

// Singular or plural in each language.
QString MCPTools::interruptedText(std::size_t written, std::size_t total) {
    const QString text = L10n::isEnglish()
                             ? (total == 1 ? QStringLiteral("Assignment interrupted: %1 of %2 activity changed.")
                                           : QStringLiteral("Assignment interrupted: %1 of %2 activities changed."))
                             : (written <= 1 ? QStringLiteral("Affectation interrompue : %1 activité sur %2 modifiée.")
                                             : QStringLiteral("Affectation interrompue : %1 activités sur %2 modifiées."));
    return text.arg(written).arg(total);
}

QJsonObject MCPTools::assignTally(const Assignment& a, const Tally& tally) {
    QJsonObject answer = impact(a, tally);
    if (a.dryRun)
        return answer;
    // Reported as applied only once the transaction committed.
    if (!catalog_.assign(tally.ids, a.target ? std::optional(a.target->id) : std::nullopt, std::nullopt,
                         QStringLiteral("manual")))
        throw ToolError{nothingChanged(), answer};
    answer.insert(QStringLiteral("applied"), true);
    return answer;
}

void MCPTools::applyInSlices(const QJsonValue& id, const Assignment& a, std::vector<std::int64_t> ids,
                             QJsonObject answer, const Reply& reply) {
    const QPointer<QObject> home(home_.get());
    catalog_.assignInSlices(
        std::move(ids), a.target ? std::optional(a.target->id) : std::nullopt, std::nullopt, QStringLiteral("manual"),
        [home, id, reply, answer](const Catalog::Sliced& done) mutable {
            if (!home)
                return;
            if (done.error) {
                // The slices before the failing one stay written: the answer says how far it went.
                const QString message =
                    done.written == 0
                        ? nothingChanged()
                        : interruptedText(done.written, done.total);
                reply(toolFailure(id, ToolError{message, answer}));
                return;
            }
            // Reported as applied only once the last slice committed.
            answer.insert(QStringLiteral("applied"), true);
            reply(toolAnswer(id, answer));
        });
}
