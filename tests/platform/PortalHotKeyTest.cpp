// The global shortcut through a fake desktop portal on a private bus of the test's own.
#include "platform/linux/PortalHotKey.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

// At namespace scope: QtDBus finds a slot's argument types by their names.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

Q_DECLARE_METATYPE(PortalShortcut)

QDBusArgument& operator<<(QDBusArgument& a, const PortalShortcut& s) {
    a.beginStructure();
    a << s.id << s.properties;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, PortalShortcut& s) {
    a.beginStructure();
    a >> s.id >> s.properties;
    a.endStructure();
    return a;
}

namespace {

// Counts the portal's deactivations as the client receives them: each comes after
// the signals sent before it.
class Deactivations : public QObject {
    Q_OBJECT
public:
    std::atomic<int> seen{0};
public Q_SLOTS:
    void onDeactivated(const QDBusObjectPath&, const QString&, qulonglong, const QVariantMap&) { ++seen; }
};

// Answers as xdg-desktop-portal does: a request path per call, then a Response signal on it.
class FakeGlobalShortcuts : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
public:
    explicit FakeGlobalShortcuts(QDBusConnection bus) : bus_(std::move(bus)) {}
    uint version() const { return 1; }
    std::atomic<int> bound{0};
    std::atomic<bool> refuseBinding{false};
    QString boundTrigger;

public Q_SLOTS:
    QDBusObjectPath CreateSession(const QVariantMap& options) {
        const QString request = requestPath(options.value(QStringLiteral("handle_token")).toString());
        respond(request, 0, {{QStringLiteral("session_handle"), sessionPath()}});
        return QDBusObjectPath(request);
    }
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session, const QList<PortalShortcut>& list, const QString&,
                                  const QVariantMap& options) {
        if (session.path() == sessionPath() && !list.isEmpty()) {
            boundTrigger = list.front().properties.value(QStringLiteral("preferred_trigger")).toString();
            ++bound;
        }
        const QString request = requestPath(options.value(QStringLiteral("handle_token")).toString());
        respond(request, refuseBinding ? 1 : 0, {});
        return QDBusObjectPath(request);
    }

private:
    QString sender() const {
        QString s = message().service();
        s.remove(0, 1);
        s.replace(QLatin1Char('.'), QLatin1Char('_'));
        return s;
    }
    QString requestPath(const QString& token) const {
        return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender() + QLatin1Char('/') + token;
    }
    QString sessionPath() const { return QStringLiteral("/org/freedesktop/portal/desktop/session/") + sender() + QStringLiteral("/orvalie"); }
    void respond(const QString& request, uint code, const QVariantMap& results) {
        QTimer::singleShot(0, this, [this, request, code, results] {
            QDBusMessage m = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                        QStringLiteral("Response"));
            m.setArguments({code, results});
            bus_.send(m);
        });
    }
    QDBusConnection bus_;
};

class PortalHotKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForStarted(30000));
        ASSERT_TRUE(daemon.waitForReadyRead(30000));
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        const QString name = QStringLiteral("portal-%1").arg(++counter);
        service = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, name));
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, name + QStringLiteral("-client")));
        ASSERT_TRUE(service->isConnected() && client->isConnected());
        worker.start();
    }
    void TearDown() override {
        if (portal)
            QMetaObject::invokeMethod(portal, [p = portal] { delete p; }, Qt::BlockingQueuedConnection);
        worker.quit();
        worker.wait();
        QDBusConnection::disconnectFromBus(service->name());
        QDBusConnection::disconnectFromBus(client->name());
        daemon.kill();
        daemon.waitForFinished();
    }
    void startPortal() {
        ASSERT_TRUE(service->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        portal = new FakeGlobalShortcuts(*service);
        portal->moveToThread(&worker);
        ASSERT_TRUE(service->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal,
                                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    }
    bool waitFor(const std::function<bool()>& condition) {
        QElapsedTimer t;
        t.start();
        while (!condition() && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }
    void activate(const QString& session, const QString& shortcut, qulonglong time = 1,
                  const QString& name = QStringLiteral("Activated")) {
        QDBusMessage m = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                    QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), name);
        m.setArguments({QVariant::fromValue(QDBusObjectPath(session)), shortcut, time, QVariantMap{}});
        service->send(m);
    }

    static inline int counter = 0;
    QProcess daemon;
    std::unique_ptr<QDBusConnection> service, client;
    QThread worker;
    FakeGlobalShortcuts* portal = nullptr;
};

