#include "platform/linux/LogindSystemEvents.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

#include <unistd.h>

namespace {
const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int callTimeoutMs = 1000;
}

LogindSystemEvents::LogindSystemEvents(QDBusConnection system, QDBusConnection session, QObject* parent)
    : SystemEvents(parent), system_(std::move(system)), session_(std::move(session)) {
    if (!system_.isConnected()) {
        availability_ = Availability::no(
            QCoreApplication::translate("Platform", "Bus système injoignable : la veille et le verrouillage ne sont pas suivis."));
    } else {
        system_.connect(login1, managerPath, managerInterface, QStringLiteral("PrepareForSleep"), this,
                        SLOT(prepareForSleep(bool)));
        sessionPath_ = findSessionPath();
        if (sessionPath_.isEmpty()) {
            availability_ = Availability::no(QCoreApplication::translate(
                "Platform", "Session de connexion introuvable : le verrouillage n'est pas suivi."));
        } else {
            system_.connect(login1, sessionPath_, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                            SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
            locked_ = sessionProperty(QStringLiteral("LockedHint")).value_or(false);
            active_ = sessionProperty(QStringLiteral("Active")).value_or(true);
        }
    }
    if (session_.isConnected()) {
        // Any sender: KDE, Xfce and others publish the freedesktop name, GNOME its own.
        session_.connect(QString(), QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                         QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
        session_.connect(QString(), QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
                         QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
    }
}

QString LogindSystemEvents::findSessionPath() {
    auto ask = [this](const QString& method, const QVariant& argument) -> QString {
        QDBusMessage call = QDBusMessage::createMethodCall(login1, managerPath, managerInterface, method);
        call << argument;
        const QDBusReply<QDBusObjectPath> reply = system_.call(call, QDBus::Block, callTimeoutMs);
        return reply.isValid() ? reply.value().path() : QString();
    };
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    QString path;
    if (!id.isEmpty())
        path = ask(QStringLiteral("GetSession"), id);
    if (path.isEmpty())
        path = ask(QStringLiteral("GetSessionByPID"), QVariant::fromValue(static_cast<uint>(getpid())));
    if (path.isEmpty())
        path = ask(QStringLiteral("GetSession"), QStringLiteral("auto"));
    return path;
}

std::optional<bool> LogindSystemEvents::sessionProperty(const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall(login1, sessionPath_, propertiesInterface, QStringLiteral("Get"));
    call << sessionInterface << name;
    const QDBusReply<QDBusVariant> reply = system_.call(call, QDBus::Block, callTimeoutMs);
    if (!reply.isValid())
        return std::nullopt;
    return reply.value().variant().toBool();
}

bool LogindSystemEvents::isLocked() {
    if (sessionPath_.isEmpty())
        return false;
    if (const auto locked = sessionProperty(QStringLiteral("LockedHint")))
        locked_ = *locked;
    return locked_;
}

void LogindSystemEvents::resume(Event event) {
    if (isLocked())
        return;
    Q_EMIT occurred(event);
}

void LogindSystemEvents::prepareForSleep(bool start) {
    if (start)
        Q_EMIT occurred(Event::willSleep);
    else
        resume(Event::didWake);
}

void LogindSystemEvents::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                  const QStringList& invalidated) {
    if (interface != sessionInterface)
        return;
    auto value = [&](const QString& name) -> std::optional<bool> {
        if (changed.contains(name))
            return changed.value(name).toBool();
        if (invalidated.contains(name))
            return sessionProperty(name);
        return std::nullopt;
    };
    if (const auto locked = value(QStringLiteral("LockedHint")); locked && *locked != locked_) {
        locked_ = *locked;
        Q_EMIT occurred(locked_ ? Event::screenLocked : Event::screenUnlocked);
    }
    if (const auto active = value(QStringLiteral("Active")); active && *active != active_) {
        active_ = *active;
        if (active_)
            resume(Event::sessionDidBecomeActive);
        else
            Q_EMIT occurred(Event::sessionDidResignActive);
    }
}

void LogindSystemEvents::screenSaverActiveChanged(bool active) {
    if (active)
        Q_EMIT occurred(Event::screensDidSleep);
    else
        resume(Event::screensDidWake);
}
