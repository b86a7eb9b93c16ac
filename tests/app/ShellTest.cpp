#include "app/AppController.h"
#include "app/AppLaunch.h"
#include "app/MenuBarLabel.h"
#include "app/MenuContent.h"
#include "app/RootView.h"
#include "app/Sidebar.h"
#include "app/SingleInstance.h"
#include "app/TrayController.h"
#include "app/Updater.h"
#include "focus/FocusController.h"
#include "storage/Project.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <functional>
#include <QTemporaryDir>
#include <QTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Records the start-up steps in the order they run.
class RecordingSteps final : public LaunchSteps {
public:
    QStringList calls;
    void wireCallbacks() override { calls << "wire"; }
    void registerHotKey() override { calls << "hotKey"; }
    void startReminders() override { calls << "reminders"; }
    void backUpDaily() override { calls << "backup"; }
    void reportRestoreFailure() override { calls << "restoreFailure"; }
    void startBackupTimer() override { calls << "backupTimer"; }
    void startAgentEndpoint() override { calls << "agent"; }
    void startTracker() override { calls << "tracker"; }
    void startFocus() override { calls << "focus"; }
    void applyAppearance() override { calls << "appearance"; }
    void startUpdater() override { calls << "updater"; }
    void startSync() override { calls << "sync"; }
    void showMainWindow() override { calls << "showMain"; }
    void showOnboardingIfNeeded() override { calls << "onboarding"; }
};

TEST(Launch, runsEveryStepInOrder) {
    RecordingSteps steps;
    AppLaunch::run(steps, true);
    EXPECT_EQ(steps.calls, (QStringList{"wire", "hotKey", "reminders", "backup", "restoreFailure", "backupTimer",
                                        "agent", "tracker", "focus", "appearance", "updater", "sync", "showMain",
                                        "onboarding"}));
}

TEST(Launch, withoutWindowStartsEveryServiceButOpensNothing) {
    RecordingSteps steps;
    AppLaunch::run(steps, false);
    EXPECT_FALSE(steps.calls.contains("showMain"));
    EXPECT_FALSE(steps.calls.contains("onboarding"));
    EXPECT_EQ(steps.calls.size(), 12);
    EXPECT_EQ(steps.calls.last(), "sync");
}

TEST(Launch, callbacksReachTheirTargets) {
    std::function<void(const Activity&)> onRecorded, onReturnFromIdle;
    std::function<void()> didChangeActive, cutCurrent;
    std::function<void(const QString&, double, double)> onCallEnded;
    QStringList log;
    AppWiring::connect({onRecorded, didChangeActive, onReturnFromIdle, onCallEnded, cutCurrent},
                       {[&](const Activity& a) { log << "apply " + a.appName; }, [&] { log << "split"; },
                        [&](const Activity& a) { log << "away " + a.appName; },
                        [&](const QString& app, double s, double e) {
                            log << QStringLiteral("call %1 %2-%3").arg(app).arg(s).arg(e);
                        }});
    Activity a;
    a.appName = "Xcode";
    onRecorded(a);
    didChangeActive();
    Activity idle;
    idle.appName = "Inactif";
    onReturnFromIdle(idle);
    onCallEnded("Zoom", 10, 20);
    cutCurrent();
    EXPECT_EQ(log, (QStringList{"apply Xcode", "split", "away Inactif", "call Zoom 10-20", "split"}));
}

TEST(Launch, terminationWaitsOnlyForARunningSync) {
    EXPECT_EQ(AppTermination::plan(false), AppTermination::Plan::quitNow);
    EXPECT_EQ(AppTermination::plan(true), AppTermination::Plan::closeThenFlush);
}

TEST(Launch, onboardingOnlyWhenNotDoneAndNotOpen) {
    EXPECT_TRUE(AppController::onboardingNeeded(false, false));
    EXPECT_FALSE(AppController::onboardingNeeded(true, false));
    EXPECT_FALSE(AppController::onboardingNeeded(false, true));
}

class FakeAlerts final : public AppAlerts {
public:
    int answer = 0;
    QList<Style> styles;
    QStringList messages, informatives, urls;
    int show(Style style, const QString& message, const QString& informative, const QStringList&) override {
        styles << style;
        messages << message;
        informatives << informative;
        return answer;
    }
    void openUrl(const QString& url) override { urls << url; }
};

