#pragma once
#include "projects/ProjectsPage.h"

#include <QObject>
#include <memory>

class Catalog;
class ProjectStore;
class Timer;
class Workspace;

// The all-time seconds per project behind the budget gauges: a pass at once,
// then one every minute on the shared clock, while the page is on screen. It
// reads nothing while no project (archived ones included) has a budget, and
// starts again with a pass at once when the number of rules plus projects
// changes, or when the workspace says its totals may have changed. The history
// is added up from the workspace's day digests, off the main thread; while
// they are recomputed the last totals stay, marked as being updated.
class ProjectTotalsTask final : public QObject {
    Q_OBJECT
public:
    static constexpr double interval = 60;

    ProjectTotalsTask(Workspace& workspace, ProjectStore& projects, Catalog& catalog, QObject* parent = nullptr);
    ~ProjectTotalsTask() override;

    void start();
    void stop();
    bool isRunning() const;

    const ProjectsPage::Seconds& totals() const { return totals_; }
    // The totals shown are being recomputed.
    bool updating() const;
    // Passes that read the history, for tests and benchmarks.
    int passes() const { return passes_; }

Q_SIGNALS:
    void totalsChanged();
    void updatingChanged();

private:
    void restart();
    void pass();
    std::size_t identity() const;

    Workspace& workspace_;
    ProjectStore& projects_;
    Catalog& catalog_;
    std::unique_ptr<Timer> timer_;
    ProjectsPage::Seconds totals_;
    std::size_t identity_ = 0;
    int passes_ = 0;
    bool running_ = false;
};
