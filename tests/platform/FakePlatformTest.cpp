#include "platform/fake/FakePlatform.h"
#include "platform/linux/DisplaySession.h"
#include "platform/linux/LinuxPermissions.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/UnavailableServices.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

TEST(FakePlatform, IsTheSharedPlatformWhileItLives) {
    Platform* before = &Platform::shared();
    {
        FakePlatform fake;
        EXPECT_EQ(&Platform::shared(), &fake);
        {
            FakePlatform inner;
            EXPECT_EQ(&Platform::shared(), &inner);
        }
        EXPECT_EQ(&Platform::shared(), &fake);
    }
    EXPECT_EQ(&Platform::shared(), before);
}

TEST(FakePlatform, ActivationReachesListeners) {
    FakePlatform fake;
    std::optional<FrontApp> seen;
    QObject::connect(&fake.frontWindow(), &FrontWindow::activated, [&](const FrontApp& app) { seen = app; });
    const FrontApp app{QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"), 42, QStringLiteral("~"), std::nullopt};
    fake.front.activate(app);
    EXPECT_EQ(seen, app);
    EXPECT_EQ(fake.frontWindow().focusedWindowTitle(42), QStringLiteral("~"));
    EXPECT_FALSE(fake.frontWindow().focusedWindowTitle(43));
}

TEST(FakePlatform, SystemEventsAreDelivered) {
    FakePlatform fake;
    QList<SystemEvents::Event> seen;
    QObject::connect(&fake.systemEvents(), &SystemEvents::occurred, [&](SystemEvents::Event e) { seen.append(e); });
    fake.events.post(SystemEvents::Event::screenLocked);
    fake.events.post(SystemEvents::Event::screenUnlocked);
    EXPECT_EQ(seen, (QList<SystemEvents::Event>{SystemEvents::Event::screenLocked, SystemEvents::Event::screenUnlocked}));
    EXPECT_TRUE(SystemEvents::suspends(SystemEvents::Event::screenLocked));
    EXPECT_FALSE(SystemEvents::suspends(SystemEvents::Event::didWake));
    EXPECT_EQ(SystemEvents::reason(SystemEvents::Event::screenLocked), QStringLiteral("locked"));
}

TEST(FakeScriptRunner, AnswersArriveOnlyWhenDeliveredAndInOrder) {
    FakeScriptRunner runner;
    runner.responder = [](const QString& script) { return ScriptResult{script.toUpper(), std::nullopt, false}; };
    QStringList answers;
    runner.run(QStringLiteral("a"), [&](const ScriptResult& r) { answers.append(*r.text); });
    runner.run(QStringLiteral("b"), [&](const ScriptResult& r) { answers.append(*r.text); });
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_EQ(runner.pending(), 2);
    EXPECT_TRUE(runner.deliverNext());
    EXPECT_EQ(answers, QStringList{QStringLiteral("A")});
    EXPECT_EQ(runner.deliverAll(), 1);
    EXPECT_EQ(answers, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(runner.scripts, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(LinuxScripts, AnswerLaterWithAnError) {
    UnavailableScriptRunner runner;
    EXPECT_FALSE(runner.isAvailable());
    std::optional<ScriptResult> result;
    runner.run(QStringLiteral("tell application id \"com.apple.mail\""), [&](const ScriptResult& r) { result = r; });
    EXPECT_FALSE(result);  // never inside run()
    QCoreApplication::processEvents();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->text);
    EXPECT_TRUE(result->error);
}

TEST(DisplaySessionDetection, WaylandMarkersComeFirst) {
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> env;
        DisplaySession::Kind kind;
    };
    const Case cases[] = {
        {{{"DISPLAY", ":0"}}, DisplaySession::Kind::x11},
        {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, DisplaySession::Kind::x11},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, DisplaySession::Kind::wayland},  // XWayland
        {{{"DISPLAY", ":1"}, {"XDG_SESSION_TYPE", "wayland"}}, DisplaySession::Kind::wayland},
        {{{"XDG_SESSION_TYPE", "tty"}}, DisplaySession::Kind::none},
        {{}, DisplaySession::Kind::none},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env;
        for (const auto& [k, v] : c.env)
            env.insert(QString::fromLatin1(k), QString::fromLatin1(v));
        const DisplaySession s = DisplaySession::detect(env);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.availability().available, c.kind == DisplaySession::Kind::x11);
        EXPECT_EQ(s.availability().reason.isEmpty(), c.kind == DisplaySession::Kind::x11);
    }
}

