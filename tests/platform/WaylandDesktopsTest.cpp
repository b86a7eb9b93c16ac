// The Wayland desktops' front-window sources apart from a compositor: the
// wlroots toplevel rules, the idle notifications, the KWin script's reports
// and the GNOME Shell extension's signals, the last two on a private bus with
// fake KWin and GNOME Shell services.
#include "PrivateBus.h"
#include "platform/DesktopExtension.h"
#include "platform/linux/AppResolver.h"
#include "platform/linux/GnomeShellBridge.h"
#include "platform/linux/KWinScriptBridge.h"
#include "platform/linux/ReportedFrontWindow.h"
#include "platform/linux/WaylandToplevels.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A resolver over no desktop entries: an app id is its own application.
struct Resolver {
    LinuxProcessInfo processes{QStringLiteral("/nonexistent")};
    AppResolver resolver{processes, [] { return DesktopEntries(); }, [] { return QString(); }};
};

// What a front window told its listeners, in order: "+app:title" for an
// activation, "x" for a closed front window.
struct Recorder {
    explicit Recorder(ReportedFrontWindow& front) {
        QObject::connect(&front, &FrontWindow::activated, [this](const FrontApp& app) {
            events << QLatin1Char('+') + app.appId.value_or(QString()) + QLatin1Char(':') + app.windowTitle.value_or(QString());
        });
        QObject::connect(&front, &FrontWindow::frontClosed, [this] { events << QStringLiteral("x"); });
    }
    QStringList events;
};

// One toplevel's events up to its "done".
void update(WaylandToplevels& t, WaylandToplevels::Id id, const char* app, const char* title, bool active) {
    t.appId(id, QString::fromUtf8(app));
    t.title(id, QString::fromUtf8(title));
    t.activated(id, active);
    t.done(id);
}

}  // namespace

// A toplevel list feeding a front window, as under a wlroots compositor.
struct Toplevels {
    Toplevels() {
        t.onFront = [this](const std::optional<WindowReport>& w) { front.show(w); };
        t.onClosed = [this](const QString& key) { front.closed(key); };
    }
    Resolver r;
    ReportedFrontWindow front{r.resolver, [] { return Availability::yes(); }};
    Recorder seen{front};
    WaylandToplevels t;
};

TEST(WaylandToplevels, TheActivatedToplevelIsTheFrontWindowOnceItsDetailsAreDone) {
    Toplevels list;
    auto& [r, front, seen, t] = list;

    t.created(1);
    t.appId(1, QStringLiteral("foot"));
    t.activated(1, true);
    EXPECT_TRUE(seen.events.isEmpty()) << "nothing holds before done";
    t.title(1, QStringLiteral("~/Karvel"));
    t.done(1);
    EXPECT_EQ(seen.events, QStringList{QStringLiteral("+foot:~/Karvel")});
    EXPECT_EQ(front.frontmost()->windowTitle, QStringLiteral("~/Karvel"));

    // A new title is read by the tick: no activation.
    update(t, 1, "foot", "~/Karvel/devis", true);
    EXPECT_EQ(seen.events.size(), 1);
    EXPECT_EQ(front.focusedWindowTitle(0), QStringLiteral("~/Karvel/devis"));

    // The new window says it is active before the old one says it is not.
    t.created(2);
    update(t, 2, "org.gnome.TextEditor", "Devis", true);
    update(t, 1, "foot", "~/Karvel/devis", false);
    EXPECT_EQ(seen.events.last(), QStringLiteral("+org.gnome.TextEditor:Devis"));
    EXPECT_EQ(front.frontmost()->appId, QStringLiteral("org.gnome.TextEditor"));

    // A window that is not in front closes: nothing.
    t.closed(1);
    EXPECT_EQ(seen.events.size(), 2);
    // The old window says it is no longer active first, then the new one comes.
    t.created(3);
    update(t, 2, "org.gnome.TextEditor", "Devis", false);
    EXPECT_FALSE(front.frontmost()) << "the desktop has the focus";
    update(t, 3, "foot", "~", true);
    EXPECT_EQ(seen.events.last(), QStringLiteral("+foot:~"));
    // The same handle under another app id is another application.
    update(t, 3, "footclient", "~", true);
    EXPECT_EQ(seen.events.last(), QStringLiteral("+footclient:~"));

    // The front window closes: its row ends at once.
    t.closed(3);
    EXPECT_EQ(seen.events.last(), QStringLiteral("x"));
    EXPECT_FALSE(front.frontmost());
    ASSERT_EQ(t.windows().size(), 1u);
    EXPECT_EQ(t.windows()[0].appId, QStringLiteral("org.gnome.TextEditor"));
}

