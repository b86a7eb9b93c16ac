#include "app/AppController.h"
#include "app/MainWindow.h"
#include "app/MenuContent.h"
#include "app/TrayHostWatch.h"
#include "capture/ActivityTracker.h"
#include "classification/AwayPrompt.h"
#include "focus/FocusController.h"
#include "platform/AppIdentity.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeNotifier.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"
#include "storage/ProjectStore.h"

#include <QAbstractButton>
#include <QWindow>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Alerts that answer at once and count what was shown; `during` runs inside the
// alert, as a request arriving through its nested event loop would.
class NoAlerts final : public AppAlerts {
public:
    int shown = 0;
    std::function<void()> during;
    int show(Style, const QString&, const QString&, const QStringList&) override {
        ++shown;
        if (during)
            during();
        return 0;
    }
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

// Launches on a desktop with no tray at first; the clock drives the wait for one.
class TrayAlertTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Clock::setShared(&clock);
    }
    void TearDown() override {
        Clock::setShared(nullptr);
        ControllerTest::TearDown();
    }
    static constexpr double wait = AppController::trayWaitSeconds;
    // A launch that found no tray, its main window shown.
    static std::unique_ptr<AppController> withoutTray() {
        auto controller = std::make_unique<AppController>(false, std::make_unique<NoAlerts>());
        controller->setTrayAvailable(false);
        controller->showMain();
        return controller;
    }
    // The tray alerts showing over its main window.
    static int notices(AppController& controller) {
        int count = 0;
        for (QMessageBox* box : controller.mainWindow()->findChildren<QMessageBox*>())
            count += box->isVisible() && box->text().contains(QStringLiteral("barre système")) ? 1 : 0;
        return count;
    }

    FakeClock clock{1000};
};

// Without a tray the user is told once, on the first launch that shows the
// window, once a tray had its while to appear; later launches only log it.
TEST_F(TrayAlertTest, theMissingTrayIsToldOnceAcrossLaunches) {
    {
        auto controller = withoutTray();
        clock.advance(wait - 1);
        EXPECT_EQ(notices(*controller), 0);  // a panel may still be starting
        controller->showMain();
        clock.advance(wait * 3);
        EXPECT_EQ(notices(*controller), 1);
    }
    auto later = withoutTray();
    clock.advance(wait * 3);
    EXPECT_EQ(notices(*later), 0);
}

// A panel started with Orvalie at login offers its tray after it: the alert
// waits for it, and one already shown closes once the icon is placed. An alert
// never shown leaves the next launch free to tell a desktop truly without one.
TEST_F(TrayAlertTest, theAlertIsGoneOnceTheTrayComes) {
    {
        auto controller = withoutTray();
        clock.advance(wait - 1);
        controller->setTrayAvailable(true);
        clock.advance(wait * 3);
        EXPECT_EQ(notices(*controller), 0);
    }
    auto controller = withoutTray();
    clock.advance(wait);
    EXPECT_EQ(notices(*controller), 1);  // told on this launch: the tray never came on the first
    controller->setTrayAvailable(true);
    EXPECT_EQ(notices(*controller), 0);
    controller->showMain();
    clock.advance(wait * 3);
    EXPECT_EQ(notices(*controller), 0);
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

// ---- start-up that an alert re-enters -------------------------------------

TEST_F(ControllerTest, anAlertThatReentersStartUpCreatesNothingTwice) {
    qputenv("ORVALIE_DB", "/proc/orvalie/cannot/orvalie.sqlite");
    auto alerts = std::make_unique<NoAlerts>();
    NoAlerts* seen = alerts.get();
    AppController controller(false, std::move(alerts));
    ActivityTracker* trackerSeenInside = nullptr;
    seen->during = [&] {
        // A second launch and a URL handed over while the alert is up.
        controller.activate();
        controller.handleUrl(QStringLiteral("orvalie://open?page=projects"));
        controller.createStores();
        EXPECT_FALSE(controller.mainWindow());
    };
    controller.createStores();
    trackerSeenInside = &controller.tracker();
    FocusController* focus = &controller.focus();
    EXPECT_EQ(seen->shown, 1);
    EXPECT_FALSE(controller.database());
    EXPECT_FALSE(controller.mainWindow());  // the requests wait for the start-up's end

    controller.launch();
    EXPECT_EQ(seen->shown, 1);
    EXPECT_EQ(&controller.tracker(), trackerSeenInside);
    EXPECT_EQ(&controller.focus(), focus);
    ASSERT_TRUE(controller.mainWindow());  // served once, after the start-up
    controller.closeCurrent();
}

// SIGTERM while the program starts (a logout, the test killing it at once):
// the event loop reads it only once the start-up is over, so the start-up
// stops at its next step, and a window asked for meanwhile (a second launch
// handed over) is never built.
TEST_F(ControllerTest, aTerminationAskedDuringTheStartUpStopsItBeforeAnyWindow) {
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "termination asked" : "none asked");
        AppController controller(false, std::make_unique<NoAlerts>());
        controller.setTerminationPending([&] { return asked; });
        controller.createStores();
        controller.activate();
        controller.launch();
        EXPECT_EQ(bool(controller.mainWindow()), !asked);
        controller.closeCurrent();
    }
}

