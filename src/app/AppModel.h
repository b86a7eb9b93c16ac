#pragma once
#include <QObject>
#include <QString>
#include <array>
#include <optional>

// The pages of the main window, in sidebar order.
enum class Page { dashboard, timeline, search, projects, reports, settings };
// The groups of the settings page, in sidebar order.
enum class SettingsGroup { tracking, classification, notifications, data, application, advanced };

namespace Pages {
inline constexpr std::array<Page, 6> all = {Page::dashboard, Page::timeline, Page::search,
                                            Page::projects,  Page::reports,  Page::settings};
QString rawValue(Page page);
std::optional<Page> fromRaw(const QString& raw);  // exact, case-sensitive
QString title(Page page);
}

namespace SettingsGroups {
inline constexpr std::array<SettingsGroup, 6> all = {SettingsGroup::tracking,      SettingsGroup::classification,
                                                     SettingsGroup::notifications, SettingsGroup::data,
                                                     SettingsGroup::application,   SettingsGroup::advanced};
QString rawValue(SettingsGroup group);
std::optional<SettingsGroup> fromRaw(const QString& raw);
QString title(SettingsGroup group);
QString subtitle(SettingsGroup group);
}

// The navigation state every window shares: the page shown, the settings group
// shown, and a day another page asks the timeline to show.
class AppModel : public QObject {
    Q_OBJECT
public:
    explicit AppModel(QObject* parent = nullptr) : QObject(parent) {}

    Page page() const { return page_; }
    SettingsGroup settingsGroup() const { return settingsGroup_; }
    std::optional<double> timelineDay() const { return timelineDay_; }

    void setPage(Page page);
    void setSettingsGroup(SettingsGroup group);
    void requestTimelineDay(double day);
    // The timeline takes the requested day, which is then gone.
    std::optional<double> takeTimelineDay();

Q_SIGNALS:
    void changed();

private:
    Page page_ = Page::dashboard;
    SettingsGroup settingsGroup_ = SettingsGroup::tracking;
    std::optional<double> timelineDay_;
};
