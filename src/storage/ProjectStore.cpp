#include "storage/ProjectStore.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "storage/Database.h"
#include "storage/Format.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>

namespace {

const QString keyProject = QStringLiteral("activeProject");
const QString keySince = QStringLiteral("activeProjectSince");
const QString keyNote = QStringLiteral("activeProjectNote");

Client decodeClient(const Row& r) {
    return Client{r.int64(0), r.text(1, QString()), r.text(2, QStringLiteral("vospel"))};
}

Project decodeProject(const Row& r) {
    Project p;
    p.id = r.int64(0);
    p.clientID = r.optionalInt64(1);
    p.name = r.text(2, QString());
    p.color = r.text(3, QStringLiteral("lavender"));
    p.billable = r.int64(4) != 0;
    // Only the exact text "hour" is hourly; anything else bills by the day.
    p.rateKind = r.text(5, QString()) == QLatin1String("hour") ? Project::RateKind::hour : Project::RateKind::day;
    p.rateCents = r.int64(6);
    p.dayHours = r.real(7);
    p.rounding = Project::roundingFromRaw(r.text(8, QString())).value_or(Project::Rounding::none);
    p.budgetMinutes = r.optionalInt64(9);
    p.archived = r.int64(10) != 0;
    return p;
}

std::vector<SQLValue> projectValues(const Project& p) {
    return {SQLValue::optional(p.clientID),
            SQLValue(p.name),
            SQLValue(p.color),
            SQLValue(p.billable ? 1 : 0),
            SQLValue(Project::rawValue(p.rateKind)),
            SQLValue(p.rateCents),
            SQLValue(p.dayHours),
            SQLValue(Project::rawValue(p.rounding)),
            SQLValue::optional(p.budgetMinutes),
            SQLValue(p.archived ? 1 : 0)};
}

QDateTime toDateTime(double time) { return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(time * 1000.0)); }

}

ProjectStore::ProjectStore(Database* db, QObject* parent) : QObject(parent), db_(db) {
    reload();
    Settings& settings = Settings::standard();
    const std::optional<QDateTime> since = settings.date(keySince);
    if (!since)
        return;
    const double sinceTime = static_cast<double>(since->toMSecsSinceEpoch()) / 1000.0;
    // A choice made on another day is stale; it stays stored, untouched.
    if (!isToday(sinceTime) || !settings.contains(keyProject))
        return;
    activeProjectID_ = settings.intValue(keyProject, 0);
    activeSince_ = sinceTime;
    if (settings.contains(keyNote))
        activeNote_ = settings.stringValue(keyNote);
    watchDay();
}

ProjectStore::~ProjectStore() = default;

void ProjectStore::watchDay() {
    if (!activeSince_) {
        if (dayTimer_)
            dayTimer_->stop();
        return;
    }
    Clock& clock = Clock::shared();
    const double now = clock.now();
    const double wait = std::clamp(Format::calendar().endOfDay(now) - now, 0.001, 60.0);
    if (!dayTimer_)
        dayTimer_ = clock.makeSleepCountingTimer();
    dayTimer_->start(wait, 0, false, [this] { dayChecked(); });
}

void ProjectStore::dayChecked() {
    if (activeSince_ && !isToday(*activeSince_)) {
        // The choice lapsed at midnight; like a choice found stale at start-up,
        // its preferences stay as they are. Nothing new is classified by it, so
        // the recorder is not cut.
        activeProjectID_.reset();
        activeSince_.reset();
        activeNote_.reset();
        qCInfo(logProjects, "Projet actif : choix de la veille échu");
        Q_EMIT activeChanged();
        Q_EMIT changed();
        return;
    }
    watchDay();
}

bool ProjectStore::dropHeldChoice() {
    Settings& settings = Settings::standard();
    const bool held = activeProjectID_ || activeSince_ || activeNote_ || settings.contains(keyProject) ||
                      settings.contains(keySince) || settings.contains(keyNote);
    if (!held)
        return false;
    activeProjectID_.reset();
    activeSince_.reset();
    activeNote_.reset();
    settings.remove(keyProject);
    settings.remove(keySince);
    settings.remove(keyNote);
    if (dayTimer_)
        dayTimer_->stop();
    return true;
}

bool ProjectStore::isToday(double time) { return Format::calendar().isSameDay(time, Clock::shared().now()); }

void ProjectStore::setClients(std::vector<Client> clients) {
    clients_ = std::move(clients);
    Q_EMIT clientsChanged();
    Q_EMIT changed();
}

void ProjectStore::setProjects(std::vector<Project> projects) {
    projects_ = std::move(projects);
    Q_EMIT projectsChanged();
    Q_EMIT changed();
}

void ProjectStore::reload() {
    if (!db_)
        return;
    // Two independent reads: a failure empties its own list only.
    std::vector<Client> clients;
    try {
        clients = db_->query(QStringLiteral("SELECT id, name, color FROM client ORDER BY name COLLATE NOCASE"), {},
                             decodeClient);
    } catch (const DatabaseError&) {
        clients.clear();
    }
    setClients(std::move(clients));
    std::vector<Project> projects;
    try {
        projects = db_->query(
            QStringLiteral("SELECT id, client_id, name, color, billable, rate_kind, rate_cents, day_hours, rounding, "
                           "budget_minutes, archived\nFROM project ORDER BY name COLLATE NOCASE"),
            {}, decodeProject);
    } catch (const DatabaseError&) {
        projects.clear();
    }
    setProjects(std::move(projects));
}

