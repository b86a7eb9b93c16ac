#include "projects/SidebarList.h"

#include "classification/Catalog.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "projects/BlockDrag.h"
#include "storage/Format.h"

#include <QCoreApplication>
#include <QSet>

namespace SidebarList {

Layout layout(const std::vector<Client>& clients, const std::vector<Project>& projects) {
    Layout out;
    out.emptyHint = projects.empty();
    out.unassignRow = !projects.empty();
    QSet<std::int64_t> known;
    for (const Client& c : clients)
        known.insert(c.id);
    for (const Client& c : clients) {
        Group g{c, {}};
        for (const Project& p : projects)
            if (!p.archived && p.clientID == c.id)
                g.projects.push_back(p);
        if (!g.projects.empty())
            out.groups.push_back(std::move(g));
    }
    Group without;
    for (const Project& p : projects)
        if (!p.archived && (!p.clientID || !known.contains(*p.clientID)))
            without.projects.push_back(p);
    if (!without.projects.empty())
        out.groups.push_back(std::move(without));
    return out;
}

QHash<std::int64_t, double> secondsByProject(const std::vector<Classified>& today) {
    // The project column of the day's summary, without its labels and prices.
    QHash<std::int64_t, double> out;
    for (const Classified& item : today)
        if (item.activity.kind != Activity::Kind::idle)
            out[item.project ? item.project->id : 0] += Insights::seconds(item);
    return out;
}

QString trailingText(bool active, double seconds) {
    if (active)
        return QCoreApplication::translate("SidebarProjects", "en cours");
    if (seconds >= 60)
        return Format::duration(seconds);
    return {};
}

namespace {

// The block a drag carries, when this target takes it.
std::optional<BlockDrag::Parsed> taken(Target target, const QMimeData* data) {
    auto parsed = BlockDrag::accepted(data);
    if (!parsed || (target == Target::unassign && parsed->idle))
        return std::nullopt;
    return parsed;
}

}

bool accepts(Target target, const QMimeData* data) { return taken(target, data).has_value(); }

Drop drop(Target target, std::optional<std::int64_t> project, const QMimeData* data, Catalog& catalog,
          Workspace& workspace) {
    const auto block = taken(target, data);
    if (!block)
        return Drop::refused;
    const std::optional<std::int64_t> to = target == Target::project ? project : std::nullopt;
    if (block->idle) {
        if (!workspace.store())
            return Drop::skipped;
        const QString label = QCoreApplication::translate("SidebarProjects", "Hors ordinateur");
        return workspace.qualifyIdle(block->ids, label, to) ? Drop::written : Drop::failed;
    }
    if (!catalog.database())
        return Drop::skipped;
    // One transaction; a failure is rolled back and raises the window's alert.
    return catalog.assign(block->ids, to, std::nullopt, QStringLiteral("manual")) ? Drop::written : Drop::failed;
}

}