TEST_F(PortalHotKeyTest, AbsentPortalIsNotOffered) { EXPECT_FALSE(PortalHotKey::offered(*client)); }

TEST_F(PortalHotKeyTest, BindsTheShortcutAndCallsBackOnActivation) {
    startPortal();
    ASSERT_TRUE(PortalHotKey::offered(*client));
    PortalHotKey key(*client);
    int pressed = 0;
    ASSERT_TRUE(key.registerKey([&pressed] { ++pressed; }, nullptr));
    ASSERT_TRUE(waitFor([&] { return portal->bound.load() == 1 && !key.sessionHandle().isEmpty(); }));
    EXPECT_EQ(portal->boundTrigger, QStringLiteral("CTRL+ALT+LOGO+c"));

    activate(key.sessionHandle(), QStringLiteral("quick-switcher"));
    EXPECT_TRUE(waitFor([&] { return pressed == 1; }));
    activate(key.sessionHandle(), QStringLiteral("something-else"));   // another shortcut
    activate(QStringLiteral("/org/freedesktop/portal/desktop/session/x/y"), QStringLiteral("quick-switcher"));
    activate(key.sessionHandle(), QStringLiteral("quick-switcher"));
    EXPECT_TRUE(waitFor([&] { return pressed == 2; }));
    EXPECT_EQ(pressed, 2);
    EXPECT_TRUE(key.availability().available);

    key.unregisterKey();
    activate(QStringLiteral("/org/freedesktop/portal/desktop/session/x/orvalie"), QStringLiteral("quick-switcher"));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(pressed, 2);
}

// A desktop that reports the key's release: activations while the key is held
// are its repeats, and the switcher opens once.
TEST_F(PortalHotKeyTest, AHeldShortcutCallsBackOnce) {
    startPortal();
    PortalHotKey key(*client);
    int pressed = 0;
    ASSERT_TRUE(key.registerKey([&pressed] { ++pressed; }, nullptr));
    ASSERT_TRUE(waitFor([&] { return portal->bound.load() == 1 && !key.sessionHandle().isEmpty(); }));
    Deactivations ends;
    ASSERT_TRUE(client->connect(QStringLiteral("org.freedesktop.portal.Desktop"),
                                QStringLiteral("/org/freedesktop/portal/desktop"),
                                QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Deactivated"),
                                &ends, SLOT(onDeactivated(QDBusObjectPath, QString, qulonglong, QVariantMap))));
    const QString session = key.sessionHandle();
    const QString id = QStringLiteral("quick-switcher");
    const QString released = QStringLiteral("Deactivated");
    activate(session, id, 100);
    activate(session, id, 180, released);
    activate(session, id, 400);  // held from here: repeated twice
    activate(session, id, 1060);
    activate(session, id, 1100);
    activate(session, id, 1900, released);
    activate(session, id, 2500);
    activate(session, id, 2560, released);
    ASSERT_TRUE(waitFor([&] { return ends.seen.load() == 3; }));
    EXPECT_EQ(pressed, 3);
}

TEST_F(PortalHotKeyTest, ARefusedBindingIsReported) {
    startPortal();
    portal->refuseBinding = true;
    PortalHotKey key(*client);
    key.registerKey([] {}, nullptr);
    EXPECT_TRUE(waitFor([&] { return !key.availability().available; }));
    EXPECT_FALSE(key.availability().reason.isEmpty());
}

}

#include "PortalHotKeyTest.moc"
