#pragma once
#include "app/ShellServices.h"
#include "projects/LatestRead.h"
#include "projects/SidebarList.h"
#include "storage/Project.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMenu;
class QTimer;
class QVBoxLayout;
class SidebarProjectRow;
class UnassignDropRow;

// The clients and projects under the sidebar's pages: a click makes a project
// the one being worked on (a second click stops it), its context menu opens
// its editor, and a timeline block dropped on a project or on "Sans projet"
// is classified there. It follows every store it shows with one coalesced
// refresh, which never pulls a row from under an open menu or a drag.
class SidebarProjects final : public QWidget {
    Q_OBJECT
public:
    explicit SidebarProjects(const ShellServices& services, QWidget* parent = nullptr);
    ~SidebarProjects() override;

    // Opens a project's editor; until the projects area sets it, "Modifier le
    // projet…" shows the projects page.
    using Editor = std::function<void(const Project&, const ShellServices&, QWidget* parent)>;
    static void setEditor(Editor editor);

    // The rows shown, in order (for tests).
    std::vector<SidebarProjectRow*> rows() const;
    // The clients' captions as shown, in order.
    QStringList clientCaptions() const;
    UnassignDropRow* unassignRow() const { return unassign_; }
    // Reads the stores again now (the coalesced refresh runs this). Today's
    // time is read on a worker thread when the workspace reads a file; the rows
    // keep what they show until its answer arrives.
    void refresh();
    // How many times the rows were made anew, and how many refreshes ran.
    int rebuilds() const { return rebuilds_; }
    int refreshes() const { return refreshes_; }
    // Whether today's time is being read, and how many readings were shown.
    bool reading() const;
    int readings() const { return readings_; }

    // The least time between two refreshes that the recorder's publications make.
    static constexpr double trackerInterval = 60;

private:
    void scheduleRefresh();
    void trackerChanged();
    void rebuild(const SidebarList::Layout& layout);
    // Today's time by project, at once or from a worker.
    void readToday();
    // The rows show the stores' projects, the active one and today's time.
    void showState();
    bool busy() const;
    void onTap(const Project& project);
    void onEdit(const Project& project);
    // What a layout shows, to tell whether rows can be updated in place.
    static std::vector<std::int64_t> shape(const SidebarList::Layout& layout);

    ShellServices services_;
    QVBoxLayout* body_;
    QTimer* coalesce_;
    std::vector<SidebarProjectRow*> rows_;
    // Each client's caption, by client id.
    std::vector<std::pair<std::int64_t, QWidget*>> captions_;
    UnassignDropRow* unassign_ = nullptr;
    std::vector<std::int64_t> shape_;
    bool built_ = false;
    bool pending_ = false;
    std::optional<double> lastRefresh_;
    QHash<std::int64_t, double> seconds_;
    int rebuilds_ = 0;
    int refreshes_ = 0;
    int readings_ = 0;
    // Last: destroyed first, it waits for its worker before anything it reports to goes.
    std::unique_ptr<LatestRead> today_;
};

// A row that takes this program's block drags: highlighted while one is over
// it, carrying it out when dropped.
class DropRow : public QWidget {
    Q_OBJECT
public:
    explicit DropRow(QWidget* parent = nullptr);
    bool targeted() const { return targeted_; }

    std::function<bool(const QMimeData*)> accepts;
    // Carries out a drop; refused drops return SidebarList::Drop::refused.
    std::function<SidebarList::Drop(const QMimeData*)> onDrop;
    // Called when a drag leaves or a menu closes (a deferred refresh may run).
    std::function<void()> onIdle;

protected:
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void setTargeted(bool targeted);
    bool targeted_ = false;
};

// One project of the list: its dot (ringed while active), its name, and "en
// cours" or today's time.
class SidebarProjectRow final : public DropRow {
    Q_OBJECT
public:
    SidebarProjectRow(const Project& project, QWidget* parent = nullptr);

    void setState(const Project& project, double seconds, bool active);
    const Project& project() const { return project_; }
    double seconds() const { return seconds_; }
    bool active() const { return active_; }
    bool hovering() const { return hovering_; }
    QString trailingText() const;
    // The context menu's entries, built on demand (for the menu and the tests).
    QMenu* makeMenu(QWidget* parent);
    bool menuOpen() const { return menuOpen_; }

    std::function<void()> onTap;
    std::function<void()> onEdit;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    Project project_;
    double seconds_ = 0;
    bool active_ = false;
    bool hovering_ = false;
    bool menuOpen_ = false;
};

// The dashed row "Sans projet": a block of work dropped here leaves its project.
class UnassignDropRow final : public DropRow {
    Q_OBJECT
public:
    explicit UnassignDropRow(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};
