#include "classification/AwayPrompt.h"

#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QSet>
#include <limits>

namespace {
const QString minutesKey = QStringLiteral("awayPromptMinutes");
const QString callsKey = QStringLiteral("callPrompt");
}

AwayPrompt::AwayPrompt(Workspace& workspace, ProjectStore& projects, QObject* parent)
    : QObject(parent), workspace_(workspace), projects_(projects) {}

void AwayPrompt::setAway(const std::optional<Activity>& away) {
    away_ = away;
    Q_EMIT changed();
}

void AwayPrompt::setCall(const std::optional<Call>& call) {
    call_ = call;
    Q_EMIT changed();
}

std::int64_t AwayPrompt::minimumMinutes() {
    const Settings& settings = Settings::standard();
    return settings.contains(minutesKey) ? settings.intValue(minutesKey, 0) : 10;
}

bool AwayPrompt::callsEnabled() { return Settings::standard().boolValue(callsKey, true); }

void AwayPrompt::offer(const Activity& idle) {
    const std::int64_t minutes = minimumMinutes();
    if (minutes < 1 || idle.id == 0)
        return;
    // A minimum beyond any length is never reached.
    if (minutes > std::numeric_limits<std::int64_t>::max() / 60)
        return;
    if (idle.seconds() < double(minutes * 60))
        return;
    setCall(std::nullopt);
    setAway(idle);
    showPanel();
}

void AwayPrompt::offerCall(const QString& app, double start, double end) {
    if (!callsEnabled() || away_)
        return;
    setCall(Call{app, start, end});
    showPanel();
}

void AwayPrompt::showPanel() {
    if (!panel_)
        return;
    if (panel_->isShown())
        panel_->close();
    panel_->show(*this);
}

void AwayPrompt::close() {
    if (panel_ && panel_->isShown())
        panel_->close();
    setAway(std::nullopt);
    setCall(std::nullopt);
}

void AwayPrompt::assign(const std::optional<Project>& project) {
    const std::optional<std::int64_t> projectID = project ? std::optional<std::int64_t>(project->id) : std::nullopt;
    if (call_) {
        if (cutCurrent)
            cutCurrent();
        const Call c = *call_;
        const bool ok = workspace_.countEvent(c.start, c.end, tr("Appel %1").arg(c.name), projectID);
        close();
        if (!ok)
            showFailure();
    } else if (away_) {
        const bool ok = workspace_.qualifyIdle({away_->id}, tr("Hors ordinateur"), projectID);
        close();
        if (!ok)
            showFailure();
    } else {
        close();
    }
}

void AwayPrompt::showFailure() {
    // Taken out of the workspace so the main window does not show it a second time.
    const QString detail = workspace_.writeError().value_or(QString());
    workspace_.setWriteError(std::nullopt);
    if (panel_)
        panel_->alert(tr("La modification n'a pas pu être enregistrée"),
                      tr("Rien n'a été modifié. Réessayez ; si le problème continue, redémarrez Orvalie. Détail : %1")
                          .arg(detail));
}

std::vector<Project> AwayPrompt::suggestions() const {
    const ProgramCalendar calendar = Format::calendar();
    const double now = Clock::shared().now();
    const Summary week = Insights::summary(workspace_.items(calendar.startOfWeek(now), now), calendar);
    std::vector<Project> candidates;
    if (const auto active = projects_.activeProject())
        candidates.push_back(*active);
    for (const ProjectTotal& total : week.byProject)
        if (total.project)
            candidates.push_back(*total.project);
    std::vector<Project> kept;
    QSet<std::int64_t> seen;
    for (const Project& p : candidates) {
        if (kept.size() == 4)
            break;
        if (seen.contains(p.id) || p.archived)
            continue;
        seen.insert(p.id);
        kept.push_back(p);
    }
    return kept;
}

std::vector<Project> AwayPrompt::allProjects() const {
    std::vector<Project> list;
    for (const Project& p : projects_.projects())
        if (!p.archived)
            list.push_back(p);
    return list;
}

QString AwayPrompt::label(const Project& project) const {
    if (const auto client = projects_.client(project.clientID))
        return client->name + QStringLiteral(" › ") + project.name;
    return project.name;
}

QString AwayPrompt::title() const {
    if (call_)
        return tr("Fin de l'appel %1").arg(call_->name);
    return tr("Bon retour !");
}

std::optional<QString> AwayPrompt::detail() const {
    if (call_)
        return tr("De %1 à %2, soit %3.")
            .arg(Format::clockTime(call_->start), Format::clockTime(call_->end), Format::duration(call_->end - call_->start));
    if (away_)
        return tr("Absent de %1 à %2, soit %3.")
            .arg(Format::clockTime(away_->start), Format::clockTime(away_->end), Format::duration(away_->seconds()));
    return std::nullopt;
}
