#pragma once
#include "app/AppModel.h"

#include <QWidget>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

// One line of the sidebar: a page, or a settings group listed under "Réglages"
// while the settings page is shown.
struct SidebarEntry {
    enum class Kind { page, group };
    Kind kind = Kind::page;
    Page page = Page::dashboard;
    SettingsGroup group = SettingsGroup::tracking;
    bool selected = false;
    bool operator==(const SidebarEntry&) const = default;
};

namespace SidebarEntries {
std::vector<SidebarEntry> of(const AppModel& model);
QString symbol(Page page);
QString symbol(SettingsGroup group);
// Where the footer says the data stay, with sync on or off, and its tooltip.
QString footerText(bool syncOn = false);
QString footerToolTip(bool syncOn);
}

// The main window's left column: logo and name, the pages, the settings groups
// while settings are shown, a space for the project list, and the footer.
// Clicks change the navigation state and nothing else.
class Sidebar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 232;

    Sidebar(AppModel& model, QWidget* parent = nullptr);
    // Where the project list goes; it scrolls with the entries in a short window.
    QVBoxLayout* projectsArea() const { return projects_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();
    static bool sameLine(const SidebarEntry& a, const SidebarEntry& b);

    AppModel& model_;
    std::vector<SidebarEntry> shown_;
    QScrollArea* scroll_;
    QVBoxLayout* items_;
    QVBoxLayout* projects_;
};
