#include "platform/linux/DBusNotifier.h"

#include "platform/AppIdentity.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QVariantMap>

namespace {
const QString interfaceName() { return QString::fromLatin1(DBusNotifier::service); }
}

DBusNotifier::DBusNotifier(QDBusConnection bus, QObject* parent) : Notifier(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected())
        return;
    bus_.connect(interfaceName(), QString::fromLatin1(path), interfaceName(), QStringLiteral("NotificationClosed"), this,
                 SLOT(onClosed(uint, uint)));
    const QDBusMessage ask = QDBusMessage::createMethodCall(interfaceName(), QString::fromLatin1(path), interfaceName(),
                                                            QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QStringList> reply = *w;
        if (!reply.isError())
            markup_ = reply.value().contains(QStringLiteral("body-markup"));
        w->deleteLater();
    });
}

void DBusNotifier::requestAuthorization(std::function<void(bool granted)> done) {
    if (!done)
        return;
    const bool reachable = bus_.isConnected();
    QTimer::singleShot(0, this, [done = std::move(done), reachable] { done(reachable); });
}

QString DBusNotifier::escapedBody(const QString& body) { return body.toHtmlEscaped(); }

void DBusNotifier::post(const QString& id, const QString& title, const QString& body) {
    if (!bus_.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(interfaceName(), QString::fromLatin1(path), interfaceName(),
                                                       QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QString::fromLatin1(AppIdentity::ownId)}};
    call << QStringLiteral("Orvalie") << serverID(id) << QString::fromLatin1(AppIdentity::ownId) << title
         << (markup_ ? escapedBody(body) : body) << QStringList{} << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        // A failed post is dropped, as a refused one is: nothing waits for it.
        if (!reply.isError() && reply.value() != 0)
            shown_.insert(id, reply.value());
        w->deleteLater();
    });
}

void DBusNotifier::onClosed(uint serverID, uint) {
    for (auto it = shown_.begin(); it != shown_.end(); ++it) {
        if (it.value() == serverID) {
            shown_.erase(it);
            return;
        }
    }
}