// A Wayland desktop that lists no windows is told apart by what it gives: cage
// gives idle time, and is itself a wlroots desktop, so the text neither says
// it gives nothing nor sends the user to "a wlroots desktop".
TEST(DisplaySessionDetection, AWaylandDesktopWithoutWindowsSaysWhatItGivesAndLacks) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("cage"));
    const DisplaySession session = DisplaySession::detect(env);
    const Availability idleOnly = session.waylandWithoutWindows(true);
    const Availability nothing = session.waylandWithoutWindows(false);
    EXPECT_FALSE(idleOnly.available);
    EXPECT_FALSE(nothing.available);
    EXPECT_TRUE(idleOnly.reason.contains(QStringLiteral("(cage)"))) << qPrintable(idleOnly.reason);
    EXPECT_TRUE(idleOnly.reason.contains(QStringLiteral("donne le temps d'inactivité"))) << qPrintable(idleOnly.reason);
    EXPECT_TRUE(idleOnly.reason.contains(QStringLiteral("pas la fenêtre au premier plan"))) << qPrintable(idleOnly.reason);
    EXPECT_TRUE(idleOnly.reason.contains(QStringLiteral("liste de ses fenêtres"))) << qPrintable(idleOnly.reason);
    EXPECT_TRUE(nothing.reason.contains(QStringLiteral("ni la fenêtre au premier plan ni l'inactivité"))) << qPrintable(nothing.reason);
    EXPECT_EQ(session.availability(), nothing);
    for (const Availability& a : {idleOnly, nothing}) {
        EXPECT_FALSE(a.reason.contains(QStringLiteral("wlroots"))) << qPrintable(a.reason);
        EXPECT_TRUE(a.reason.contains(QStringLiteral("X11"))) << qPrintable(a.reason);
    }
    EXPECT_FALSE(idleOnly.reason.contains(QStringLiteral("ni l'inactivité"))) << qPrintable(idleOnly.reason);
}

TEST(LinuxPermissionsProbe, WaylandReportsTheServiceUnavailable) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    const Availability wayland = DisplaySession::detect(env).availability();
    LinuxPermissions onWayland(wayland);
    EXPECT_EQ(onWayland.accessibility(), PermissionState::unavailable);
    EXPECT_EQ(onWayland.automation(QStringLiteral("com.google.Chrome"), true), PermissionState::unavailable);
    EXPECT_EQ(onWayland.unavailableReason(), wayland.reason);
    EXPECT_FALSE(onWayland.openPrivacyPane(QStringLiteral("Privacy_Automation")));

    LinuxPermissions onX11(Availability::yes());
    EXPECT_EQ(onX11.accessibility(), PermissionState::granted);
    EXPECT_EQ(onX11.automation(QStringLiteral("com.google.Chrome"), false), PermissionState::unavailable);
}

TEST(LinuxPlatformFactory, WaylandGivesServicesThatSayWhy) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));  // XWayland
    const std::unique_ptr<Platform> platform = LinuxPlatform::create(DisplaySession::detect(env));
    const Availability why = platform->availability();
    EXPECT_FALSE(why.available);
    EXPECT_TRUE(why.reason.contains(QStringLiteral("Wayland"))) << qPrintable(why.reason);
    EXPECT_FALSE(platform->frontWindow().frontmost());
    EXPECT_FALSE(platform->frontWindow().focusedWindowTitle(1));
    EXPECT_EQ(platform->frontWindow().availability(), why);
    EXPECT_EQ(platform->idleTime().secondsSinceLastInput(), 0.0);
    EXPECT_EQ(platform->permissions().accessibility(), PermissionState::unavailable);
    EXPECT_EQ(platform->permissions().unavailableReason(), why.reason);
    EXPECT_FALSE(platform->scriptRunner().isAvailable());
}
