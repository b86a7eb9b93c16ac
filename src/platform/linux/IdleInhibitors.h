#pragma once
#include "platform/DisplaySleepHolders.h"

#include <QDBusConnection>
#include <functional>

class AppResolver;

// Linux has no display-sleep assertions; the idle inhibitors stand for them
// (calls and videos take one so the screen stays on). They are listed where
// the desktop offers it: GNOME's session manager, KDE's power policy agent and
// logind's own list; elsewhere the set is empty.
class IdleInhibitors final : public DisplaySleepHolders {
public:
    // The resolver turns an inhibitor's name or process into an application id.
    IdleInhibitors(QDBusConnection system, QDBusConnection session, AppResolver& resolver, qint64 ownPid);

    QSet<QString> appsKeepingDisplayAwake() override;
    Availability availability() const override;

    // GNOME's flag for an inhibitor of the session's idleness.
    static constexpr uint gnomeIdleFlag = 8;
    // A logind inhibitor counts when it blocks idleness and belongs to this user.
    static bool countsAsIdleInhibitor(const QString& what, const QString& mode, uint uid, uint ownUid);

private:
    void fromGnome(QSet<QString>& apps);
    void fromKde(QSet<QString>& apps);
    void fromLogind(QSet<QString>& apps);
    void add(QSet<QString>& apps, const QString& name, qint64 pid);
    bool serviceExists(QDBusConnection& bus, const QString& name) const;

    QDBusConnection system_;
    QDBusConnection session_;
    AppResolver& resolver_;
    qint64 ownPid_;
};