TEST(WaylandToplevels, AWindowThatLostTheFocusToNothingStillEndsItsRowWhenItCloses) {
    Toplevels list;
    auto& [r, front, seen, t] = list;
    t.created(7);
    update(t, 7, "foot", "a", true);
    t.created(8);
    update(t, 8, "org.example.Other", "b", false);
    // Compositors take the focus from a closing window before saying it closed.
    update(t, 7, "foot", "a", false);
    t.closed(8);
    t.closed(7);
    EXPECT_EQ(seen.events, (QStringList{QStringLiteral("+foot:a"), QStringLiteral("x")}));
    // A later window's close after another came to the front is not the front's.
    t.created(9);
    update(t, 9, "foot", "c", true);
    t.created(10);
    update(t, 10, "foot", "d", false);
    t.closed(10);
    EXPECT_EQ(seen.events.last(), QStringLiteral("+foot:c"));
}

TEST(WaylandToplevels, AProcessIsLookedForOncePerWindowWhenTheCompositorNamesNone) {
    Resolver r;
    int lookUps = 0;
    ReportedFrontWindow front(r.resolver, [] { return Availability::yes(); }, [&](const QString& appId) {
        ++lookUps;
        return appId == QLatin1String("foot") ? qint64(4242) : qint64(0);
    });
    front.show(WindowReport{QStringLiteral("w1"), QStringLiteral("foot"), QStringLiteral("~"), 0});
    EXPECT_EQ(front.frontmost()->pid, 4242);
    EXPECT_EQ(front.focusedWindowTitle(4242), QStringLiteral("~"));
    EXPECT_FALSE(front.focusedWindowTitle(17)) << "another process's focus is unknown";
    EXPECT_EQ(lookUps, 1);
    // A compositor that names the process is believed.
    front.show(WindowReport{QStringLiteral("w2"), QStringLiteral("foot"), QStringLiteral("~"), 77});
    EXPECT_EQ(front.frontmost()->pid, 77);
    EXPECT_EQ(lookUps, 1);
}

TEST(IdleNotifications, TheLastInputIsKnownToWithinTheTimeout) {
    IdleWatch idle(1000);
    struct Step {
        char event;  // 'i' idled, 'r' resumed, '.' just read
        qint64 at;
        double seconds;
    };
    const Step steps[] = {
        {'.', 0, 0},           // no news yet: never invent absence
        {'i', 5000, 1.0},      // idled: the last input was a timeout before
        {'.', 305000, 301.0},  // five minutes later
        {'r', 310000, 0.0},    // input came back
        {'.', 310400, 0.4},    // the return is dated from the resume
        {'.', 400000, 1.0},    // typing since: at most the timeout ago
    };
    for (const Step& s : steps) {
        if (s.event == 'i')
            idle.idled(s.at);
        else if (s.event == 'r')
            idle.resumed(s.at);
        EXPECT_DOUBLE_EQ(idle.secondsSinceLastInput(s.at), s.seconds) << s.event << " at " << s.at;
    }
}

