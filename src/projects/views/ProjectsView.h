#pragma once
#include "app/ShellServices.h"
#include "projects/ProjectsPage.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class HowItWorks;
class ProjectTotalsTask;
class QDialog;
class QVBoxLayout;
class SoftButton;

// The page "Projets & clients": one card per client with its projects in use,
// then the projects without client; each line gives the billing terms, the
// week's time and the budget used. It writes nothing: the editor sheets do.
// Publications of the stores are followed with one refresh per turn of the
// event loop: the cards are built again only when what they show changed,
// else their rows take the new figures in place. An open sheet is a window of
// its own and stays.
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
    // What the cards show, apart from the figures.
    struct Layout {
        std::vector<ProjectsPage::Card> cards;
        bool howTo = true;
        bool canHide = false;
        bool operator==(const Layout&) const = default;
    };

    void scheduleRefresh();
    void refresh();
    void rebuild(const ProjectsPage::Usage& usage);

    ShellServices services_;
    ProjectTotalsTask* task_ = nullptr;
    SoftButton* newClient_ = nullptr;
    SoftButton* newProject_ = nullptr;
    HowItWorks* howTo_ = nullptr;
    QWidget* body_ = nullptr;
    std::optional<Layout> layout_;
    std::function<void(const ProjectsPage::Usage&)> showUsage_;
    bool pending_ = false;
};