TEST_F(ControllerTest, aNewerDatabaseEndsThroughTheNormalQuitWithStatusOne) {
    {
        Database db(folder.filePath("orvalie.sqlite"));
        db.execute(QStringLiteral("PRAGMA user_version = 99"));
    }
    auto alerts = std::make_unique<NoAlerts>();
    NoAlerts* seen = alerts.get();
    AppController controller(false, std::move(alerts));
    int exitCode = -1;
    QTimer::singleShot(0, [&] { controller.createStores(); });
    exitCode = QApplication::exec();
    EXPECT_EQ(seen->shown, 1);
    EXPECT_TRUE(controller.quitting());
    EXPECT_EQ(controller.exitStatus(), 1);
    EXPECT_EQ(exitCode, 1);
    EXPECT_FALSE(controller.database());
}

// ---- links ------------------------------------------------------------------

// A refused link is told on the desktop too: any web page can open one, so the
// notification, as the answer to the launch that sent it, leaves out its control
// characters.
TEST_F(ControllerTest, aRefusedLinksNotificationLeavesOutItsControlCharacters) {
    FakeNotifier notifier;
    AppController controller(false, std::make_unique<NoAlerts>());
    controller.createStores();
    controller.launch();
    AppIdentity::overrideRunning(QString::fromLatin1(AppIdentity::ownId));  // only the program itself notifies
    const QString refusal = controller.handleUrl(QStringLiteral("orvalie://travailler?projet=%1B%5D0%3BPWNED%07x"));
    AppIdentity::overrideRunning(QString());
    const std::string said = "Projet introuvable\u202f: «\u00a0]0;PWNEDx\u00a0»";
    EXPECT_EQ(refusal.toStdString(), said);
    QList<FakeNotifier::Posted> links;
    for (const FakeNotifier::Posted& posted : notifier.posted)
        if (posted.id == QLatin1String("orvalie-link"))
            links << posted;
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].body.toStdString(), said);
    controller.closeCurrent();
}

// ---- the active project given to recorded activities ---------------------