TEST(KWinReports, OnlyWellFormedReportsWithThisRunsTokenAreRead) {
    const QString token = QStringLiteral("a1b2c3");
    struct Case {
        const char* json;
        bool read;
    };
    const Case cases[] = {
        {R"({"token":"a1b2c3","event":"active","window":{"key":"{1}","appId":"foot","title":"~","pid":12}})", true},
        {R"({"token":"a1b2c3","event":"active","window":null})", true},
        {R"({"token":"a1b2c3","event":"closed","key":"{1}"})", true},
        {R"({"token":"a1b2c3","event":"windows","windows":[{"key":"{1}","appId":"foot","title":"","pid":1}]})", true},
        {R"({"token":"a1b2c4","event":"active","window":null})", false},
        {R"({"event":"active","window":null})", false},
        {R"({"token":"a1b2c3","event":"drop tables"})", false},
        {R"({"token":"a1b2c3","event":"active","window":{"appId":"foot"}})", false},
        {R"({"token":"a1b2c3","event":"closed"})", false},
        {R"(["a1b2c3"])", false},
        {"not json", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KWinReport::parse(QString::fromUtf8(c.json), token).has_value(), c.read) << c.json;
    EXPECT_FALSE(KWinReport::parse(QStringLiteral(R"({"token":"","event":"active","window":null})"), QString()));

    const auto active = KWinReport::parse(QString::fromUtf8(cases[0].json), token);
    ASSERT_TRUE(active && active->window);
    EXPECT_EQ(*active->window, (WindowReport{QStringLiteral("{1}"), QStringLiteral("foot"), QStringLiteral("~"), 12}));
    // A pid that is no process is none.
    const auto odd = KWinReport::parse(
        QStringLiteral(R"({"token":"a1b2c3","event":"active","window":{"key":"k","pid":-5}})"), token);
    ASSERT_TRUE(odd && odd->window);
    EXPECT_EQ(odd->window->pid, 0);
}

// KWin adds " <2>" to a second window of the same title (and a left-to-right
// mark for an X11 client), and " <@host>" to a remote client's: the row keeps
// the window's own.
TEST(KWinReports, TheTitleIsTheWindowsOwnWithoutWhatKWinAdds) {
    const QString lrm(QChar(0x200E));
    struct Case {
        QString caption;
        QString title;
    };
    const Case cases[] = {
        {QStringLiteral("Même titre"), QStringLiteral("Même titre")},
        {QStringLiteral("Même titre <2>") + lrm, QStringLiteral("Même titre")},
        {QStringLiteral("Même titre <12>"), QStringLiteral("Même titre")},
        {QStringLiteral("Journal <@serveur>") + lrm, QStringLiteral("Journal")},
        {QStringLiteral("Journal <@serveur>") + lrm + QStringLiteral(" <3>") + lrm, QStringLiteral("Journal")},
        // The window's own angle brackets stay.
        {QStringLiteral("Vector<int> <T>"), QStringLiteral("Vector<int> <T>")},
        {QStringLiteral("a <b> c"), QStringLiteral("a <b> c")},
        {QStringLiteral("<@moi>"), QStringLiteral("<@moi>")},
        {QStringLiteral("v<2>"), QStringLiteral("v<2>")},
    };
    for (const Case& c : cases) {
        QJsonObject window{{QStringLiteral("key"), QStringLiteral("k")}, {QStringLiteral("title"), c.caption}};
        QJsonObject message{{QStringLiteral("token"), QStringLiteral("t")}, {QStringLiteral("event"), QStringLiteral("active")},
                            {QStringLiteral("window"), window}};
        const auto active = KWinReport::parse(QString::fromUtf8(QJsonDocument(message).toJson()), QStringLiteral("t"));
        ASSERT_TRUE(active && active->window) << qPrintable(c.caption);
        EXPECT_EQ(active->window->title, c.title) << qPrintable(c.caption);

        message = QJsonObject{{QStringLiteral("token"), QStringLiteral("t")}, {QStringLiteral("event"), QStringLiteral("windows")},
                              {QStringLiteral("windows"), QJsonArray{window}}};
        const auto list = KWinReport::parse(QString::fromUtf8(QJsonDocument(message).toJson()), QStringLiteral("t"));
        ASSERT_TRUE(list && list->windows.size() == 1);
        EXPECT_EQ(list->windows[0].title, c.title) << qPrintable(c.caption);
    }
}

// ---- on a private bus --------------------------------------------------------

namespace {

// KWin's scripting service: remembers the script it was given, as KWin reads it.
class FakeKWinScripting : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Scripting")
public:
    QString path;
    QString plugin;
    int unloads = 0;
    bool started = false;
public Q_SLOTS:
    int loadScript(const QString& filePath, const QString& pluginName) {
        path = filePath;
        plugin = pluginName;
        return 3;
    }
    bool unloadScript(const QString&) {
        ++unloads;
        return true;
    }
    void start() { started = true; }
};

// The extension's object inside GNOME Shell.
class FakeShellFront : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.orvalie.FrontWindow")
public:
    QString key = QStringLiteral("11"), appId = QStringLiteral("org.gnome.TextEditor"), title = QStringLiteral("Devis");
    // A Shell busy at a login or on a loaded machine answers late.
    int delayMs = 0;
public Q_SLOTS:
    QString Front(QString& appIdOut, QString& titleOut, uint& pid) {
        QThread::msleep(delayMs);
        appIdOut = appId;
        titleOut = title;
        pid = 321;
        return key;
    }
};