TEST(DatabaseOpeningTest, newerDataOffersTheDownloadPageAndEndsWithFailure) {
    struct Row {
        int answer;
        QString language;
        QStringList urls;
    };
    const QList<Row> rows = {{0, "fr", {"https://orvalie.app/telecharger/"}},
                             {0, "en", {"https://orvalie.app/en/download/"}},
                             {1, "fr", {}}};
    for (const Row& row : rows) {
        FakeAlerts alerts;
        alerts.answer = row.answer;
        EXPECT_EQ(DatabaseOpening::refuseNewer(alerts, row.language), 1);
        ASSERT_EQ(alerts.styles.size(), 1);
        EXPECT_EQ(alerts.styles.first(), AppAlerts::Style::critical);
        EXPECT_EQ(alerts.urls, row.urls) << row.language.toStdString();
    }
}

TEST(DatabaseOpeningTest, otherFailuresWarnWithTheDetail) {
    FakeAlerts alerts;
    DatabaseOpening::reportFailure(alerts, "disque plein");
    ASSERT_EQ(alerts.styles.size(), 1);
    EXPECT_EQ(alerts.styles.first(), AppAlerts::Style::warning);
    EXPECT_EQ(alerts.messages.first(), QStringLiteral("Orvalie ne peut pas ouvrir sa base de données"));
    EXPECT_EQ(alerts.informatives.first(), QStringLiteral("Le suivi est désactivé. Détail : disque plein"));
}

TEST(MenuBarLabelTest, minutesLeftElapsedOrNothing) {
    struct Row {
        std::optional<double> remaining;
        bool runs;
        double elapsed;
        QString text;
    };
    const QList<Row> rows = {
        {1800, true, 0, "30 min"}, {4, true, 1796, "1 min"},  {0, true, 1800, "0 min"},
        {1710, true, 90, "29 min"}, {std::nullopt, true, 30, "< 1 min"}, {std::nullopt, true, 3725, "1 h 02"},
        {std::nullopt, false, 0, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MenuBarLabel::text(row.remaining, row.runs, row.elapsed), row.text) << row.text.toStdString();
    EXPECT_EQ(MenuBarLabel::tooltip(""), "Orvalie");
    EXPECT_EQ(MenuBarLabel::tooltip("30 min"), QStringLiteral("Orvalie — 30 min"));
    EXPECT_EQ(MenuBarLabel::iconMinutes(59.5), 1);
    EXPECT_FALSE(MenuBarLabel::iconMinutes(std::nullopt));
}

TEST(MenuBarLabelTest, readsTheFocusController) {
    FocusController focus;
    FocusSession session;
    session.start = 1000;
    session.plannedEnd = 1000 + 1800;
    focus.loadDemo(session, std::nullopt, 1000 + 90);
    EXPECT_EQ(MenuBarLabel::text(focus), "29 min");
    EXPECT_NEAR(*FocusMenu::progressFraction(session, focus.remaining()), 0.05, 1e-9);
    session.plannedEnd.reset();
    focus.loadDemo(session, std::nullopt, 1000 + 150);
    EXPECT_EQ(MenuBarLabel::text(focus), "2 min");
    EXPECT_FALSE(FocusMenu::progressFraction(session, focus.remaining()));
    focus.loadDemo(std::nullopt, std::nullopt, 1000);
    EXPECT_EQ(MenuBarLabel::text(focus), "");
    EXPECT_FALSE(MenuBarLabel::icon(12).isNull());
}

TEST(FocusMenuTest, breakWinsAndArchivedProjectsAreHidden) {
    EXPECT_EQ(FocusMenu::state(true, true), FocusMenu::State::onBreak);
    EXPECT_EQ(FocusMenu::state(false, true), FocusMenu::State::running);
    EXPECT_EQ(FocusMenu::state(false, false), FocusMenu::State::idle);
    FocusSession flat;
    flat.start = 10;
    flat.plannedEnd = 10;
    EXPECT_FALSE(FocusMenu::progressFraction(flat, 0));

    Project kept, archived;
    kept.id = 1;
    kept.name = "Refonte";
    archived.id = 2;
    archived.name = "Ancien";
    archived.archived = true;
    const auto choices = FocusMenu::choices({kept, archived});
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].second, "Sans projet");
    EXPECT_FALSE(choices[0].first);
    EXPECT_EQ(choices[1].first, 1);
    EXPECT_EQ(FocusMenu::choices({}).size(), 1u);
}