TEST_F(ControllerTest, recordedActivitiesGetTodaysActiveProjectOnly) {
    const ProgramCalendar calendar = Format::calendar();
    const double morning = calendar.date(2027, 3, 9, 10);  // a Tuesday
    struct Case {
        const char* name;
        double recordedAt;
        bool archive;
        bool remove;
        std::optional<QString> expectedSource;
    };
    const Case cases[] = {
        {"same day", morning + 3600, false, false, QStringLiteral("active")},
        {"after midnight", morning + 86400, false, false, std::nullopt},
        {"archived", morning + 3600, true, false, std::nullopt},
        {"deleted", morning + 3600, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        QTemporaryDir data;
        qputenv("ORVALIE_DB", data.filePath("orvalie.sqlite").toUtf8());
        TemporarySettings prefs;
        FakeClock clock(morning);
        Clock::setShared(&clock);
        {
            AppController controller(false, std::make_unique<NoAlerts>());
            controller.createStores();
            controller.launch();
            ProjectStore& projects = controller.projects();
            Project p;
            p.name = QStringLiteral("Refonte");
            p.id = projects.save(p);
            ASSERT_NE(p.id, 0) << c.name;
            projects.setActive(p);
            projects.setActiveNote(QStringLiteral("Maquettes v2"));
            if (c.archive) {
                p.archived = true;
                projects.save(p);
            }
            if (c.remove)
                projects.remove(p);

            clock.set(c.recordedAt);
            Activity a;
            a.start = c.recordedAt;
            a.end = c.recordedAt + 60;
            a.bundleID = QStringLiteral("org.inkscape.Inkscape");
            a.appName = QStringLiteral("Inkscape");
            a.id = controller.activityStore()->insert(a);
            ASSERT_TRUE(controller.tracker().onRecorded) << c.name;
            controller.tracker().onRecorded(a);

            const auto rows = controller.database()->query(
                QStringLiteral("SELECT source, project_id, note FROM assignment WHERE activity_id = ?"), {a.id},
                [](const Row& r) { return std::make_tuple(r.text(0), r.optionalInt64(1), r.text(2)); });
            if (c.expectedSource) {
                ASSERT_EQ(rows.size(), 1u) << c.name;
                EXPECT_EQ(std::get<0>(rows[0]), *c.expectedSource) << c.name;
                EXPECT_EQ(std::get<1>(rows[0]), p.id) << c.name;
                EXPECT_EQ(std::get<2>(rows[0]), QStringLiteral("Maquettes v2")) << c.name;
            } else {
                EXPECT_TRUE(rows.empty()) << c.name;
            }
            controller.closeCurrent();
        }
        Clock::setShared(nullptr);
    }
}

// ---- quitting --------------------------------------------------------------

TEST_F(ControllerTest, quittingEndsEveryLoopWhateverIsOpenAndClosesTheActivityFirst) {
    AppController controller(false, std::make_unique<NoAlerts>());
    controller.createStores();
    controller.launch();
    controller.showMain();  // refuses to close: it hides
    controller.focus().beginBreak(Clock::shared().now(), true);  // the break panel
    bool trackerRunningAtQuit = false;
    bool nestedReturned = false;
    QObject::connect(&controller, &AppController::quitRequested, [&] {
        trackerRunningAtQuit = controller.tracker().timer() && controller.tracker().timer()->isActive();
    });
    QTimer::singleShot(0, [&] {
        // A modal alert with its own event loop, as a sheet or a message would have.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Orvalie"), QStringLiteral("…"));
        QTimer::singleShot(50, [&] { controller.requestQuit(); });
        box.exec();
        nestedReturned = true;
    });
    QTimer guard;
    guard.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(3);
    });
    guard.start(10000);
    const int status = QApplication::exec();
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(nestedReturned);
    EXPECT_TRUE(controller.quitting());
    EXPECT_TRUE(trackerRunningAtQuit);  // recording went on until the quit was certain
    EXPECT_FALSE(controller.tracker().timer() && controller.tracker().timer()->isActive());
}

TEST_F(ControllerTest, qtsOwnQuitBecomesOursAndASecondAskEndsTheLoopsAgain) {
    AppController controller(false, std::make_unique<NoAlerts>());
    controller.createStores();
    controller.launch();
    controller.catchApplicationQuit();
    controller.showMain();
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });  // a window refusing to close cannot stop it
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(controller.quitting());

    // A second signal while the program is still ending asks again.
    QTimer::singleShot(0, [&] { controller.requestQuit(); });
    EXPECT_EQ(QApplication::exec(), 0);
}

// ---- the main window's frame -----------------------------------------------

TEST_F(ControllerTest, theFrameIsKeptAsTheWindowMovesAndResizes) {
    AppController controller(false, std::make_unique<NoAlerts>());
    controller.showMain();
    MainWindow* window = controller.mainWindow();
    ASSERT_TRUE(window);
    window->move(123, 87);
    window->resize(1000, 700);
    QCoreApplication::processEvents();
    const QByteArray kept = Settings::standard().value(QString::fromLatin1(MainWindow::frameKey)).toByteArray();
    ASSERT_FALSE(kept.isEmpty());
    // Never closed (a quit from the tray): the frame kept is the one shown now.
    EXPECT_EQ(kept, window->saveGeometry());
    QWidget probe;
    ASSERT_TRUE(probe.restoreGeometry(kept));
    EXPECT_EQ(probe.size(), QSize(1000, 700));
}

// ---- the tray host -----------------------------------------------------------

TEST(TrayHostWatchTest, aHostThatComesLateIsToldOnce) {
    FakeClock clock(1000);
    Clock::setShared(&clock);
    {
        bool host = false;
        int told = 0;
        TrayHostWatch watch([&] { return host; }, [&] { ++told; });
        watch.start();
        EXPECT_EQ(told, 0);
        EXPECT_TRUE(watch.isWatching());
        clock.advance(60);
        EXPECT_EQ(told, 0);
        host = true;  // the panel started after us
        clock.advance(TrayHostWatch::intervalSeconds);
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(watch.isWatching());
        clock.advance(60);
        EXPECT_EQ(told, 1);

        int toldAtOnce = 0;
        TrayHostWatch present([] { return true; }, [&] { ++toldAtOnce; });
        present.start();
        EXPECT_EQ(toldAtOnce, 1);
        EXPECT_FALSE(present.isWatching());
    }
    Clock::setShared(nullptr);
}

}
