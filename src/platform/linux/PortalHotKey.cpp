#include "platform/linux/PortalHotKey.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

struct Shortcut {
    QString id;
    QVariantMap properties;
};

}

Q_DECLARE_METATYPE(Shortcut)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void registerTypes() {
    static const bool done = [] {
        qDBusRegisterMetaType<Shortcut>();
        qDBusRegisterMetaType<QList<Shortcut>>();
        return true;
    }();
    Q_UNUSED(done);
}

QString unavailableText() {
    return QCoreApplication::translate(
        "Platform", "Pas de raccourci global dans cette session\u202f: le sélecteur rapide s'ouvre depuis le menu de l'icône.");
}

}

PortalHotKey::PortalHotKey(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    registerTypes();
}

PortalHotKey::~PortalHotKey() { unregisterKey(); }

bool PortalHotKey::offered(QDBusConnection bus) {
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get.setArguments({interface, QStringLiteral("version")});
    // Asked once at launch; a portal that does not answer within a second is taken as absent.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QString PortalHotKey::requestPath(const QString& token) const {
    QString sender = bus_.baseService();
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return path + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

void PortalHotKey::expectResponse(const QString& token, const char* slot) {
    // Listened to before the call, so an answer that comes at once is not missed.
    if (!pendingRequest_.isEmpty())
        bus_.disconnect(service, pendingRequest_, requestInterface, QStringLiteral("Response"), this, nullptr);
    pendingRequest_ = requestPath(token);
    bus_.connect(service, pendingRequest_, requestInterface, QStringLiteral("Response"), this, slot);
}

void PortalHotKey::fail(const QString& why) {
    qCWarning(logURL, "Raccourci global refusé par le portail\u202f: %s", qUtf8Printable(why));
    availability_ = Availability::no(unavailableText());
}

bool PortalHotKey::registerKey(std::function<void()> pressed, std::function<void()>) {
    unregisterKey();
    pressed_ = std::move(pressed);
    const QString token = QStringLiteral("orvalie%1").arg(++tokenCounter_);
    expectResponse(token, SLOT(onCreated(uint, QVariantMap)));
    QDBusMessage create = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CreateSession"));
    create.setArguments({QVariantMap{{QStringLiteral("handle_token"), token},
                                     {QStringLiteral("session_handle_token"), QStringLiteral("orvalie")}}});
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(create), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        if (w->isError())
            fail(w->error().message());
        w->deleteLater();
    });
    bus_.connect(service, path, interface, QStringLiteral("Activated"), this,
                 SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    bus_.connect(service, path, interface, QStringLiteral("Deactivated"), this,
                 SLOT(onDeactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    availability_ = Availability::yes();
    return true;
}

void PortalHotKey::onCreated(uint response, const QVariantMap& results) {
    session_ = results.value(QStringLiteral("session_handle")).toString();
    if (response != 0 || session_.isEmpty()) {
        fail(QStringLiteral("session refusée (%1)").arg(response));
        return;
    }
    const QString token = QStringLiteral("orvalie%1").arg(++tokenCounter_);
    expectResponse(token, SLOT(onBound(uint, QVariantMap)));
    const QList<Shortcut> shortcuts{
        {QString::fromLatin1(shortcutID),
         {{QStringLiteral("description"), QCoreApplication::translate("Platform", "Ouvrir le sélecteur rapide")},
          {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+ALT+LOGO+c")}}}};
    QDBusMessage bind = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("BindShortcuts"));
    bind.setArguments({QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString(),
                       QVariantMap{{QStringLiteral("handle_token"), token}}});
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(bind), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        if (w->isError())
            fail(w->error().message());
        w->deleteLater();
    });
}

void PortalHotKey::onBound(uint response, const QVariantMap&) {
    if (response != 0)
        fail(QStringLiteral("raccourci refusé (%1)").arg(response));
}

bool PortalHotKey::isOurs(const QDBusObjectPath& session, const QString& shortcut) const {
    return session.path() == session_ && shortcut == QLatin1String(shortcutID) && pressed_;
}

void PortalHotKey::onActivated(const QDBusObjectPath& session, const QString& shortcut, qulonglong timestamp,
                               const QVariantMap&) {
    // The clock's low bits: only the times' order and equality count.
    if (isOurs(session, shortcut) && repeat_.press(static_cast<std::uint32_t>(timestamp)))
        pressed_();
}

void PortalHotKey::onDeactivated(const QDBusObjectPath& session, const QString& shortcut, qulonglong timestamp,
                                 const QVariantMap&) {
    if (isOurs(session, shortcut))
        repeat_.release(static_cast<std::uint32_t>(timestamp));
}

void PortalHotKey::unregisterKey() {
    bus_.disconnect(service, path, interface, QStringLiteral("Activated"), this, nullptr);
    bus_.disconnect(service, path, interface, QStringLiteral("Deactivated"), this, nullptr);
    if (!pendingRequest_.isEmpty())
        bus_.disconnect(service, pendingRequest_, requestInterface, QStringLiteral("Response"), this, nullptr);
    pendingRequest_.clear();
    if (!session_.isEmpty()) {
        // Closing the session gives the shortcut back to the desktop.
        bus_.asyncCall(QDBusMessage::createMethodCall(service, session_, QStringLiteral("org.freedesktop.portal.Session"),
                                                      QStringLiteral("Close")));
        session_.clear();
    }
    pressed_ = nullptr;
}