TEST(MenuStatusTest, pillAndRows) {
    Activity idle;
    idle.kind = Activity::Kind::idle;
    idle.appName = "Inactif";
    Activity app;
    app.appName = "Xcode";
    Activity priv;
    priv.kind = Activity::Kind::privateTime;
    priv.appName = "Mail";
    EXPECT_EQ(MenuStatus::pill(idle, true), (MenuPill{"Inactif", Palette::lavender}));
    EXPECT_EQ(MenuStatus::pill(app, false), (MenuPill{"Xcode", std::nullopt}));
    EXPECT_EQ(MenuStatus::pill(priv, false), (MenuPill{"Mail", std::nullopt}));
    EXPECT_EQ(MenuStatus::pill(std::nullopt, true), (MenuPill{"En veille", Palette::lavender}));
    EXPECT_FALSE(MenuStatus::pill(std::nullopt, false));
    EXPECT_EQ(MenuStatus::rows(false), (QStringList{"Ouvrir le tableau de bord", "Quitter Orvalie"}));
    EXPECT_EQ(MenuStatus::rows(true).size(), 3);
}

TEST(SidebarTest, groupsFollowSettingsOnly) {
    AppModel model;
    auto entries = SidebarEntries::of(model);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_TRUE(entries[0].selected);
    model.setPage(Page::settings);
    entries = SidebarEntries::of(model);
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[5].page, Page::settings);
    EXPECT_TRUE(entries[5].selected);
    EXPECT_EQ(entries[6].kind, SidebarEntry::Kind::group);
    EXPECT_EQ(entries[6].group, SettingsGroup::tracking);
    EXPECT_TRUE(entries[6].selected);
    model.setSettingsGroup(SettingsGroup::data);
    entries = SidebarEntries::of(model);
    EXPECT_FALSE(entries[6].selected);
    EXPECT_TRUE(entries[9].selected);
    EXPECT_TRUE(entries[5].selected);
    EXPECT_FALSE(SidebarEntries::footerText().contains("Mac"));
}

TEST(RootLayoutTest, identityAndPageBlock) {
    EXPECT_EQ(RootLayout::scrollIdentity(Page::settings, SettingsGroup::advanced), "settings-advanced");
    EXPECT_EQ(RootLayout::scrollIdentity(Page::search, SettingsGroup::data), "search");
    // The padded block (1200) is centred at 50, so the page starts 40 further.
    EXPECT_EQ(RootLayout::pageBlockGeometry(1300), QRect(90, 44, 1120, 0));
    EXPECT_EQ(RootLayout::pageBlockGeometry(900).width(), 820);
}

TEST(RootViewTest, aPageChangeBuildsTheNewPageAfresh) {
    AppModel model;
    ShellServices services;
    services.model = &model;
    RootView root(services, true);
    QPointer<QWidget> first = root.currentPage();
    ASSERT_TRUE(first);
    model.setPage(Page::projects);
    EXPECT_EQ(root.identity(), "projects");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    model.setPage(Page::settings);
    model.setSettingsGroup(SettingsGroup::data);
    EXPECT_EQ(root.identity(), "settings-data");
}

TEST(UpdaterTest, neverUpdatesItself) {
    EXPECT_EQ(Updater::version("1.2", "45"), "1.2 (45)");
    EXPECT_EQ(Updater::version("1.2", ""), "1.2 (?)");
    EXPECT_EQ(Updater::version("", ""), "? (?)");
    // This build's own: the project's version and a build number, never "?".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+ \\(\\d+\\)$"))
                    .match(Updater::shared().version())
                    .hasMatch())
        << Updater::shared().version().toStdString();
    EXPECT_FALSE(Updater::shared().hasController());
    EXPECT_FALSE(Updater::shared().canCheck());
    EXPECT_FALSE(Updater::manualUpdateText().contains("Mac"));
}

