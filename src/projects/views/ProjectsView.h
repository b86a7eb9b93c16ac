#pragma once
#include "app/ShellServices.h"
#include "projects/ProjectsPage.h"

#include <QWidget>
#include <optional>

class HowItWorks;
class ProjectTotalsTask;
class QDialog;
class QVBoxLayout;
class SoftButton;

// The page "Projets & clients": one card per client with its projects in use,
// then the projects without client; each line gives the billing terms, the
// week's time and the budget used. It writes nothing: the editor sheets do.
// Publications of the stores are followed with one rebuild per turn of the
// event loop; an open sheet is a window of its own and stays.
class ProjectsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto hiddenKey = "projectsHowToHidden";

    explicit ProjectsView(const ShellServices& services, QWidget* parent = nullptr);
    ~ProjectsView() override;

    SoftButton* newClientButton() const { return newClient_; }
    SoftButton* newProjectButton() const { return newProject_; }
    HowItWorks* howItWorks() const { return howTo_; }
    ProjectTotalsTask* totalsTask() const { return task_; }
    ProjectsPage::Usage usage() const;

    // The editor sheets, modal to this page's window.
    QDialog* editClient(const Client& client);
    QDialog* editProject(const Project& project);

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void scheduleRebuild();
    void trackerChanged();
    void rebuild();

    ShellServices services_;
    ProjectTotalsTask* task_ = nullptr;
    SoftButton* newClient_ = nullptr;
    SoftButton* newProject_ = nullptr;
    HowItWorks* howTo_ = nullptr;
    QWidget* body_ = nullptr;
    bool pending_ = false;
    // The rows show whole minutes of the week: the recorder's ticks rebuild
    // them at most once a minute.
    static constexpr double trackerInterval = 60;
    std::optional<double> lastRebuild_;
};
