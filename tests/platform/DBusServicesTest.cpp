// Sleep, lock and inhibitor services against fake logind, screen-saver and
// GNOME session-manager services on a private bus of the test's own.
#include "PrivateBus.h"
#include "platform/linux/AppResolver.h"
#include "platform/linux/IdleInhibitors.h"
#include "platform/linux/LogindSystemEvents.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

struct LogindInhibitor {
    QString what, who, why, mode;
    uint uid = 0, pid = 0;
};
Q_DECLARE_METATYPE(LogindInhibitor)

QDBusArgument& operator<<(QDBusArgument& arg, const LogindInhibitor& i) {
    arg.beginStructure();
    arg << i.what << i.who << i.why << i.mode << i.uid << i.pid;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, LogindInhibitor& i) {
    arg.beginStructure();
    arg >> i.what >> i.who >> i.why >> i.mode >> i.uid >> i.pid;
    arg.endStructure();
    return arg;
}

class FakeLogindManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QList<LogindInhibitor> inhibitors;
public Q_SLOTS:
    QDBusObjectPath GetSession(const QString&) { return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/c1")); }
    QDBusObjectPath GetSessionByPID(uint) { return GetSession({}); }
    QList<LogindInhibitor> ListInhibitors() { return inhibitors; }
};

class FakeLogindSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ lockedHint)
    Q_PROPERTY(bool Active READ active)
public:
    bool lockedHint() const { return locked; }
    bool active() const { return isActive; }
    std::atomic<bool> locked{false};
    std::atomic<bool> isActive{true};
};

class FakeGnomeManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public:
    QList<QDBusObjectPath> paths;
public Q_SLOTS:
    QList<QDBusObjectPath> GetInhibitors() { return paths; }
};

class FakeGnomeInhibitor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager.Inhibitor")
public:
    FakeGnomeInhibitor(QString app, uint flags) : app_(std::move(app)), flags_(flags) {}
public Q_SLOTS:
    QString GetAppId() { return app_; }
    uint GetFlags() { return flags_; }

private:
    QString app_;
    uint flags_;
};

namespace {

const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");

bool waitFor(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A private bus; the fake services answer from a thread of their own, since
// the code under test calls them synchronously from this one.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        qDBusRegisterMetaType<LogindInhibitor>();
        qDBusRegisterMetaType<QList<LogindInhibitor>>();
        address = startPrivateBus(daemon);
        ASSERT_FALSE(address.isEmpty());
        const QString name = QStringLiteral("service-%1").arg(++counter);
        service = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, name));
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, name + QStringLiteral("-client")));
        ASSERT_TRUE(service->isConnected());
        ASSERT_TRUE(client->isConnected());
        worker.start();
    }
    void TearDown() override {
        for (QObject* o : owned)
            QMetaObject::invokeMethod(o, [o] { delete o; }, Qt::BlockingQueuedConnection);
        worker.quit();
        worker.wait();
        QDBusConnection::disconnectFromBus(service->name());
        QDBusConnection::disconnectFromBus(client->name());
        daemon.kill();
        daemon.waitForFinished();
    }

    template <class T> T* publish(T* object, const QString& path, QDBusConnection::RegisterOptions options) {
        object->moveToThread(&worker);
        owned.append(object);
        EXPECT_TRUE(service->registerObject(path, object, options));
        return object;
    }

    void startLogind() {
        ASSERT_TRUE(service->registerService(QStringLiteral("org.freedesktop.login1")));
        manager = publish(new FakeLogindManager, QStringLiteral("/org/freedesktop/login1"), QDBusConnection::ExportAllSlots);
        session = publish(new FakeLogindSession, sessionPath, QDBusConnection::ExportAllProperties);
    }

    void signal(const QString& path, const QString& interface, const QString& name, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createSignal(path, interface, name);
        m.setArguments(args);
        ASSERT_TRUE(service->send(m));
    }
    void lockedHint(bool locked) {
        session->locked = locked;
        signal(sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
               {QStringLiteral("org.freedesktop.login1.Session"), QVariantMap{{QStringLiteral("LockedHint"), locked}},
                QStringList{}});
    }

    static inline int counter = 0;
    QProcess daemon;
    QString address;
    std::unique_ptr<QDBusConnection> service, client;
    QThread worker;
    QList<QObject*> owned;
    FakeLogindManager* manager = nullptr;
    FakeLogindSession* session = nullptr;
};

using Event = SystemEvents::Event;

}