TEST(SingleInstanceTest, messagesAreCheckedBeforeUse) {
    EXPECT_TRUE(SingleInstance::parse("show\n"));
    EXPECT_FALSE(SingleInstance::parse("show\n")->url);
    EXPECT_EQ(SingleInstance::parse("url orvalie://open?page=projects")->url, "orvalie://open?page=projects");
    EXPECT_FALSE(SingleInstance::parse("url https://example.com"));
    EXPECT_FALSE(SingleInstance::parse("rm -rf"));
    EXPECT_FALSE(SingleInstance::parse("url orvalie:" + QByteArray(SingleInstance::maxMessageBytes, 'a')));
    // A line as a launch sends it: the link at the bound, and one byte over it.
    const QByteArray atBound = "url orvalie:" + QByteArray(SingleInstance::maxLinkBytes - 8, 'a');
    ASSERT_EQ(atBound.size(), SingleInstance::maxMessageBytes);
    EXPECT_TRUE(SingleInstance::parse(atBound + '\n'));
    EXPECT_FALSE(SingleInstance::parse(atBound + "a\n"));
}

// Runs a later launch on a thread of its own (it blocks while it waits for an
// answer) while this thread's event loop serves the running copy.
void besideTheEventLoop(const std::function<void()>& launch) {
    QThread* worker = QThread::create(launch);
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
}

// Points XDG_RUNTIME_DIR at a fresh folder for one test.
class RuntimeFolder {
public:
    RuntimeFolder() : previous_(qgetenv("XDG_RUNTIME_DIR")) { qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8()); }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", previous_); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

TEST(SingleInstanceTest, keyedByIdentityAndDatabase) {
    RuntimeFolder runtime;
    const QString a = SingleInstance::socketPath("orvalie", "/tmp/a.sqlite");
    EXPECT_TRUE(a.startsWith(runtime.path()));
    EXPECT_NE(a, SingleInstance::socketPath("orvalie", "/tmp/b.sqlite"));
    EXPECT_NE(a, SingleInstance::socketPath("orvalie-dev", "/tmp/a.sqlite"));
    EXPECT_EQ(a, SingleInstance::socketPath("orvalie", "/tmp/a.sqlite"));
}

TEST(SingleInstanceTest, aSecondLaunchReachesTheFirst) {
    RuntimeFolder runtime;
    SingleInstance first("orvalie-test", runtime.filePath("db.sqlite"));
    ASSERT_FALSE(first.handOff());  // nobody runs yet
    ASSERT_TRUE(first.listen());
    QFileInfo socket(first.socketPath());
    EXPECT_EQ(socket.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup |
                                      QFileDevice::WriteGroup),
              QFileDevice::Permissions());

    int shown = 0;
    QStringList urls;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++shown; });
    QObject::connect(&first, &SingleInstance::urlReceived, [&](const QString& u) { urls << u; });

    // The second copy blocks while it waits, so it runs on a thread of its own.
    bool handedOff = false, urlHandedOff = false, refused = true;
    besideTheEventLoop([&] {
        SingleInstance second("orvalie-test", runtime.filePath("db.sqlite"));
        handedOff = second.handOff();
        urlHandedOff = second.handOff("orvalie://open");
        refused = second.handOff("https://example.com");
    });
    QCoreApplication::processEvents();
    EXPECT_TRUE(handedOff);
    EXPECT_TRUE(urlHandedOff);
    EXPECT_FALSE(refused);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(urls, QStringList{"orvalie://open"});

    // Another database is another program.
    SingleInstance other("orvalie-test", runtime.filePath("other.sqlite"));
    EXPECT_FALSE(other.handOff());
}

// The running copy answers a link with its outcome, so the launch that sent it
// can tell the user the link was refused and why; a message longer than it
// reads (from a launch that did not check it first) too, unread.
TEST(SingleInstanceTest, aRefusedLinkIsAnsweredWithItsReason) {
    RuntimeFolder runtime;
    SingleInstance first("orvalie-test", runtime.filePath("db.sqlite"));
    ASSERT_TRUE(first.listen());
    QStringList carried;
    first.setUrlHandler([&](const QString& url) {
        carried << url;
        return url.contains("Inexistant") ? QStringLiteral("Projet introuvable\u202f: «\u00a0Inexistant\u00a0»\nsuite")
                                          : QString();
    });
    bool refusedTaken = false, acceptedTaken = false;
    QString refusal = QStringLiteral("unset"), accepted = QStringLiteral("unset");
    QByteArray tooLong;
    besideTheEventLoop([&] {
        SingleInstance second("orvalie-test", runtime.filePath("db.sqlite"));
        refusedTaken = second.handOff("orvalie://travailler?projet=Inexistant");
        refusal = second.refusal();
        acceptedTaken = second.handOff("orvalie://arreter");
        accepted = second.refusal();
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        if (!socket.waitForConnected(5000))
            return;
        socket.write("url orvalie://arreter?x=" + QByteArray(SingleInstance::maxMessageBytes, 'a') + '\n');
        while (!tooLong.contains('\n') && socket.waitForReadyRead(5000))
            tooLong += socket.readAll();
    });
    EXPECT_TRUE(refusedTaken);
    EXPECT_EQ(refusal, QStringLiteral("Projet introuvable\u202f: «\u00a0Inexistant\u00a0» suite"));
    EXPECT_TRUE(acceptedTaken);
    EXPECT_EQ(accepted, QString());
    EXPECT_EQ(carried, (QStringList{"orvalie://travailler?projet=Inexistant", "orvalie://arreter"}));
    EXPECT_EQ(tooLong.toStdString(), "ok\tLien trop long\u202f: 131072 octets au plus\n");
}

