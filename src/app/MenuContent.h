#pragma once
#include "app/ShellServices.h"
#include "app/ui/Palette.h"
#include "storage/Activity.h"
#include "storage/Project.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class FocusController;
class ProjectStore;
class QComboBox;
class QVBoxLayout;
struct FocusSession;

// The status pill of the menu-bar window's header.
struct MenuPill {
    QString text;
    std::optional<Accent> accent;  // none: the text's own hash colour
    bool operator==(const MenuPill&) const = default;
};

namespace MenuStatus {
// Idle: "Inactif" in lavender; any other activity: its application's name;
// nothing current while suspended: "En veille"; otherwise no pill.
std::optional<MenuPill> pill(const std::optional<Activity>& current, bool suspended);
// The titles of the rows at the bottom, in order.
QStringList rows(bool hasUpdater);
}

namespace FocusMenu {
enum class State { idle, running, onBreak };
// A break wins over a running session.
State state(bool hasBreak, bool hasSession);
// The bar's fraction: 1 - remaining / planned length; none without a planned
// length above zero.
std::optional<double> progressFraction(const FocusSession& session, std::optional<double> remaining);
// "Sans projet", then the projects that are not archived, in the store's order.
std::vector<std::pair<std::optional<std::int64_t>, QString>> choices(const std::vector<Project>& projects);
inline constexpr int presets[] = {30, 60, 90};
}

// The focus section: start a session, follow it, or follow a break.
class FocusMenuSection final : public QWidget {
    Q_OBJECT
public:
    FocusMenuSection(FocusController& focus, ProjectStore& projects, QWidget* parent = nullptr);
    FocusMenu::State shownState() const { return shown_; }

private:
    void rebuild();
    void refreshTimes();

    FocusController& focus_;
    ProjectStore& projects_;
    QVBoxLayout* layout_;
    std::optional<std::int64_t> projectID_;
    FocusMenu::State shown_ = FocusMenu::State::idle;
    std::function<void()> refresh_;
};

// The pause row: paused with its end and "Reprendre", or the pause menu.
class PauseMenuSection final : public QWidget {
    Q_OBJECT
public:
    PauseMenuSection(ActivityTracker& tracker, QWidget* parent = nullptr);
    // The pause lengths, while not paused.
    QMenu* pauseMenu() const { return pauseMenu_; }

private:
    void rebuild();

    ActivityTracker& tracker_;
    QVBoxLayout* layout_;
    QPointer<QMenu> pauseMenu_;
};

// The content of the window that opens from the tray item.
class MenuContent final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openDashboard;
        std::function<void()> quit;
    };
    static constexpr int width = 280;
    // The active-project section, once the projects area provides it.
    using SectionBuilder = std::function<QWidget*(const ShellServices&)>;
    static void registerProjectSection(SectionBuilder builder);

    MenuContent(const ShellServices& services, Actions actions, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refreshHeader();

    ShellServices services_;
    Actions actions_;
    class KitLabel* today_ = nullptr;
    QWidget* pillHolder_ = nullptr;
};
