#include "projects/ProjectTotalsTask.h"

#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "storage/ProjectStore.h"

#include <QPointer>
#include <algorithm>

ProjectTotalsTask::ProjectTotalsTask(Workspace& workspace, ProjectStore& projects, Catalog& catalog, QObject* parent)
    : QObject(parent), workspace_(workspace), projects_(projects), catalog_(catalog) {
    const auto recount = [this] {
        if (running_ && identity() != identity_)
            restart();
    };
    connect(&projects_, &ProjectStore::projectsChanged, this, recount);
    connect(&catalog_, &Catalog::changed, this, recount);
    connect(&workspace_, &Workspace::totalsChanged, this, &ProjectTotalsTask::pass);
    connect(&workspace_, &Workspace::recomputingChanged, this, &ProjectTotalsTask::updatingChanged);
}

bool ProjectTotalsTask::updating() const { return workspace_.recomputing(); }

ProjectTotalsTask::~ProjectTotalsTask() = default;

std::size_t ProjectTotalsTask::identity() const { return catalog_.rules().size() + projects_.projects().size(); }

bool ProjectTotalsTask::isRunning() const { return running_; }

void ProjectTotalsTask::start() {
    if (running_)
        return;
    running_ = true;
    restart();
}

void ProjectTotalsTask::stop() {
    running_ = false;
    if (timer_)
        timer_->stop();
    timer_.reset();
}

void ProjectTotalsTask::restart() {
    identity_ = identity();
    timer_ = Clock::shared().makeTimer();
    timer_->start(interval, 0, true, [this] { pass(); });
    pass();
}

void ProjectTotalsTask::pass() {
    if (!running_)
        return;
    const auto& projects = projects_.projects();
    if (std::none_of(projects.begin(), projects.end(), [](const Project& p) { return p.budgetMinutes.has_value(); }))
        return;
    ++passes_;
    QPointer<ProjectTotalsTask> self(this);
    workspace_.requestTotals(Insights::distantPast, Clock::shared().now(), [self](const SpanTotals& totals) {
        if (!self || !self->running_)
            return;
        self->totals_ = ProjectsPage::byProject(totals.byProject);
        Q_EMIT self->totalsChanged();
    });
}
