#include "classification/Workspace.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/ActivityStore.h"
#include "storage/DeviceMerge.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QUuid>
#include <algorithm>

namespace {

QString trimSpacesAndTabs(const QString& text) {
    qsizetype begin = 0, end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace

Workspace::Workspace(ActivityStore* store, Catalog& catalog, ProjectStore& projects, QObject* parent)
    : QObject(parent), store_(store), catalog_(catalog), projects_(projects) {
    // Categories, rules, assignments, projects and our own writes are not in the
    // fingerprint: every one of their publications empties the cache.
    const auto clear = [this] { dayCache_.clear(); };
    connect(&catalog_, &Catalog::changed, this, clear);
    connect(&projects_, &ProjectStore::projectsChanged, this, clear);
    connect(&projects_, &ProjectStore::clientsChanged, this, clear);
    connect(&projects_, &ProjectStore::activeChanged, this, clear);
    connect(this, &Workspace::changed, this, clear);
}

void Workspace::setWriteError(const std::optional<QString>& text) {
    writeError_ = text;
    Q_EMIT changed();
}

void Workspace::setReadError(const std::optional<QString>& text) {
    if (readError_ == text)
        return;
    readError_ = text;
    Q_EMIT readErrorChanged();
}

void Workspace::setDemo(std::optional<std::vector<Activity>> activities) {
    demo_ = std::move(activities);
    Q_EMIT changed();
}

std::vector<Classified> Workspace::day(double date) {
    const ProgramCalendar cal = Format::calendar();
    return items(cal.startOfDay(date), cal.endOfDay(date));
}

std::vector<Classified> Workspace::compute(double from, double to) {
    std::vector<Activity> list;
    if (demo_) {
        for (const Activity& a : *demo_)
            if (a.end > from && a.start < to)
                list.push_back(a);
    } else if (store_) {
        list = store_->activities(from, to);
        if (store_->severalDevices())
            list = DeviceMerge::resolve(list);
    }
    for (Activity& a : list) {
        a.start = std::max(a.start, from);
        a.end = std::min(a.end, to);
    }
    return catalog_.classifyOrThrow(list, projects_.projects());
}

std::vector<Classified> Workspace::items(double from, double to) {
    std::optional<QString> failure;
    const auto computeLogged = [&](double a, double b, std::vector<Classified>& out) {
        try {
            auto items = compute(a, b);
            out.insert(out.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
            return true;
        } catch (const DatabaseError& e) {
            qCCritical(logWorkspace, "Lecture impossible : %s", qUtf8Printable(e.description()));
            failure = e.description();
            return false;
        }
    };

    std::vector<Classified> out;
    if (demo_ || !store_ || to <= from) {
        computeLogged(from, to, out);
        setReadError(failure);
        return out;
    }

    const ProgramCalendar cal = Format::calendar();
    const double todayStart = cal.startOfDay(Clock::shared().now());
    std::optional<double> first;
    try {
        first = store_->firstStart();
    } catch (const DatabaseError& e) {
        qCCritical(logWorkspace, "Lecture impossible : %s", qUtf8Printable(e.description()));
        setReadError(e.description());
        return out;
    }
    if (!first) {
        setReadError(std::nullopt);
        return out;
    }

    double cursor = cal.startOfDay(std::max(*first, from));
    while (cursor < to) {
        const double next = cal.endOfDay(cursor);
        if (next <= cursor)
            break;  // no calendar step: never loop forever
        if (cursor >= from && next <= to && next <= todayStart) {
            QString fingerprint;
            try {
                fingerprint = store_->fingerprint(cursor, next);
            } catch (const DatabaseError&) {
                // Never equal to a real fingerprint: the day is recomputed until it reads again.
                fingerprint = QUuid::createUuid().toString();
            }
            const auto cached = dayCache_.constFind(cursor);
            if (cached != dayCache_.constEnd() && cached->fingerprint == fingerprint) {
                out.insert(out.end(), cached->items.begin(), cached->items.end());
            } else {
                std::vector<Classified> dayItems;
                if (computeLogged(cursor, next, dayItems)) {
                    out.insert(out.end(), dayItems.begin(), dayItems.end());
                    dayCache_.insert(cursor, CachedDay{std::move(fingerprint), std::move(dayItems)});
                } else {
                    dayCache_.remove(cursor);
                }
            }
        } else {
            computeLogged(std::max(cursor, from), std::min(next, to), out);
        }
        cursor = next;
    }
    setReadError(failure);
    return out;
}

std::vector<Classified> Workspace::search(const QString& query, double from, double to) {
    const QString q = trimSpacesAndTabs(query);
    if (q.isEmpty())
        return {};
    std::vector<Activity> found;
    try {
        if (demo_) {
            const auto holds = [&](const std::optional<QString>& v) {
                return v && v->contains(q, Qt::CaseInsensitive);
            };
            for (const Activity& a : *demo_)
                if (a.kind != Activity::Kind::idle && a.end > from && a.start < to &&
                    (a.appName.contains(q, Qt::CaseInsensitive) || holds(a.title) || holds(a.domain) ||
                     holds(a.path)))
                    found.push_back(a);
        } else if (store_) {
            found = store_->search(q, from, to, 2000);
        }
        auto items = catalog_.classifyOrThrow(found, projects_.projects());
        setReadError(std::nullopt);
        return items;
    } catch (const DatabaseError& e) {
        qCCritical(logWorkspace, "Recherche impossible : %s", qUtf8Printable(e.description()));
        setReadError(e.description());
        return {};
    }
}

bool Workspace::write(const QString& label, const std::function<void()>& body) {
    if (!store_)
        return false;
    try {
        store_->db().transaction(body);
    } catch (const DatabaseError& e) {
        qCCritical(logWorkspace, "%s : écriture impossible : %s", qUtf8Printable(label),
                   qUtf8Printable(e.description()));
        setWriteError(e.description());
        catalog_.publishChange();
        Q_EMIT changed();
        return false;
    }
    catalog_.publishChange();
    Q_EMIT changed();
    return true;
}

std::int64_t Workspace::insertManual(double start, double end, const QString& label) {
    Activity a;
    a.start = start;
    a.end = end;
    a.appName = label;
    a.kind = Activity::Kind::manual;
    return store_->insert(a);
}

void Workspace::qualify(const std::vector<std::int64_t>& ids, const QString& label) {
    for (std::int64_t id : ids) {
        auto a = store_->activitiesByID(id);
        if (!a)
            continue;
        a->kind = Activity::Kind::manual;
        a->appName = label;
        store_->updateDetails(*a);
    }
}

void Workspace::copyOrigin(std::int64_t from, std::int64_t to, bool withAssignmentAndBilling) {
    Database& db = store_->db();
    db.run(QStringLiteral("UPDATE activity SET device = (SELECT device FROM activity WHERE id = ?1), "
                          "import_batch = (SELECT import_batch FROM activity WHERE id = ?1) WHERE id = ?2"),
           {from, to});
    if (!withAssignmentAndBilling)
        return;
    db.run(QStringLiteral("INSERT INTO assignment (activity_id, project_id, category_id, source, note) "
                          "SELECT ?1, project_id, category_id, source, note FROM assignment WHERE activity_id = ?2"),
           {to, from});
    db.run(QStringLiteral("INSERT INTO billing (activity_id, status, invoice, at) "
                          "SELECT ?1, status, invoice, at FROM billing WHERE activity_id = ?2"),
           {to, from});
}

bool Workspace::addManual(double start, double end, const QString& label, std::optional<std::int64_t> project) {
    if (!store_ || !(end > start))
        return false;
    return write(QStringLiteral("Temps hors ordinateur"), [&] {
        const std::int64_t id = insertManual(start, end, label);
        catalog_.writeAssignments({id}, project, std::nullopt, QStringLiteral("manual"));
    });
}

bool Workspace::qualifyIdle(const std::vector<std::int64_t>& ids, const QString& label,
                            std::optional<std::int64_t> project) {
    if (!store_)
        return false;
    return write(QStringLiteral("Absence"), [&] {
        qualify(ids, label);
        catalog_.writeAssignments(ids, project, std::nullopt, QStringLiteral("manual"));
    });
}

bool Workspace::countEvent(double start, double end, const QString& label, std::optional<std::int64_t> project) {
    if (!store_ || !(end > start))
        return false;
    return write(QStringLiteral("Rendez-vous"), [&] {
        // The row each copy was cut from, so that the part after the event
        // inherits from the original row even when it was cut twice.
        QHash<std::int64_t, std::int64_t> origin;
        // Ends the row at `at` and stores the rest of it as a new row.
        const auto cut = [&](const Activity& a, double at) {
            store_->updateEnd(a.id, at);
            Activity rest = a;
            rest.id = 0;
            rest.start = at;
            return store_->insert(rest);
        };
        for (const Activity& a : store_->activities(start, end)) {
            if (a.start < start && a.end > start) {
                const std::int64_t id = cut(a, start);
                origin.insert(id, a.id);
                copyOrigin(a.id, id, false);
            }
        }
        for (const Activity& a : store_->activities(start, end)) {
            if (a.start < end && a.end > end)
                copyOrigin(origin.value(a.id, a.id), cut(a, end), true);
        }

        std::vector<Activity> kept;
        for (const Activity& a : store_->activities(start, end))
            if (a.start >= start && a.end <= end)
                kept.push_back(a);
        std::vector<std::int64_t> idle, all;
        for (const Activity& a : kept) {
            all.push_back(a.id);
            if (a.kind == Activity::Kind::idle)
                idle.push_back(a.id);
        }
        qualify(idle, label);
        catalog_.writeAssignments(all, project, std::nullopt, QStringLiteral("manual"));

        std::stable_sort(kept.begin(), kept.end(), [](const Activity& a, const Activity& b) { return a.start < b.start; });
        std::vector<std::pair<double, double>> gaps;
        double cursor = start;
        for (const Activity& a : kept) {
            if (a.start > cursor + 1)
                gaps.emplace_back(cursor, a.start);
            if (a.end >= cursor)
                cursor = a.end;
        }
        if (end > cursor + 1)
            gaps.emplace_back(cursor, end);
        for (const auto& [from, to] : gaps) {
            const std::int64_t id = insertManual(from, to, label);
            catalog_.writeAssignments({id}, project, std::nullopt, QStringLiteral("manual"));
        }
    });
}
