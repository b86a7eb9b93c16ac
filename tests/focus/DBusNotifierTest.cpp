// Desktop notifications against a fake notification server on a private bus.
#include "PrivateBus.h"
#include "platform/linux/DBusNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QVariantMap>
#include <gtest/gtest.h>

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString app;
        uint replaces;
        QString summary;
        QString body;
        QVariantMap hints;
    };
    QList<Call> calls;
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup")};
    uint next = 40;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& app, uint replaces, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap& hints, int) {
        calls.append({app, replaces, summary, body, hints});
        return replaces != 0 ? replaces : ++next;
    }
};

namespace {

bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class NotifierBus : public ::testing::Test {
protected:
    void SetUp() override {
        const QString address = startPrivateBus(daemon);
        ASSERT_FALSE(address.isEmpty());
        const QString name = QStringLiteral("notifier-%1").arg(++counter);
        service = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, name));
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, name + QStringLiteral("-client")));
        ASSERT_TRUE(service->isConnected());
        ASSERT_TRUE(client->isConnected());
    }
    void TearDown() override {
        notifier.reset();
        QDBusConnection::disconnectFromBus(service->name());
        QDBusConnection::disconnectFromBus(client->name());
        daemon.kill();
        daemon.waitForFinished();
    }
    void startServer() {
        ASSERT_TRUE(service->registerService(QString::fromLatin1(DBusNotifier::service)));
        ASSERT_TRUE(service->registerObject(QString::fromLatin1(DBusNotifier::path), &server,
                                            QDBusConnection::ExportAllSlots));
        notifier = std::make_unique<DBusNotifier>(*client);
    }
    void post(const QString& id, const QString& body = QStringLiteral("Corps")) {
        const qsizetype before = server.calls.size();
        notifier->post(id, QStringLiteral("Titre"), body);
        ASSERT_TRUE(waitFor([&] { return server.calls.size() > before && notifier->serverID(id) != 0; }));
    }

    static inline int counter = 0;
    QProcess daemon;
    std::unique_ptr<QDBusConnection> service, client;
    FakeNotificationServer server;
    std::unique_ptr<DBusNotifier> notifier;
};

TEST_F(NotifierBus, ARepeatedIdentifierReplacesTheEarlierNotification) {
    startServer();
    post(QStringLiteral("orvalie-daily"));
    post(QStringLiteral("orvalie-weekly"));
    post(QStringLiteral("orvalie-daily"));
    ASSERT_EQ(server.calls.size(), 3);
    EXPECT_EQ(server.calls[0].replaces, 0u);
    EXPECT_EQ(server.calls[1].replaces, 0u);
    EXPECT_EQ(server.calls[2].replaces, notifier->serverID(QStringLiteral("orvalie-daily")));
    EXPECT_NE(server.calls[2].replaces, 0u);
    EXPECT_EQ(server.calls[0].app, QStringLiteral("Orvalie"));
    EXPECT_EQ(server.calls[0].summary, QStringLiteral("Titre"));
    EXPECT_EQ(server.calls[0].hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("orvalie"));
}

TEST_F(NotifierBus, AClosedNotificationIsNotReplacedButShownAnew) {
    startServer();
    post(QStringLiteral("orvalie-daily"));
    const uint shown = notifier->serverID(QStringLiteral("orvalie-daily"));
    QDBusMessage closed = QDBusMessage::createSignal(QString::fromLatin1(DBusNotifier::path),
                                                     QString::fromLatin1(DBusNotifier::service),
                                                     QStringLiteral("NotificationClosed"));
    closed << shown << 2u;
    ASSERT_TRUE(service->send(closed));
    ASSERT_TRUE(waitFor([&] { return notifier->serverID(QStringLiteral("orvalie-daily")) == 0; }));
    post(QStringLiteral("orvalie-daily"));
    EXPECT_EQ(server.calls.last().replaces, 0u);
}

TEST_F(NotifierBus, TheBodyIsEscapedOnlyForServersThatReadMarkup) {
    startServer();
    post(QStringLiteral("a"), QStringLiteral("<b>R&D</b> vous a peut-être distrait."));
    EXPECT_EQ(server.calls.last().body, QStringLiteral("&lt;b&gt;R&amp;D&lt;/b&gt; vous a peut-être distrait."));

    server.capabilities = {QStringLiteral("body")};
    notifier = std::make_unique<DBusNotifier>(*client);
    // The server answers in order: once a first post is answered, so are its capabilities.
    post(QStringLiteral("first"));
    post(QStringLiteral("b"), QStringLiteral("<b>R&D</b>"));
    EXPECT_EQ(server.calls.last().body, QStringLiteral("<b>R&D</b>"));
}

TEST_F(NotifierBus, PermissionIsGrantedOnAReachableBusOnly) {
    startServer();
    std::optional<bool> answer;
    notifier->requestAuthorization([&](bool granted) { answer = granted; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);

    DBusNotifier nowhere(QDBusConnection(QStringLiteral("orvalie-no-bus")));
    std::optional<bool> refused;
    nowhere.requestAuthorization([&](bool granted) { refused = granted; });
    ASSERT_TRUE(waitFor([&] { return refused.has_value(); }));
    EXPECT_FALSE(*refused);
    nowhere.post(QStringLiteral("x"), QStringLiteral("Titre"), QStringLiteral("Corps"));
    EXPECT_EQ(nowhere.serverID(QStringLiteral("x")), 0u);
}

}

#include "DBusNotifierTest.moc"