class FakeIdleMonitor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public Q_SLOTS:
    qulonglong GetIdletime() { return 42500; }
};

class PrivateSessionBus : public ::testing::Test {
protected:
    void SetUp() override {
        address = startPrivateBus(daemon);
        ASSERT_FALSE(address.isEmpty());
        ++counter;
        desktop = std::make_unique<QDBusConnection>(connect(QStringLiteral("desktop")));
        client = std::make_unique<QDBusConnection>(connect(QStringLiteral("client")));
        intruder = std::make_unique<QDBusConnection>(connect(QStringLiteral("intruder")));
        worker.start();
    }
    void TearDown() override {
        for (QObject* o : owned)
            QMetaObject::invokeMethod(o, [o] { delete o; }, Qt::BlockingQueuedConnection);
        worker.quit();
        worker.wait();
        for (const QString& name : names)
            QDBusConnection::disconnectFromBus(name);
        daemon.kill();
        daemon.waitForFinished();
    }
    QDBusConnection connect(const QString& role) {
        const QString name = QStringLiteral("wayland-%1-%2").arg(role).arg(counter);
        names << name;
        QDBusConnection c = QDBusConnection::connectToBus(address, name);
        EXPECT_TRUE(c.isConnected());
        return c;
    }
    // The fake services answer from their own thread: the code under test
    // calls them synchronously from this one.
    template <class T> T* publish(T* object, const QString& path) {
        object->moveToThread(&worker);
        owned.append(object);
        EXPECT_TRUE(desktop->registerObject(path, object, QDBusConnection::ExportAllSlots));
        return object;
    }
    static bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return done();
    }
    // Calls the bridge's Report as `from` would; true when it was accepted.
    bool report(QDBusConnection& from, const QString& service, const QString& json) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, QString::fromLatin1(KWinScriptBridge::objectPath),
                                                        QStringLiteral("app.orvalie.KWinWindows"), QStringLiteral("Report"));
        m << json;
        QDBusPendingCall pending = from.asyncCall(m, 5000);
        waitFor([&] { return pending.isFinished(); });
        return pending.isFinished() && !pending.isError();
    }
    void emitFront(QDBusConnection& from, const QString& key, const QString& app, const QString& title) {
        QDBusMessage m = QDBusMessage::createSignal(QStringLiteral("/app/orvalie/FrontWindow"), QStringLiteral("app.orvalie.FrontWindow"),
                                                    QStringLiteral("FrontChanged"));
        m << key << app << title << uint(9);
        ASSERT_TRUE(from.send(m));
    }

    static inline int counter = 0;
    QProcess daemon;
    QString address;
    QStringList names;
    std::unique_ptr<QDBusConnection> desktop, client, intruder;
    QThread worker;
    QList<QObject*> owned;
    Resolver r;
};

}  // namespace

