#include "app/AppController.h"
#include "app/MainWindow.h"
#include "app/MenuContent.h"
#include "capture/ActivityTracker.h"
#include "classification/AwayPrompt.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ProjectStore.h"

#include <QAbstractButton>
#include <QWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class NoAlerts final : public AppAlerts {
public:
    int shown = 0;
    int show(Style, const QString&, const QString&, const QStringList&) override { return ++shown, 0; }
    void openUrl(const QString&) override {}
};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousDb = qgetenv("ORVALIE_DB");
        qputenv("ORVALIE_DB", folder.filePath("orvalie.sqlite").toUtf8());
    }
    void TearDown() override { qputenv("ORVALIE_DB", previousDb); }

    QTemporaryDir folder;
    TemporarySettings settings;
    QByteArray previousDb;
};

TEST_F(ControllerTest, storesAreMadeOnceAndWiredAtLaunch) {
    auto alerts = std::make_unique<NoAlerts>();
    NoAlerts* seen = alerts.get();
    AppController controller(false, std::move(alerts));
    EXPECT_EQ(AppController::shared(), &controller);
    ASSERT_TRUE(controller.database());
    EXPECT_EQ(&controller.projects(), &controller.projects());
    controller.launch();
    EXPECT_EQ(seen->shown, 0);
    EXPECT_FALSE(controller.mainWindow());  // "--no-window"
    EXPECT_TRUE(controller.tracker().onRecorded);
    EXPECT_TRUE(controller.tracker().onReturnFromIdle);
    EXPECT_TRUE(controller.tracker().onCallEnded);
    EXPECT_TRUE(controller.projects().didChangeActive);
    EXPECT_TRUE(controller.away().cutCurrent);
    controller.closeCurrent();
}

TEST_F(ControllerTest, anUnopenableDatabaseIsReportedOnceAndNeverRetried) {
    qputenv("ORVALIE_DB", "/proc/orvalie/cannot/orvalie.sqlite");
    auto alerts = std::make_unique<NoAlerts>();
    NoAlerts* seen = alerts.get();
    AppController controller(false, std::move(alerts));
    EXPECT_FALSE(controller.database());
    EXPECT_FALSE(controller.database());
    EXPECT_FALSE(controller.activityStore());
    EXPECT_EQ(seen->shown, 1);
}

TEST_F(ControllerTest, showMainKeepsWhatItIsNotGiven) {
    AppController controller(false, std::make_unique<NoAlerts>());
    controller.model().setPage(Page::settings);
    controller.model().setSettingsGroup(SettingsGroup::data);
    controller.showMain(Page::projects);
    EXPECT_EQ(controller.model().page(), Page::projects);
    EXPECT_EQ(controller.model().settingsGroup(), SettingsGroup::data);
    MainWindow* window = controller.mainWindow();
    ASSERT_TRUE(window);
    controller.showMain(std::nullopt, SettingsGroup::advanced);
    EXPECT_EQ(controller.model().page(), Page::projects);
    EXPECT_EQ(controller.model().settingsGroup(), SettingsGroup::advanced);
    EXPECT_EQ(controller.mainWindow(), window);  // made once
    window->close();                             // hidden, kept
    EXPECT_EQ(controller.mainWindow(), window);
    EXPECT_TRUE(Settings::standard().contains("OrvalieMain"));
}

// The first-run window belongs to the main window: transient for it (so clicking
// the main window never buries it) and centred on it.
TEST_F(ControllerTest, onboardingIsTransientForTheMainWindowAndCentredOnIt) {
    AppController controller(false, std::make_unique<NoAlerts>());
    controller.showMain();
    controller.showOnboardingIfNeeded();
    MainWindow* window = controller.mainWindow();
    QWidget* onboarding = controller.onboardingWindow();
    ASSERT_TRUE(window && onboarding);
    EXPECT_TRUE(onboarding->isWindow());
    EXPECT_EQ(onboarding->parentWidget(), window);
    ASSERT_TRUE(onboarding->windowHandle());
    EXPECT_EQ(onboarding->windowHandle()->transientParent(), window->windowHandle());
    EXPECT_EQ(onboarding->size(), QSize(680, 560));
    const QPoint offset = onboarding->geometry().center() - window->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 8) << "centred on the main window";
    onboarding->close();
}

TEST_F(ControllerTest, focusSectionStartsAndSkips) {
    FakeClock clock(1'000'000);
    Clock::setShared(&clock);
    {
        ProjectStore projects(nullptr);
        FocusController focus;
        focus.setProjects(&projects);
        FocusMenuSection section(focus, projects);
        EXPECT_EQ(section.shownState(), FocusMenu::State::idle);
        QAbstractButton* thirty = nullptr;
        for (auto* b : section.findChildren<QAbstractButton*>())
            if (b->text() == "30 min")
                thirty = b;
        ASSERT_TRUE(thirty);
        thirty->click();
        ASSERT_TRUE(focus.session());
        EXPECT_EQ(focus.session()->plannedEnd, 1'000'000 + 1800);
        EXPECT_EQ(section.shownState(), FocusMenu::State::running);

        BreakRecord pause;
        pause.start = 1'000'000;
        pause.plannedEnd = 1'000'300;
        focus.loadDemo(std::nullopt, pause, 1'000'000);
        EXPECT_EQ(section.shownState(), FocusMenu::State::onBreak);
    }
    Clock::setShared(nullptr);
}

}
