#include "projects/SearchModel.h"

#include "classification/Catalog.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "storage/ProgramCalendar.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace SearchModel {

QString rawValue(Period period) {
    switch (period) {
    case Period::week: return QStringLiteral("7 jours");
    case Period::month: return QStringLiteral("30 jours");
    case Period::year: return QStringLiteral("12 mois");
    case Period::all: return QStringLiteral("Tout");
    }
    return {};
}

std::optional<Period> fromRaw(const QString& raw) {
    for (Period p : periods)
        if (rawValue(p) == raw)
            return p;
    return std::nullopt;
}

QString label(Period period) {
    // The raw values are the translation keys.
    switch (period) {
    case Period::week: return QCoreApplication::translate("SearchPage", "7 jours");
    case Period::month: return QCoreApplication::translate("SearchPage", "30 jours");
    case Period::year: return QCoreApplication::translate("SearchPage", "12 mois");
    case Period::all: return QCoreApplication::translate("SearchPage", "Tout");
    }
    return {};
}

double periodStart(Period period, double now, const ProgramCalendar& calendar) {
    switch (period) {
    case Period::week: return calendar.addDays(now, -7);
    case Period::month: return calendar.addDays(now, -30);
    case Period::year: return calendar.addDays(now, -365);
    case Period::all: return distantPast;
    }
    return distantPast;
}

std::vector<Group> groups(const std::vector<Classified>& found) {
    std::vector<Group> out;
    QHash<QString, std::size_t> index;
    for (const Classified& item : found) {
        const Activity& a = item.activity;
        // Presence alone decides: a stored empty title is a title.
        const QString key = a.title ? *a.title : a.domain ? *a.domain : a.appName;
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            QStringList detail{a.appName};
            if (a.domain)
                detail << *a.domain;
            if (a.path)
                detail << QFileInfo(*a.path).fileName();
            it = index.insert(key, out.size());
            out.push_back({key, detail.join(QStringLiteral(" · ")), a.bundleID, item.project, 0});
        }
        out[*it].seconds += std::max(0.0, a.end - a.start);
    }
    std::stable_sort(out.begin(), out.end(), [](const Group& x, const Group& y) { return x.seconds > y.seconds; });
    return out;
}

Figures figures(const std::vector<Classified>& found, const ProgramCalendar& calendar, bool cut) {
    const Summary s = Insights::summary(found, calendar);
    Figures f;
    f.active = s.active;
    f.billable = s.billable;
    f.unassigned = s.unassigned();
    f.count = found.size();
    f.limited = cut;
    return f;
}

QString countText(const Figures& figures) {
    const int n = int(figures.count);
    if (figures.limited)
        return QCoreApplication::translate("SearchPage", "%n activités les plus récentes seulement", nullptr, n);
    // French counts 0 and 1 in the singular; the English table has its own forms.
    if (n <= 1)
        return QCoreApplication::translate("SearchPage", "%n activité", nullptr, n);
    return QCoreApplication::translate("SearchPage", "%n activités", nullptr, n);
}

std::vector<Entry> projectEntries(const ProjectStore& projects) {
    std::vector<Entry> out;
    for (const Project& p : projects.projects()) {
        if (p.archived)
            continue;
        const auto client = projects.client(p.clientID);
        out.push_back({client ? client->name + QStringLiteral(" › ") + p.name : p.name, p});
    }
    return out;
}

bool assignAll(Catalog& catalog, const std::vector<Classified>& found, std::int64_t project) {
    std::vector<std::int64_t> ids;
    ids.reserve(found.size());
    for (const Classified& item : found)
        ids.push_back(item.activity.id);
    return catalog.assign(ids, project, std::nullopt, QStringLiteral("manual"));
}

bool createRule(Catalog& catalog, const QString& query, std::int64_t project) {
    Rule r;
    r.field = Rule::Field::title;
    r.pattern = query;
    r.projectID = project;
    const auto failure = catalog.save(r);
    if (failure && catalog.database())
        catalog.setWriteError(failure);
    return !failure;
}

}
