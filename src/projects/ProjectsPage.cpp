#include "projects/ProjectsPage.h"

#include "classification/Workspace.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <set>

namespace ProjectsPage {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("ProjectsPage", text); }
}

std::vector<Card> cards(const std::vector<Client>& clients, const std::vector<Project>& projects) {
    std::vector<Card> out;
    std::set<std::int64_t> known;
    for (const Client& c : clients) {
        known.insert(c.id);
        Card card{c, {}};
        for (const Project& p : projects)
            if (!p.archived && p.clientID == c.id)
                card.projects.push_back(p);
        out.push_back(std::move(card));
    }
    Card loose;
    for (const Project& p : projects)
        if (!p.archived && (!p.clientID || !known.count(*p.clientID)))
            loose.projects.push_back(p);
    if (!loose.projects.empty())
        out.push_back(std::move(loose));
    return out;
}

Client newClient() {
    Client c;
    c.color = QStringLiteral("vospel");
    return c;
}

namespace {
Project blankProject() {
    Project p;
    p.color = QStringLiteral("lavender");
    p.billable = true;
    p.rateKind = Project::RateKind::day;
    p.rateCents = 0;
    p.dayHours = 7;
    p.rounding = Project::Rounding::none;
    return p;
}
}

Project newProject(const std::vector<Client>& clients) {
    Project p = blankProject();
    if (!clients.empty())
        p.clientID = clients.front().id;
    return p;
}

Project newProject(const std::optional<Client>& cardClient) {
    Project p = blankProject();
    if (cardClient) {
        p.clientID = cardClient->id;
        p.color = cardClient->color;
    }
    return p;
}

bool showsHowTo(bool hidden, std::size_t projectCount) { return projectCount == 0 || !hidden; }
bool canHideHowTo(std::size_t projectCount) { return projectCount > 0; }

Seconds byProject(const std::vector<ProjectTotal>& totals) {
    Seconds out;
    for (const ProjectTotal& t : totals)
        out[t.project ? t.project->id : 0] += t.seconds;
    return out;
}

double weekStart(double now) { return Format::calendar().startOfWeek(now); }

Seconds weekSeconds(Workspace& workspace, double now) {
    const double from = weekStart(now);
    if (now <= from)
        return {};
    // What a summary of the week's items gives: lengths between times of this
    // epoch are multiples of one power of two and add up exactly in any order.
    // A tick reads only today's rows.
    Seconds out;
    for (const DayDigest& day : workspace.digests(from, now))
        for (const DayDigest::ProjectSeconds& p : day.projects)
            out[p.project] += p.seconds;
    return out;
}

double Usage::weekOf(std::int64_t project) const {
    const auto it = week.find(project);
    return it == week.end() ? 0 : it->second;
}

std::optional<double> Usage::totalOf(std::int64_t project) const {
    const auto it = total.find(project);
    return it == total.end() ? std::nullopt : std::optional(it->second);
}

QString projectCount(std::size_t count) {
    return (count <= 1 ? tr("%1 projet") : tr("%1 projets")).arg(count);
}

std::vector<PillText> pills(const Project& project) {
    if (!project.billable)
        return {{tr("Non facturable"), QStringLiteral("lavender")}};
    std::vector<PillText> out{{tr("Facturable"), QStringLiteral("green")},
                              {project.rateLabel(), QStringLiteral("yellow")}};
    if (project.rounding != Project::Rounding::none)
        out.push_back({tr("Arrondi %1").arg(Project::label(project.rounding).toLower()), QStringLiteral("teal")});
    return out;
}

Gauge Gauge::of(const Project& project, std::optional<double> used, bool updating) {
    return {used.value_or(0), double(project.budgetMinutes.value_or(0)) * 60, updating};
}

double Gauge::fraction() const { return budget > 0 ? used / budget : 0; }

long long Gauge::percent() const { return std::llround(used / std::max(1.0, budget) * 100); }

// Qualified so that lupdate reads the page's context rather than the gauge's.
QString Gauge::figure() const { return ProjectsPage::tr("%1 / %2").arg(Format::hours(used), Format::hours(budget)); }

QString Gauge::tooltip() const {
    const QString text = withinBudget() ? ProjectsPage::tr("Budget consommé : %1 %").arg(percent())
                                        : ProjectsPage::tr("Budget dépassé de %1").arg(Format::hours(used - budget));
    return updating ? text + QStringLiteral(" · ") + ProjectsPage::tr("mise à jour en cours…") : text;
}

}