// A link is counted in the bytes it came in: one exactly as long as the running
// copy takes, or as long as a command line's argument can be, is taken and
// answered like any other whatever its bytes (an invalid byte is read as U+FFFD,
// three bytes in UTF-8, only once received); one byte more is refused before it
// is sent.
TEST(SingleInstanceTest, aLinkOfExactlyTheBoundIsAnsweredAtOnce) {
    RuntimeFolder runtime;
    SingleInstance first("orvalie-test", runtime.filePath("db.sqlite"));
    ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
    ASSERT_TRUE(first.listen());
    QStringList carried;
    first.setUrlHandler([&](const QString& url) {
        carried << url;
        return QString();
    });
    // "orvalie://arreter?x=", `invalid` bytes that are no UTF-8, then "a" up to `bytes`.
    const auto link = [](int bytes, int invalid) {
        const QByteArray start = "orvalie://arreter?x=" + QByteArray(invalid, '\xff');
        return start + QByteArray(bytes - start.size(), 'a');
    };
    const int longestArgument = SingleInstance::maxLinkBytes - 1;  // the kernel's bound holds the ending zero
    using Claim = SingleInstance::Claim;
    struct Case {
        const char* name;
        QByteArray url;
        Claim expected;
    };
    const Case cases[] = {
        {"plain characters", link(SingleInstance::maxLinkBytes, 0), Claim::handedOver},
        {"an argument's length with one invalid byte", link(longestArgument, 1), Claim::handedOver},
        {"invalid bytes", link(SingleInstance::maxLinkBytes, 1000), Claim::handedOver},
        {"one byte more", link(SingleInstance::maxLinkBytes + 1, 1000), Claim::tooLong},
    };
    QStringList taken;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Claim claim = Claim::unsafe;
        QString refusal = QStringLiteral("unset");
        besideTheEventLoop([&] {
            SingleInstance second("orvalie-test", runtime.filePath("db.sqlite"));
            claim = second.claim(c.url);
            refusal = second.refusal();
        });
        EXPECT_EQ(int(claim), int(c.expected));
        EXPECT_EQ(refusal, c.expected == Claim::tooLong ? SingleInstance::tooLongRefusal() : QString());
        if (c.expected == Claim::handedOver)
            taken << QString::fromUtf8(c.url);
    }
    EXPECT_TRUE(carried == taken) << carried.size() << " links carried out";
}

}

// The focus tick comes every 5 s: the tray item's icon is drawn and sent to the
// panel only when its picture changes, and its tooltip only when its text does.
TEST(TrayPictureTest, onlyAChangedPictureIsDrawnAgain) {
    TrayPicture shown;
    EXPECT_TRUE(shown.iconChanged(std::nullopt)) << "the first picture";
    EXPECT_FALSE(shown.iconChanged(std::nullopt)) << "no session, tick after tick";
    EXPECT_TRUE(shown.iconChanged(25));
    EXPECT_FALSE(shown.iconChanged(25)) << "the same minute left";
    EXPECT_TRUE(shown.iconChanged(24));
    EXPECT_TRUE(shown.iconChanged(std::nullopt)) << "the session ended";
    shown.forgetIcon();
    EXPECT_TRUE(shown.iconChanged(std::nullopt)) << "new colours: drawn again";

    EXPECT_TRUE(shown.tooltipChanged(QStringLiteral("Orvalie")));
    EXPECT_FALSE(shown.tooltipChanged(QStringLiteral("Orvalie")));
    EXPECT_TRUE(shown.tooltipChanged(QStringLiteral("Orvalie — 24 min")));
}
