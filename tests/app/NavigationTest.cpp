#include "app/AppModel.h"
#include "app/PauseMenu.h"
#include "storage/Format.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

TEST(Navigation, pagesAndGroupsInSidebarOrder) {
    QStringList pages, groups;
    for (Page p : Pages::all)
        pages << Pages::rawValue(p);
    for (SettingsGroup g : SettingsGroups::all)
        groups << SettingsGroups::rawValue(g);
    EXPECT_EQ(pages, (QStringList{"dashboard", "timeline", "search", "projects", "reports", "settings"}));
    EXPECT_EQ(groups, (QStringList{"tracking", "classification", "notifications", "data", "application", "advanced"}));
    EXPECT_EQ(Pages::title(Page::projects), QStringLiteral("Projets & clients"));
    EXPECT_EQ(SettingsGroups::title(SettingsGroup::data), QStringLiteral("Données"));
}

TEST(Navigation, rawNamesAreExact) {
    for (Page p : Pages::all)
        EXPECT_EQ(Pages::fromRaw(Pages::rawValue(p)), p);
    EXPECT_FALSE(Pages::fromRaw(QStringLiteral("Dashboard")));
    EXPECT_FALSE(Pages::fromRaw(QString()));
    EXPECT_EQ(SettingsGroups::fromRaw(QStringLiteral("advanced")), SettingsGroup::advanced);
    EXPECT_FALSE(SettingsGroups::fromRaw(QStringLiteral("Advanced")));
}

TEST(Navigation, modelStartsOnDashboardAndHandsOverTheDayOnce) {
    AppModel model;
    EXPECT_EQ(model.page(), Page::dashboard);
    EXPECT_EQ(model.settingsGroup(), SettingsGroup::tracking);
    EXPECT_FALSE(model.timelineDay());
    int changes = 0;
    QObject::connect(&model, &AppModel::changed, [&] { ++changes; });
    model.setPage(Page::timeline);
    model.setPage(Page::timeline);
    EXPECT_EQ(changes, 1);
    model.requestTimelineDay(1790000000);
    EXPECT_EQ(model.takeTimelineDay(), 1790000000);
    EXPECT_FALSE(model.takeTimelineDay());
}

double local(int y, int m, int d, int h, int min) {
    return static_cast<double>(QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::systemTimeZone()).toSecsSinceEpoch());
}

TEST(PauseMenu, endTimes) {
    const double now = local(2026, 10, 24, 23, 59);
    EXPECT_EQ(PauseMenu::pauseEnd(PauseMenu::Entry::quarterHour, now), now + 900);
    EXPECT_EQ(PauseMenu::pauseEnd(PauseMenu::Entry::hour, now), now + 3600);
    EXPECT_EQ(PauseMenu::pauseEnd(PauseMenu::Entry::untilTomorrow, now), local(2026, 10, 25, 0, 0));
    EXPECT_TRUE(PauseMenu::isDistantFuture(PauseMenu::pauseEnd(PauseMenu::Entry::untilResumed, now)));
    // Across a daylight-saving change the pause still ends at the next midnight.
    const double dst = local(2026, 10, 25, 12, 0);
    EXPECT_EQ(PauseMenu::pauseEnd(PauseMenu::Entry::untilTomorrow, dst), local(2026, 10, 26, 0, 0));
}

TEST(PauseMenu, pausedTexts) {
    EXPECT_EQ(PauseMenu::pausedText(PauseMenu::distantFuture), QStringLiteral("Suivi en pause"));
    EXPECT_EQ(PauseMenu::pausedText(local(2026, 10, 25, 0, 0)),
              QStringLiteral("Suivi en pause jusqu'à ") + Format::clockTime(local(2026, 10, 25, 0, 0)));
    EXPECT_EQ(PauseMenu::text(PauseMenu::Entry::untilResumed), QStringLiteral("Jusqu'à ce que je reprenne"));
}

}  // namespace