TEST_F(PrivateBus, SleepLockAndSessionChangesBecomeEvents) {
    startLogind();
    LogindSystemEvents events(*client, *client);
    EXPECT_TRUE(events.availability().available) << qPrintable(events.availability().reason);
    EXPECT_EQ(events.sessionPath(), sessionPath);
    QList<Event> seen;
    QObject::connect(&events, &SystemEvents::occurred, [&](Event e) { seen.append(e); });

    signal(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
           QStringLiteral("PrepareForSleep"), {true});
    ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
    signal(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
           QStringLiteral("PrepareForSleep"), {false});
    ASSERT_TRUE(waitFor([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (QList<Event>{Event::willSleep, Event::didWake}));

    seen.clear();
    lockedHint(true);
    ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
    lockedHint(false);
    ASSERT_TRUE(waitFor([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (QList<Event>{Event::screenLocked, Event::screenUnlocked}));

    seen.clear();
    session->isActive = false;
    signal(sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
           {QStringLiteral("org.freedesktop.login1.Session"), QVariantMap{}, QStringList{QStringLiteral("Active")}});
    ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen.last(), Event::sessionDidResignActive);

    seen.clear();
    signal(QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
           QStringLiteral("ActiveChanged"), {true});
    ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen.last(), Event::screensDidSleep);
}

TEST_F(PrivateBus, NothingResumesBehindTheLockScreen) {
    startLogind();
    LogindSystemEvents events(*client, *client);
    QList<Event> seen;
    QObject::connect(&events, &SystemEvents::occurred, [&](Event e) { seen.append(e); });

    lockedHint(true);
    ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
    // Waking up, or the screen saver ending, while the lock screen shows.
    signal(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
           QStringLiteral("PrepareForSleep"), {false});
    signal(QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
           QStringLiteral("ActiveChanged"), {false});
    waitFor([] { return false; }, 300);
    EXPECT_EQ(seen, QList<Event>{Event::screenLocked});
    lockedHint(false);
    ASSERT_TRUE(waitFor([&] { return seen.size() >= 2; }));
    EXPECT_EQ(seen, (QList<Event>{Event::screenLocked, Event::screenUnlocked}));
}

TEST_F(PrivateBus, WithoutLogindTheEventsSayWhy) {
    LogindSystemEvents events(*client, *client);
    EXPECT_FALSE(events.availability().available);
    EXPECT_FALSE(events.availability().reason.isEmpty());
}

TEST_F(PrivateBus, InhibitorsOfIdlenessNameTheirApplications) {
    startLogind();
    ASSERT_TRUE(service->registerService(QStringLiteral("org.gnome.SessionManager")));
    auto* gnome = publish(new FakeGnomeManager, QStringLiteral("/org/gnome/SessionManager"), QDBusConnection::ExportAllSlots);
    const QList<std::pair<QString, uint>> held = {
        {QStringLiteral("zoom"), 8},            // a call: idle inhibitor
        {QStringLiteral("org.gnome.Nautilus"), 1},  // a copy keeps the session from logging out only
        {QStringLiteral("orvalie"), 8},         // our own
        {QStringLiteral("firefox"), 4 | 8},
    };
    int n = 0;
    for (const auto& [app, flags] : held) {
        const QString path = QStringLiteral("/org/gnome/SessionManager/Inhibitor%1").arg(++n);
        publish(new FakeGnomeInhibitor(app, flags), path, QDBusConnection::ExportAllSlots);
        gnome->paths.append(QDBusObjectPath(path));
    }
    const uint me = getuid();
    manager->inhibitors = {
        {QStringLiteral("idle:sleep"), QStringLiteral("Discord"), QStringLiteral("call"), QStringLiteral("block"), me, 0},
        {QStringLiteral("sleep"), QStringLiteral("Spotify"), QStringLiteral("x"), QStringLiteral("block"), me, 0},
        {QStringLiteral("idle"), QStringLiteral("Slack"), QStringLiteral("x"), QStringLiteral("block"), me + 1, 0},
        {QStringLiteral("idle"), QStringLiteral("Self"), QStringLiteral("x"), QStringLiteral("block"), me, uint(getpid())},
    };

    LinuxProcessInfo processes(QStringLiteral("/nonexistent"));
    AppResolver resolver(processes, [] { return DesktopEntries(); });
    IdleInhibitors inhibitors(*client, *client, resolver, getpid());
    EXPECT_TRUE(inhibitors.availability().available);
    EXPECT_EQ(inhibitors.appsKeepingDisplayAwake(),
              (QSet<QString>{QStringLiteral("us.zoom.xos"), QStringLiteral("org.mozilla.firefox"),
                             QStringLiteral("com.hnc.Discord")}));
}

TEST_F(PrivateBus, NoInhibitorServiceGivesAnEmptySet) {
    LinuxProcessInfo processes(QStringLiteral("/nonexistent"));
    AppResolver resolver(processes, [] { return DesktopEntries(); });
    IdleInhibitors inhibitors(*client, *client, resolver, getpid());
    EXPECT_TRUE(inhibitors.appsKeepingDisplayAwake().isEmpty());
    EXPECT_FALSE(inhibitors.availability().available);
}

TEST(IdleInhibitorFilter, OnlyThisUsersBlockingIdleInhibitors) {
    EXPECT_TRUE(IdleInhibitors::countsAsIdleInhibitor(QStringLiteral("idle"), QStringLiteral("block"), 1000, 1000));
    EXPECT_TRUE(IdleInhibitors::countsAsIdleInhibitor(QStringLiteral("sleep:idle"), QStringLiteral("block"), 1000, 1000));
    EXPECT_FALSE(IdleInhibitors::countsAsIdleInhibitor(QStringLiteral("idle"), QStringLiteral("delay"), 1000, 1000));
    EXPECT_FALSE(IdleInhibitors::countsAsIdleInhibitor(QStringLiteral("handle-lid-switch"), QStringLiteral("block"), 1000, 1000));
    EXPECT_FALSE(IdleInhibitors::countsAsIdleInhibitor(QStringLiteral("idle"), QStringLiteral("block"), 0, 1000));
}

#include "DBusServicesTest.moc"