bool ProjectStore::write(const QString& sql, const std::vector<SQLValue>& params, std::int64_t* rowID) {
    if (!db_) {
        lastWriteError_ = QCoreApplication::translate("Catalog", "Base de données indisponible.");
        return false;
    }
    bool done = false;
    lastWriteError_.reset();
    try {
        const std::int64_t id = db_->run(sql, params);
        if (rowID)
            *rowID = id;
        done = true;
    } catch (const DatabaseError& error) {
        qCCritical(logProjects, "Écriture impossible : %s", qUtf8Printable(error.description()));
        lastWriteError_ = error.description();
    }
    // Read back in every case, so the lists show what storage really holds.
    reload();
    return done;
}

bool ProjectStore::save(const Client& client) {
    if (client.id == 0)
        return write(QStringLiteral("INSERT INTO client (name, color) VALUES (?, ?)"),
                     {SQLValue(client.name), SQLValue(client.color)});
    return write(QStringLiteral("UPDATE client SET name = ?, color = ? WHERE id = ?"),
                 {SQLValue(client.name), SQLValue(client.color), SQLValue(client.id)});
}

std::int64_t ProjectStore::save(const Project& project) {
    if (!db_)
        return project.id;
    std::vector<SQLValue> values = projectValues(project);
    if (project.id == 0) {
        std::int64_t rowID = 0;
        const bool done = write(QStringLiteral("INSERT INTO project (client_id, name, color, billable, rate_kind, "
                                               "rate_cents, day_hours,\n rounding, budget_minutes, archived)\n"
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                values, &rowID);
        return done ? rowID : 0;
    }
    // `project` may live in the list the write reloads.
    const std::int64_t id = project.id;
    values.push_back(SQLValue(id));
    const bool done = write(QStringLiteral("UPDATE project SET client_id = ?, name = ?, color = ?, billable = ?, "
                                           "rate_kind = ?, rate_cents = ?,\n day_hours = ?, rounding = ?, "
                                           "budget_minutes = ?, archived = ?\nWHERE id = ?"),
                            values);
    return done ? id : 0;
}

bool ProjectStore::remove(const Client& client) {
    return write(QStringLiteral("DELETE FROM client WHERE id = ?"), {SQLValue(client.id)});
}

bool ProjectStore::remove(const Project& project) {
    return write(QStringLiteral("DELETE FROM project WHERE id = ?"), {SQLValue(project.id)});
}

std::optional<Client> ProjectStore::client(std::optional<std::int64_t> id) const {
    if (!id)
        return std::nullopt;
    for (const Client& c : clients_) {
        if (c.id == *id)
            return c;
    }
    return std::nullopt;
}

std::optional<Project> ProjectStore::activeProject() const {
    if (!activeProjectID_ || !activeSince_)
        return std::nullopt;
    // The choice expires silently at midnight.
    if (!isToday(*activeSince_))
        return std::nullopt;
    for (const Project& p : projects_) {
        if (p.id == *activeProjectID_ && !p.archived)
            return p;
    }
    return std::nullopt;
}

void ProjectStore::setActive(const std::optional<Project>& project) {
    const std::optional<Project> current = activeProject();
    if (current && project && current->id == project->id)
        return;
    if (!current && !project) {
        // Nothing is active, yet a lapsed choice may still be held: stopping drops
        // it, so every view says "automatic". Nothing classified changes: no cut.
        if (dropHeldChoice()) {
            qCInfo(logProjects, "Projet actif : 0");
            Q_EMIT activeChanged();
            Q_EMIT changed();
        }
        return;
    }
    Settings& settings = Settings::standard();
    activeNote_.reset();
    settings.remove(keyNote);
    if (project) {
        const double now = Clock::shared().now();
        activeProjectID_ = project->id;
        activeSince_ = now;
        settings.setValue(keyProject, QVariant::fromValue<qint64>(project->id));
        settings.setDate(keySince, toDateTime(now));
    } else {
        activeProjectID_.reset();
        activeSince_.reset();
        settings.remove(keyProject);
        settings.remove(keySince);
    }
    watchDay();
    qCInfo(logProjects, "Projet actif : %lld", static_cast<long long>(activeProjectID_.value_or(0)));
    Q_EMIT activeChanged();
    Q_EMIT changed();
    if (didChangeActive)
        didChangeActive();
}

void ProjectStore::setActiveNote(const std::optional<QString>& note) {
    std::optional<QString> trimmed;
    if (note) {
        const QString t = note->trimmed();
        if (!t.isEmpty())
            trimmed = t;
    }
    if (!activeProject())
        return;
    if (trimmed == activeNote_)
        return;
    activeNote_ = trimmed;
    Settings& settings = Settings::standard();
    if (trimmed)
        settings.setValue(keyNote, *trimmed);
    else
        settings.remove(keyNote);
    Q_EMIT activeChanged();
    Q_EMIT changed();
    if (didChangeActive)
        didChangeActive();
}
