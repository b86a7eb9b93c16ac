#include "platform/linux/IdleInhibitors.h"

#include "platform/AppIdentity.h"
#include "platform/linux/AppResolver.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <unistd.h>

namespace {
// The tick reads this list every five seconds on the main thread.
constexpr int callTimeoutMs = 250;
const QString gnomeService = QStringLiteral("org.gnome.SessionManager");
const QString kdeService = QStringLiteral("org.kde.Solid.PowerManagement.PolicyAgent");
const QString login1 = QStringLiteral("org.freedesktop.login1");

QDBusMessage call(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
    m.setArguments(args);
    m.setAutoStartService(false);
    return bus.call(m, QDBus::Block, callTimeoutMs);
}
}

IdleInhibitors::IdleInhibitors(QDBusConnection system, QDBusConnection session, AppResolver& resolver, qint64 ownPid)
    : system_(std::move(system)), session_(std::move(session)), resolver_(resolver), ownPid_(ownPid) {}

bool IdleInhibitors::countsAsIdleInhibitor(const QString& what, const QString& mode, uint uid, uint ownUid) {
    return uid == ownUid && mode == QLatin1String("block")
        && what.split(QLatin1Char(':')).contains(QStringLiteral("idle"));
}

bool IdleInhibitors::serviceExists(QDBusConnection& bus, const QString& name) const {
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(name).value();
}

Availability IdleInhibitors::availability() const {
    auto self = const_cast<IdleInhibitors*>(this);
    if (self->serviceExists(self->session_, gnomeService) || self->serviceExists(self->session_, kdeService)
        || self->serviceExists(self->system_, login1))
        return Availability::yes();
    return Availability::no(QCoreApplication::translate(
        "Platform", "Le bureau ne dit pas quelles applications empêchent la mise en veille de l'écran."));
}

void IdleInhibitors::add(QSet<QString>& apps, const QString& name, qint64 pid) {
    if (pid > 0 && pid == ownPid_)
        return;
    const ResolvedApp app = pid > 0 && name.isEmpty() ? resolver_.resolveProcess(pid) : resolver_.resolveName(name, pid);
    if (!app.appId || app.appId->isEmpty())
        return;
    // This program's own holds never count.
    if (*app.appId == AppIdentity::running() || *app.appId == QLatin1String(AppIdentity::ownId))
        return;
    apps.insert(*app.appId);
}

void IdleInhibitors::fromGnome(QSet<QString>& apps) {
    if (!session_.isConnected())
        return;
    const QString manager = QStringLiteral("/org/gnome/SessionManager");
    const QDBusReply<QList<QDBusObjectPath>> list =
        call(session_, gnomeService, manager, gnomeService, QStringLiteral("GetInhibitors"));
    if (!list.isValid())
        return;
    const QString inhibitor = QStringLiteral("org.gnome.SessionManager.Inhibitor");
    for (const QDBusObjectPath& path : list.value()) {
        const QDBusReply<uint> flags = call(session_, gnomeService, path.path(), inhibitor, QStringLiteral("GetFlags"));
        if (!flags.isValid() || !(flags.value() & gnomeIdleFlag))
            continue;
        const QDBusReply<QString> appId = call(session_, gnomeService, path.path(), inhibitor, QStringLiteral("GetAppId"));
        if (appId.isValid())
            add(apps, appId.value(), 0);
    }
}

void IdleInhibitors::fromKde(QSet<QString>& apps) {
    if (!session_.isConnected())
        return;
    const QDBusMessage reply = call(session_, kdeService, QStringLiteral("/org/kde/Solid/PowerManagement/PolicyAgent"),
                                    kdeService, QStringLiteral("ListInhibitions"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    const QDBusArgument arg = reply.arguments().constFirst().value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("a(ss)"))
        return;
    arg.beginArray();
    while (!arg.atEnd()) {
        QString name, reason;
        arg.beginStructure();
        arg >> name >> reason;
        arg.endStructure();
        add(apps, name, 0);
    }
    arg.endArray();
}

void IdleInhibitors::fromLogind(QSet<QString>& apps) {
    if (!system_.isConnected())
        return;
    const QDBusMessage reply = call(system_, login1, QStringLiteral("/org/freedesktop/login1"),
                                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    const QDBusArgument arg = reply.arguments().constFirst().value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("a(ssssuu)"))
        return;
    const uint ownUid = getuid();
    arg.beginArray();
    while (!arg.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        arg.beginStructure();
        arg >> what >> who >> why >> mode >> uid >> pid;
        arg.endStructure();
        if (!countsAsIdleInhibitor(what, mode, uid, ownUid) || qint64(pid) == ownPid_)
            continue;
        // "who" is a free text; the process says better which application it is.
        ResolvedApp app = resolver_.resolveProcess(pid);
        if (app.appId)
            add(apps, *app.appId, 0);
        else
            add(apps, who, pid);
    }
    arg.endArray();
}

QSet<QString> IdleInhibitors::appsKeepingDisplayAwake() {
    QSet<QString> apps;
    fromGnome(apps);
    fromKde(apps);
    fromLogind(apps);
    return apps;
}