TEST_F(PrivateSessionBus, OnlyKWinRunningThisRunsScriptIsListenedTo) {
    ASSERT_TRUE(desktop->registerService(QStringLiteral("org.kde.KWin")));
    FakeKWinScripting* kwin = publish(new FakeKWinScripting, QStringLiteral("/Scripting"));
    QTemporaryDir dir;
    ReportedFrontWindow front(r.resolver, [] { return Availability::yes(); });
    Recorder seen(front);
    KWinScriptBridge bridge(*client, front, dir.filePath(QStringLiteral("orvalie")));
    ASSERT_TRUE(bridge.start());
    EXPECT_TRUE(bridge.availability().available);
    EXPECT_TRUE(kwin->started);
    EXPECT_EQ(kwin->plugin, QString::fromLatin1(KWinScriptBridge::pluginName));
    EXPECT_GE(kwin->unloads, 1) << "an earlier run's script is unloaded first";

    // The script names this connection and carries a token, in a file of this user only.
    QFile script(kwin->path);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_EQ(script.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    const QString text = QString::fromUtf8(script.readAll());
    EXPECT_TRUE(text.contains(client->baseService()));
    const QString token = QRegularExpression(QStringLiteral("const token = \"([0-9a-f]+)\"")).match(text).captured(1);
    ASSERT_EQ(token.size(), 32);

    const QString service = client->baseService();
    const QString active = QStringLiteral(R"({"token":"%1","event":"active","window":{"key":"{a}","appId":"foot","title":"~","pid":12}})");
    EXPECT_TRUE(report(*desktop, service, active.arg(token)));
    EXPECT_EQ(seen.events, QStringList{QStringLiteral("+foot:~")});

    // Anyone else on the bus, even with the token, and KWin without it, are refused.
    const QString other = QStringLiteral(R"({"token":"%1","event":"active","window":{"key":"{b}","appId":"evil","title":"x","pid":1}})");
    EXPECT_FALSE(report(*intruder, service, other.arg(token)));
    EXPECT_FALSE(report(*desktop, service, other.arg(QStringLiteral("0").repeated(32))));
    EXPECT_EQ(seen.events.size(), 1);
    EXPECT_EQ(front.frontmost()->appId, QStringLiteral("foot"));

    EXPECT_TRUE(report(*desktop, service, QStringLiteral(R"({"token":"%1","event":"windows","windows":[{"key":"{a}","appId":"foot","title":"~","pid":12}]})").arg(token)));
    ASSERT_EQ(bridge.windows().size(), 1u);
    EXPECT_TRUE(report(*desktop, service, QStringLiteral(R"({"token":"%1","event":"closed","key":"{a}"})").arg(token)));
    EXPECT_EQ(seen.events.last(), QStringLiteral("x"));
}

TEST_F(PrivateSessionBus, KWinAbsentSaysWhyAndLoadsNothing) {
    QTemporaryDir dir;
    ReportedFrontWindow front(r.resolver, [] { return Availability::yes(); });
    KWinScriptBridge bridge(*client, front, dir.filePath(QStringLiteral("orvalie")));
    EXPECT_FALSE(bridge.start());
    EXPECT_FALSE(bridge.availability().available);
    EXPECT_TRUE(bridge.availability().reason.contains(QStringLiteral("KWin")));
}

TEST_F(PrivateSessionBus, TheGnomeExtensionIsHeardOnlyFromTheShell) {
    ReportedFrontWindow front(r.resolver, [] { return Availability::yes(); });
    Recorder seen(front);
    GnomeShellBridge bridge(*client, front);
    // No Shell: the first question goes unanswered.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(bridge.active());

    // The Shell appears with the extension loaded: it is asked what is in front.
    publish(new FakeShellFront, QStringLiteral("/app/orvalie/FrontWindow"));
    ASSERT_TRUE(desktop->registerService(QStringLiteral("org.gnome.Shell")));
    ASSERT_TRUE(waitFor([&] { return bridge.active(); }));
    EXPECT_EQ(seen.events, QStringList{QStringLiteral("+org.gnome.TextEditor:Devis")});
    EXPECT_EQ(front.frontmost()->pid, 321);

    emitFront(*desktop, QStringLiteral("12"), QStringLiteral("foot"), QStringLiteral("~"));
    ASSERT_TRUE(waitFor([&] { return seen.events.size() == 2; }));
    EXPECT_EQ(seen.events.last(), QStringLiteral("+foot:~"));
    // The same signal from another client of the bus is not the Shell's.
    emitFront(*intruder, QStringLiteral("13"), QStringLiteral("evil"), QStringLiteral("x"));
    emitFront(*desktop, QStringLiteral("12"), QStringLiteral("foot"), QStringLiteral("~/Karvel"));
    ASSERT_TRUE(waitFor([&] { return front.frontmost()->windowTitle == QStringLiteral("~/Karvel"); }));
    EXPECT_EQ(seen.events.size(), 2);

    // Nothing in front, then that window closes: its row ends.
    emitFront(*desktop, QString(), QString(), QString());
    QDBusMessage closed = QDBusMessage::createSignal(QStringLiteral("/app/orvalie/FrontWindow"),
                                                     QStringLiteral("app.orvalie.FrontWindow"), QStringLiteral("WindowClosed"));
    closed << QStringLiteral("12");
    ASSERT_TRUE(desktop->send(closed));
    ASSERT_TRUE(waitFor([&] { return seen.events.size() == 3; }));
    EXPECT_EQ(seen.events.last(), QStringLiteral("x"));
}

// The first answer comes after the start: until it does the extension is not
// called missing (no "log in again" for a running extension), and once it
// comes the window in front is read at once, however late.
TEST_F(PrivateSessionBus, TheGnomeExtensionIsMissingOnlyWhenTheShellSaysSo) {
    QTemporaryDir home;
    auto run = [](const QString&, const QStringList&) { return std::optional<QString>(QStringLiteral("['orvalie-front-window@orvalie.app']")); };
    {
        auto* shell = publish(new FakeShellFront, QStringLiteral("/app/orvalie/FrontWindow"));
        shell->delayMs = 1500;
        ASSERT_TRUE(desktop->registerService(QStringLiteral("org.gnome.Shell")));
        ReportedFrontWindow front(r.resolver, [] { return Availability::yes(); });
        Recorder seen(front);
        GnomeShellBridge bridge(*client, front);
        GnomeShellExtension extension(&bridge, *client, home.path(), {}, run);
        QSignalSpy answered(&bridge, &GnomeShellBridge::answerChanged);
        EXPECT_EQ(bridge.answer(), GnomeShellBridge::Answer::none);
        EXPECT_TRUE(bridge.availability(extension).available);
        ASSERT_TRUE(waitFor([&] { return bridge.answer() != GnomeShellBridge::Answer::none; }));
        EXPECT_EQ(bridge.answer(), GnomeShellBridge::Answer::loaded);
        EXPECT_EQ(answered.count(), 1);
        EXPECT_TRUE(bridge.availability(extension).available);
        EXPECT_EQ(seen.events, QStringList{QStringLiteral("+org.gnome.TextEditor:Devis")});
        EXPECT_EQ(extension.state(), DesktopExtension::State::active);
    }
    // A Shell without the extension: missing, with the reason of its state.
    desktop->unregisterObject(QStringLiteral("/app/orvalie/FrontWindow"));
    ReportedFrontWindow front(r.resolver, [] { return Availability::yes(); });
    GnomeShellBridge bridge(*client, front);
    GnomeShellExtension extension(&bridge, *client, home.path(), {}, run);
    QSignalSpy answered(&bridge, &GnomeShellBridge::answerChanged);
    ASSERT_TRUE(waitFor([&] { return bridge.answer() == GnomeShellBridge::Answer::missing; }));
    EXPECT_EQ(answered.count(), 1);
    const Availability missing = bridge.availability(extension);
    EXPECT_FALSE(missing.available);
    EXPECT_EQ(missing.reason, DesktopExtension::missingText(DesktopExtension::State::notInstalled));
}

TEST_F(PrivateSessionBus, MutterGivesTheIdleTime) {
    ReportedFrontWindow front(r.resolver, [] { return Availability::yes(); });
    GnomeShellBridge bridge(*client, front);
    EXPECT_FALSE(bridge.hasIdleMonitor());
    EXPECT_FALSE(bridge.idleSeconds());
    publish(new FakeIdleMonitor, QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"));
    ASSERT_TRUE(desktop->registerService(QStringLiteral("org.gnome.Mutter.IdleMonitor")));
    EXPECT_TRUE(bridge.hasIdleMonitor());
    EXPECT_EQ(bridge.idleSeconds(), 42.5);
}

TEST_F(PrivateSessionBus, TheGnomeExtensionIsInstalledAndEnabledForTheUser) {
    QTemporaryDir home;
    ReportedFrontWindow front(r.resolver, [] { return Availability::yes(); });
    GnomeShellBridge bridge(*client, front);
    QString setting = QStringLiteral("['other@example.org']\n");
    QStringList calls;
    GnomeShellExtension extension(&bridge, *client, home.path(), {}, [&](const QString& program, const QStringList& args) {
        calls << program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
        if (args.value(0) == QLatin1String("set"))
            setting = args.value(3);
        return std::optional<QString>(setting);
    });
    EXPECT_EQ(extension.state(), DesktopExtension::State::notInstalled);

    QString error;
    ASSERT_TRUE(extension.install(&error)) << qPrintable(error);
    for (const QString& name : GnomeShellExtension::shippedFiles())
        EXPECT_TRUE(QFile::exists(extension.userFolder() + QLatin1Char('/') + name)) << qPrintable(name);
    // No Shell to enable it: the setting is written, keeping the other extension.
    EXPECT_EQ(setting, QStringLiteral("['other@example.org', 'orvalie-front-window@orvalie.app']"));
    EXPECT_EQ(extension.state(), DesktopExtension::State::enabled);
    // Installed again: the list is left as it is.
    ASSERT_TRUE(extension.install(&error));
    EXPECT_EQ(GnomeShellExtension::parseStringList(setting).count(QStringLiteral("orvalie-front-window@orvalie.app")), 1);

    setting = QStringLiteral("@as []");
    ASSERT_TRUE(extension.install(&error));
    EXPECT_EQ(setting, QStringLiteral("['orvalie-front-window@orvalie.app']"));
    setting = QStringLiteral("@as []");
    QTemporaryDir other;
    GnomeShellExtension fresh(&bridge, *client, other.path(), {home.path()}, [&](const QString&, const QStringList&) {
        return std::optional<QString>(setting);
    });
    EXPECT_EQ(fresh.state(), DesktopExtension::State::installed) << "files of a system folder count";
    EXPECT_FALSE(DesktopExtension::missingText(DesktopExtension::State::enabled).isEmpty());
}

TEST(GnomeSettingsLists, ReadAndWrittenAsGsettingsPrintsThem) {
    struct Case {
        const char* text;
        QStringList items;
    };
    const Case cases[] = {
        {"@as []", {}},
        {"['a@b']", {QStringLiteral("a@b")}},
        {"['a@b', 'c@d']\n", {QStringLiteral("a@b"), QStringLiteral("c@d")}},
        {R"(['it\'s', "say \"hi\""])", {QStringLiteral("it's"), QStringLiteral("say \"hi\"")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GnomeShellExtension::parseStringList(QString::fromUtf8(c.text)), c.items) << c.text;
        EXPECT_EQ(GnomeShellExtension::parseStringList(GnomeShellExtension::formatStringList(c.items)), c.items) << c.text;
    }
}

#include "WaylandDesktopsTest.moc"
